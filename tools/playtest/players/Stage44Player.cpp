// Stage 44: look at the three strips, work out where one that stands wrong belongs, and tap its
// column and then that one; look again once the two have traded places.
#include <array>
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr double kSwapSeconds = 0.1;
constexpr float kThird = 320.0f / 3;

int columnOfX(float x) {
    return jiffy::laneBetween(x, 0.33f * 320, 0.67f * 320, jiffy::OnBorder::Left);
}
float columnX(int column) {
    return 320 * 0.167f * float(2 * column + 1);
}

class Stage44Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING || seen.time < settledAt_) return;
        // Which third of the picture stands in each column.
        std::array<int, 3> home{-1, -1, -1};
        for (const SeenNode& node : seen.nodes)
            if (node.part.size.width > 0 && node.picture.rfind("stage44_image0", 0) == 0)
                home[std::size_t(columnOfX(node.center().x))] = int(std::lround(node.part.minX() / kThird));
        for (int column = 0; column < 3; ++column) {
            const int belongs = home[std::size_t(column)];
            if (belongs < 0 || belongs == column) continue;
            // Sorting three pieces is a small puzzle: a moment's thought, then both taps.
            const double first = hands().tap(0, {columnX(column), kButtonRowY}, now + think(0.4));
            const double second = hands().tap(0, {columnX(belongs), kButtonRowY}, first);
            settledAt_ = second + kSwapSeconds + 1.0 / 30;
            return;
        }
    }

  private:
    double settledAt_ = 0;  // game time from which the screen shows the last swap done
};

const StrategyRegistrar registrar(44, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage44Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
