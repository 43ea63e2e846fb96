// Stage 47: read the word on the card in front once it has settled, and press the button when the
// word names the colour it is printed in. The player reads the game's two languages of play.
#include <array>
#include <cmath>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kCardY = 0.55f * 533;
constexpr double kReadAndCompare = 0.3;  // read a word, look at its ink, compare

struct Ink {
    const char* zh = nullptr;
    const char* en = nullptr;
    eng::Color3B colour;
};
constexpr std::array<Ink, 8> kInks = {{
    {"黄", "YELLOW", {255, 255, 0}},
    {"蓝", "BLUE", {0, 0, 255}},
    {"绿", "GREEN", {0, 255, 0}},
    {"红", "RED", {255, 0, 0}},
    {"品红", "MAGENTA", {255, 0, 255}},
    {"黑", "BLACK", {0, 0, 0}},
    {"橙", "ORANGE", {255, 127, 0}},
    {"灰", "GREY", {166, 166, 166}},
}};

bool sameColour(eng::Color3B a, eng::Color3B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool namesItsInk(const std::string& word, eng::Color3B ink) {
    for (const Ink& each : kInks)
        if (word == each.zh || word == each.en) return sameColour(ink, each.colour);
    return false;
}

class Stage47Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // The card drawn last is in front; its word is the last text drawn on it (over its shadow).
        const SeenNode* front = nullptr;
        const SeenNode* word = nullptr;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture == "stage47_card.png") {
                front = &node;
                word = nullptr;
            } else if (front && !node.text.empty() && front->box.containsPoint(node.center())) {
                word = &node;
            }
        }
        if (!front || !word) return;
        const bool settled = std::abs(front->center().y - kCardY) < 0.5f;
        const std::string shown = word->text + "@" + std::to_string(word->color.r) + "," +
                                  std::to_string(word->color.g) + "," + std::to_string(word->color.b);
        if (!settled) judged_.clear();  // a deal is under way
        if (!settled || shown == judged_) return;
        judged_ = shown;
        if (namesItsInk(word->text, word->color)) hands().tap(0, {160, 40}, now + think(kReadAndCompare));
    }

    void waitBetween(const Screen&, double) override { judged_.clear(); }

  private:
    std::string judged_;  // the last card looked at
};

const StrategyRegistrar registrar(47, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage47Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
