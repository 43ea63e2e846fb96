// Stage 7: tap the lane where the feet are, with both thumbs, as fast as they go.
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kFeet[] = {"07_feet01.png", "07_feet02.png", "07_feet03.png"};
constexpr float kButtonRowY = 40;  // points: the middle of the colour buttons

class Stage07Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // Seeing the feet somewhere new takes a glance before the thumbs follow.
        for (const char* pose : kFeet)
            if (const SeenNode* feet = seen.find(pose)) {
                seeLane(laneOfX(feet->center().x), now);
                break;
            }
        const int lane = followedLane(now);
        if (lane < 0 || !thumbReady(now)) return;
        tapNextThumb({laneX(lane), kButtonRowY}, now);
    }
};

const StrategyRegistrar registrar(7, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage07Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
