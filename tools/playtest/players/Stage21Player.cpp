// Stage 21: drum the two big buttons with both thumbs in turn, left (up) first, as fast as the
// thumbs go, until the clock runs out.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr eng::Vec2 kButtons[2] = {{80, kButtonRowY}, {240, kButtonRowY}};

class Stage21Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen&, double now) override {
        if (hands().fingerFreeAt(side_) > now || now < nextAt_) return;
        const double landed = hands().tap(side_, kButtons[side_], now);
        // The other thumb comes down half a beat later: a drummer's roll, not a chord.
        nextAt_ = landed + 0.5 / limits().tapsPerSecond;
        side_ = 1 - side_;
    }

  private:
    int side_ = 0;
    double nextAt_ = 0;
};

const StrategyRegistrar registrar(21, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage21Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
