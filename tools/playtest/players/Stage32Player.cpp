// Stage 32: read the sum on the paper. Work out a + b or a - b as soon as b shows, then, when c
// shows, compare and press right for a true sum, left for a false one.
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kPaper = "stage32_problem.png";
constexpr float kButtonRowY = 40;
constexpr float kLeftX = 80, kRightX = 240;
constexpr double kWorkOut = 0.5;  // difficulty of a one-digit sum
constexpr double kCompare = 0.1;  // difficulty of comparing two numbers

bool readNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

class Stage32Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const std::vector<std::string> row = readRow(seen);
        if (row.size() != 5) return;
        int a = 0, b = 0, c = 0;
        const bool bShown = readNumber(row[2], b);
        const bool cShown = readNumber(row[4], c);
        const std::string sum = row[0] + row[1];
        if (sum != sum_ || !bShown) {  // a new sum, or still hidden
            sum_ = sum;
            answered_ = false;
            workedOutAt_ = -1;
        }
        if (answered_ || !bShown || !readNumber(row[0], a)) return;
        if (workedOutAt_ < 0) workedOutAt_ = now + think(kWorkOut);
        if (!cShown) return;
        const int result = row[1] == "+" ? a + b : a - b;
        const double at = std::max(now + think(kCompare), workedOutAt_);
        hands().tap(0, {result == c ? kRightX : kLeftX, kButtonRowY}, at);
        answered_ = true;
    }

  private:
    // The five texts on the paper, left to right.
    static std::vector<std::string> readRow(const Screen& seen) {
        const SeenNode* paper = seen.find(kPaper);
        if (!paper) return {};
        std::vector<const SeenNode*> texts;
        for (const SeenNode& node : seen.nodes)
            if (!node.text.empty() && paper->box.containsPoint(node.center())) texts.push_back(&node);
        std::sort(texts.begin(), texts.end(),
                  [](const SeenNode* l, const SeenNode* r) { return l->center().x < r->center().x; });
        std::vector<std::string> row;
        row.reserve(texts.size());
        for (const SeenNode* text : texts) row.push_back(text->text);
        return row;
    }

    std::string sum_;
    bool answered_ = false;
    double workedOutAt_ = -1;
};

const StrategyRegistrar registrar(32, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage32Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
