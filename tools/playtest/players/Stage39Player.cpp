// Stage 39: once the equation has stopped in the middle, work out which sign makes it true and
// press that sign's button: plus in the middle, minus on the right, times or divide on the left.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr float kRowHeight = 0.55f * 533;  // the equation's y
constexpr float kMiddle = 160;
constexpr double kSumDifficulty = 0.8;  // checking three operators against one sum

bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class Stage39Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // The row's labels, left to right: a, the operator, b, "=", c.
        std::vector<const SeenNode*> row;
        for (const SeenNode& node : seen.nodes)
            if (!node.text.empty() && std::abs(node.center().y - kRowHeight) < 20) row.push_back(&node);
        std::sort(row.begin(), row.end(),
                  [](const SeenNode* l, const SeenNode* r) { return l->center().x < r->center().x; });
        if (row.size() != 5 || row[3]->text != "=" || row[1]->text != "?") {
            answered_ = false;  // no question, or already answered
            return;
        }
        const float centre = (row.front()->box.minX() + row.back()->box.maxX()) / 2;
        if (answered_ || std::abs(centre - kMiddle) > 1) return;  // still sliding in
        if (!isNumber(row[0]->text) || !isNumber(row[2]->text) || !isNumber(row[4]->text)) return;
        const int a = std::stoi(row[0]->text), b = std::stoi(row[2]->text), c = std::stoi(row[4]->text);
        const int lane = a + b == c ? 1 : a - b == c ? 2 : 0;
        hands().tap(0, {laneX(lane), kButtonRowY}, now + think(kSumDifficulty));
        answered_ = true;
    }

  private:
    bool answered_ = false;
};

const StrategyRegistrar registrar(39, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage39Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
