// Stage 17: once the two fractions stand still on the board, compare them and press the button
// under the bigger one. Two fractions with the same numerator are told apart at a glance; the
// others take a cross-multiplication.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr float kLineY = 0.5f * 533;  // the fraction bars stand here when still
constexpr float kStill = 1.0f;        // points: a bar this close to its place has stopped
constexpr float kButtonTop = 85;
constexpr float kScoreBottom = 440;
constexpr double kSameNumerator = 0.3;
constexpr double kCrossMultiply = 0.7;

struct Fraction {
    int numerator = -1, denominator = -1;
};

bool isDigit(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

// The fraction standing on one half: the digits just above and just below its bar.
std::optional<Fraction> readHalf(const Screen& seen, bool left) {
    Fraction f;
    for (const SeenNode& node : seen.nodes) {
        if (!isDigit(node.text) || (node.center().x < 160) != left) continue;
        const float dy = node.center().y - kLineY;
        if (dy > 20 && dy < 110) f.numerator = node.text[0] - '0';
        if (dy < -20 && dy > -110) f.denominator = node.text[0] - '0';
    }
    if (f.numerator < 0 || f.denominator <= 0) return std::nullopt;
    return f;
}

class Stage17Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // Old right-hand fractions lie under the buttons: only the bars on the board count.
        int still = 0, moving = 0;
        for (const SeenNode* bar : seen.findAll("17_line.png")) {
            if (bar->center().y < kButtonTop || bar->center().y > kScoreBottom) continue;
            (std::abs(bar->center().y - kLineY) < kStill ? still : moving) += 1;
        }
        if (moving > 0 || still != 2) {
            answered_ = false;  // a new question is sliding in
            return;
        }
        if (answered_) return;
        const std::optional<Fraction> left = readHalf(seen, true), right = readHalf(seen, false);
        if (!left || !right) return;
        const bool rightBigger = right->numerator * left->denominator > left->numerator * right->denominator;
        const double difficulty = left->numerator == right->numerator ? kSameNumerator : kCrossMultiply;
        hands().tap(0, {rightBigger ? 240.0f : 80.0f, kButtonRowY}, now + think(difficulty));
        answered_ = true;
    }

  private:
    // The blank board shows no digits, so nothing is read before the first question; a question
    // already standing when the player takes over is answered too.
    bool answered_ = false;
};

const StrategyRegistrar registrar(17, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage17Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
