// Stage 34: look at the top mask, press the button of its colour, and look again once it is torn
// off: one mask at a time, each a glance.
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr double kGlance = 0.1;
constexpr const char* kMasks[] = {"stage34_mask_r01.png", "stage34_mask_y01.png", "stage34_mask_b01.png"};

class Stage34Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // A new round, or one after a wrong press (state 7: the player is not asked then).
        if (seen.stageState != GAME_STATUS_PLAYING || now - lastLook_ > 0.05) pressedFor_ = -1;
        lastLook_ = now;
        if (seen.stageState != GAME_STATUS_PLAYING || now < busyUntil_) return;
        // The top mask is the intact one drawn last, highest up and furthest right.
        int top = -1, count = 0;
        for (const SeenNode& node : seen.nodes)
            for (int lane = 0; lane < 3; ++lane)
                if (node.picture == kMasks[lane]) top = lane, ++count;
        if (top < 0) return;
        // After a press, wait until the screen shows that mask gone before reading the next.
        if (pressedFor_ == count) return;
        busyUntil_ = hands().tap(top, {laneX(top), kButtonRowY}, now + think(kGlance));
        pressedFor_ = count;
    }

  private:
    double busyUntil_ = 0;
    double lastLook_ = 0;
    int pressedFor_ = -1;  // masks on when the last press was made
};

const StrategyRegistrar registrar(34, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage34Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
