// Stage 5: count the stairs of the new staircase, then press left and right in turn, once a
// stair, with both thumbs as fast as they go, and stop at the top.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kStair = "05_stair.png";
constexpr float kButtonRowY = 40;
constexpr float kThumbX[] = {80, 240};  // the middle of the left and the right big button
constexpr double kMostStairs = 20;

class Stage05Player : public Player {
  public:
    using Player::Player;

  protected:
    // A round begins when the play goes on after a pause between rounds (or a count-in), or when
    // another staircase stands there.
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            plannedFor_ = -1;
            return;
        }
        int stairs = 0;
        for (const SeenNode* stair : seen.findAll(kStair))
            if (stair->opacity > 0) ++stairs;  // the staircase's own picture is see-through
        if (stairs == plannedFor_ || stairs == 0) return;
        plannedFor_ = stairs;
        double at = now + think(0.2 + 0.6 * stairs / kMostStairs);  // more stairs take longer to count
        for (int step = 0; step < stairs; ++step) {
            const int thumb = step % 2;
            // The thumbs take turns: the other one comes half a tap later.
            at = hands().tap(thumb, {kThumbX[thumb], kButtonRowY}, at) + 0.5 / limits().tapsPerSecond;
        }
    }
    void waitBetween(const Screen&, double) override { plannedFor_ = -1; }

  private:
    int plannedFor_ = -1;
};

const StrategyRegistrar registrar(5, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage05Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
