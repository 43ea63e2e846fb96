// Stage 8: once both wheels have stopped, read the colour at the left pointer and the number at the
// right one, pick one of the colour's buttons and tap it that many times with one finger.
#include <array>
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kColourWheel = "08_left.png";
constexpr const char* kNumberWheel = "08_right.png";
constexpr float kButtonRowY = 40;
constexpr int kFinger = 0;
// What the pointers show, by the wheels' turn in steps of 60 degrees clockwise: the colour wheel's
// buttons (red 0, yellow 1, blue 2) ...
constexpr std::array<std::array<bool, 3>, 6> kColourLanes = {{
    {false, true, false},
    {false, false, true},
    {false, true, true},
    {true, false, true},
    {true, true, false},
    {true, false, false},
}};
// ... and the number wheel's count, by its turn counter-clockwise.
constexpr std::array<int, 6> kNumberByTurn = {5, 6, 1, 2, 3, 4};

// The wheel's turn as a sector 0..5, from its rotation in degrees.
int sectorOf(float degrees) {
    const int steps = int(std::lround(degrees / 60));
    return ((steps % 6) + 6) % 6;
}

class Stage08Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState == GAME_STATUS_READY) {
            read_ = false;  // the wheels spin again
            return;
        }
        if (seen.stageState != GAME_STATUS_PLAYING || read_) return;
        const SeenNode* colours = seen.find(kColourWheel);
        const SeenNode* numbers = seen.find(kNumberWheel);
        if (!colours || !numbers) return;
        read_ = true;
        const auto& lanes = kColourLanes[std::size_t(sectorOf(colours->rotation))];
        const int count = kNumberByTurn[std::size_t(sectorOf(-numbers->rotation))];
        // Of two allowed buttons, either will do.
        int lane = -1;
        const bool pickFirst = uniform(0, 1) < 0.5;
        for (int i = 0; i < 3; ++i)
            if (lanes[std::size_t(i)] && (lane < 0 || !pickFirst)) lane = i;
        if (lane < 0) return;
        // Reading both wheels is a short sum; then the taps come as fast as the finger goes.
        double at = now + think(0.4);
        for (int i = 0; i < count; ++i) at = hands().tap(kFinger, {laneX(lane), kButtonRowY}, at);
    }

  private:
    bool read_ = false;
};

const StrategyRegistrar registrar(8, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage08Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
