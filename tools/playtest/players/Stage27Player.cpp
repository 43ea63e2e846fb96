// Stage 27: a finger rests over each column; the moment a cockroach leaves its place at the foot of
// its column, the finger under it slaps. Where it moves says which column, so there is no choice to
// think over: the reaction is the player's lag. A cockroach dealt with is left alone for the round.
#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kPoses[] = {"stage27_start01.png", "stage27_run01.png", "stage27_run02.png"};
constexpr float kButtonRowY = 40;
constexpr float kRestingCentreY = 113;  // a cockroach standing at the foot of its column
constexpr float kMoved = 5;             // points up before it counts as running

class Stage27Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            done_ = {};  // a new round brings three fresh cockroaches
            return;
        }
        for (const char* pose : kPoses)
            for (const SeenNode* roach : seen.findAll(pose)) {
                const int lane = laneOfX(roach->center().x);
                if (done_[std::size_t(lane)] || roach->center().y < kRestingCentreY + kMoved) continue;
                done_[std::size_t(lane)] = true;
                hands().tap(lane, {laneX(lane), kButtonRowY}, now);
            }
    }

  private:
    std::array<bool, 3> done_{};
};

const StrategyRegistrar registrar(27, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage27Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
