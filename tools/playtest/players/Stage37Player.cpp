// Stage 37: drum on the one column without a padlock, with both thumbs, as fast as they go; when
// the padlocks move, glance and follow.
#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kLock = "stage37_lock.png";
constexpr float kButtonRowY = 40;

class Stage37Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        std::array<bool, 3> locked{};
        int locks = 0;
        for (const SeenNode* lock : seen.findAll(kLock)) {
            locked[std::size_t(laneOfX(lock->center().x))] = true;
            ++locks;
        }
        if (locks != 2) return;  // all covered before the round, none after the strike
        int open = 0;
        while (locked[std::size_t(open)]) ++open;
        seeLane(open, now);
        const int lane = followedLane(now);
        if (lane < 0 || !thumbReady(now)) return;
        tapNextThumb({laneX(lane), kButtonRowY}, now);
    }
};

const StrategyRegistrar registrar(37, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage37Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
