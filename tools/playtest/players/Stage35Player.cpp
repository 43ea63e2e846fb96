// Stage 35: hold both buttons with two fingers (as the A and D keys do on the desktop), ignore the
// hand's feints, and let go of both the moment the lever is down and the sparks fly. Hold again for
// the next round as soon as the prompt asks for it.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr eng::Vec2 kLeftSpot{320.0f / 6, 40};       // where the left key's finger holds
constexpr eng::Vec2 kRightSpot{5 * 320.0f / 6, 40};  // the right key's
constexpr double kReaction = 0.0;                    // a glance: the lever is down
constexpr int kLeft = 0, kRight = 1;

class Stage35Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (!holding_) {
            if (seen.stageState == GAME_STATUS_PLAYING && seen.find("stage35_prompt.png") &&
                hands().fingerFreeAt(kRight) <= now) {
                hands().press(kLeft, kLeftSpot, now);
                hands().press(kRight, kRightSpot, now);
                holding_ = true;
            }
            return;
        }
        if (!currentFlows(seen)) return;
        const double at = now + think(kReaction);
        hands().release(kLeft, at);
        hands().release(kRight, at);
        holding_ = false;
    }

    // After a pause or a failed round the fingers are lifted and placed again.
    void waitBetween(const Screen& seen, double now) override {
        if (!holding_ || !seen.find("pause_bg.jpeg")) return;
        hands().release(kLeft, now);
        hands().release(kRight, now);
        holding_ = false;
    }

  private:
    static bool currentFlows(const Screen& seen) {
        const SeenNode* lever = seen.find("stage35_handle02.png");
        return lever && lever->opacity > 128;
    }

    bool holding_ = false;
};

const StrategyRegistrar registrar(35, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage35Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
