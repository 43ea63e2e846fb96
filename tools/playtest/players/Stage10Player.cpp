// Stage 10: wait for the dice to stop, add up each column's pips and press the column with the
// most. Adding takes longer the more dice a column holds.
#include <array>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kRolling[] = {"10_dice_ad01.png", "10_dice_ad02.png", "10_dice_ad03.png",
                                    "10_dice_ad04.png", "10_dice_ad05.png"};
constexpr float kButtonRowY = 40;

class Stage10Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        bool rolling = false;
        for (const char* picture : kRolling) rolling = rolling || seen.find(picture);
        if (rolling || seen.stageState != GAME_STATUS_PLAYING) {
            answered_ = false;  // a new roll: look again when it stops
            return;
        }
        if (answered_) return;
        std::array<int, 3> totals{}, dice{};
        for (int face = 1; face <= 6; ++face)
            for (const SeenNode* die : seen.findAll("10_dice0" + std::to_string(face) + ".png")) {
                const std::size_t lane = std::size_t(laneOfX(die->center().x));
                totals[lane] += face;
                ++dice[lane];
            }
        if (dice[0] == 0) return;
        int best = 0;
        for (int lane = 1; lane < 3; ++lane)
            if (totals[std::size_t(lane)] > totals[std::size_t(best)]) best = lane;
        // One die a column is a glance at three numbers; three dice are three sums to compare.
        const double difficulty = 0.2 + 0.4 * (dice[0] - 1);
        hands().tap(best, {laneX(best), kButtonRowY}, now + think(difficulty));
        answered_ = true;
    }

  private:
    bool answered_ = false;
};

const StrategyRegistrar registrar(10, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage10Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
