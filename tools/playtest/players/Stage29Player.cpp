// Stage 29: when the sign shows "R n" or "L n", tap that button n times with one thumb, counting,
// and leave the other alone.
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr double kReadSign = 0.2;  // a letter and a digit

class Stage29Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* sign = nullptr;
        for (const SeenNode& node : seen.nodes)
            if (node.text.size() == 3 && (node.text[0] == 'R' || node.text[0] == 'L') && node.text[1] == ' ')
                sign = &node;
        if (!sign) {
            answered_ = false;  // between two signs
            return;
        }
        if (answered_) return;
        answered_ = true;
        const int taps = sign->text[2] - '0';
        const float x = sign->text[0] == 'R' ? 240 : 80;
        const double at = now + think(kReadSign);  // the finger keeps its own pace after the first
        for (int i = 0; i < taps; ++i) hands().tap(0, {x, kButtonRowY}, at);
    }

  private:
    bool answered_ = true;  // until the first sign
};

const StrategyRegistrar registrar(29, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage29Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
