// Stage 36: watch the lamps; the moment the green one shows, swipe a thumb across the wires.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kGreen = "stage36_greenlight.png";
constexpr eng::Vec2 kSwipeFrom{70, 150};
constexpr float kSwipeStep = 40;  // points a step, a quick flick
constexpr double kStep = 1.0 / 60;

class Stage36Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* green = seen.find(kGreen);
        const bool lit = green && green->opacity == 255 && seen.stageState == GAME_STATUS_PLAYING;
        if (!lit) {
            swiped_ = false;
            return;
        }
        if (swiped_) return;
        swiped_ = true;
        const double at = hands().press(0, kSwipeFrom, now + think(0));
        for (int i = 1; i <= 3; ++i)
            hands().move(0, {kSwipeFrom.x + kSwipeStep * float(i), kSwipeFrom.y}, at + double(i) * kStep);
        hands().release(0, at + 4 * kStep);
    }

  private:
    bool swiped_ = false;
};

const StrategyRegistrar registrar(36, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage36Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
