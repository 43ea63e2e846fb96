// Stage 38: watch the three columns; when a target has flipped up nearly upright over the grass,
// a glance later shoot its column once. A column is shot again only after its target has
// gone down behind the grass.
#include <array>
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kTarget = "38_target.png";
constexpr float kStandsUp = 30;    // degrees from upright: within this it stands over its column
constexpr float kLyingDown = 170;  // degrees from upright: flat behind the grass
constexpr float kButtonRowY = 40;

class Stage38Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        for (const SeenNode* target : seen.findAll(kTarget)) {
            // The target turns about its foot: only once it stands nearly upright does its box
            // stand over its column.
            const int column = laneOfX(target->center().x);
            Column& state = columns_[std::size_t(column)];
            if (std::abs(target->rotation) >= kLyingDown) state.shot = false;
            if (state.shot || std::abs(target->rotation) >= kStandsUp) continue;
            state.shot = true;
            hands().tap(column, {laneX(column), kButtonRowY}, now + think(0.1));
        }
    }

  private:
    struct Column {
        bool shot = false;
    };
    std::array<Column, 3> columns_{};
};

const StrategyRegistrar registrar(38, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage38Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
