// Stage 9: watch the two hands pump; when they come to rest showing their shapes, work out who won
// and press red, yellow (a draw) or blue.
#include <array>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

// Rock, scissors, paper: each beats the next.
constexpr std::array<const char*, 3> kShapes = {"09_hand02.png", "09_hand01.png", "09_hand03.png"};
constexpr float kButtonRowY = 40;
constexpr float kMiddle = 160;
constexpr int kFinger = 0;

int shapeOf(const std::string& picture) {
    for (std::size_t i = 0; i < kShapes.size(); ++i)
        if (picture == kShapes[i]) return int(i);
    return -1;
}

class Stage09Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* red = nullptr;
        const SeenNode* blue = nullptr;
        for (const SeenNode& node : seen.nodes) {
            if (shapeOf(node.picture) < 0) continue;
            (node.center().x < kMiddle ? red : blue) = &node;
        }
        if (!red || !blue) return;
        const bool moving = red->rotation != 0 || blue->rotation != 0;
        if (moving) {
            pumping_ = true;
            stillFrames_ = 0;
            return;
        }
        if (!pumping_) return;  // the last throw's show, or the lift before the pumps
        // Two still looks after the pumps: the throw is out, even rock against rock.
        if (++stillFrames_ < 2 && shapeOf(red->picture) == 0 && shapeOf(blue->picture) == 0) return;
        pumping_ = false;
        const int r = shapeOf(red->picture), b = shapeOf(blue->picture);
        const int lane = (r + 1) % 3 == b ? 0 : (b + 1) % 3 == r ? 2 : 1;
        hands().tap(kFinger, {laneX(lane), kButtonRowY}, now + think(0.3));
    }

  private:
    bool pumping_ = false;
    int stillFrames_ = 0;
};

const StrategyRegistrar registrar(9, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage09Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
