// Stage 4: when a new stack stands, count its cups, then fire exactly that many shots with both
// thumbs in turn, as fast as they go.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kCup = "04_cup01.png";
constexpr float kButtonRowY = 40;
constexpr float kThumbX[] = {320.0f / 6, 320.0f * 5 / 6};
constexpr double kMostCups = 11;

class Stage04Player : public Player {
  public:
    using Player::Player;

  protected:
    // A round begins each time the play goes on after a pause between rounds (or a count-in).
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            planned_ = false;
            return;
        }
        const int cups = int(seen.findAll(kCup).size());
        if (planned_ || cups == 0) return;
        planned_ = true;
        double at = now + think(0.2 + 0.6 * cups / kMostCups);  // more cups take longer to count
        for (int shot = 0; shot < cups; ++shot) {
            const int thumb = shot % 2;
            // The thumbs take turns: the other one comes half a tap later.
            at = hands().tap(thumb, {kThumbX[thumb], kButtonRowY}, at) + 0.5 / limits().tapsPerSecond;
        }
    }
    void waitBetween(const Screen&, double) override { planned_ = false; }

  private:
    bool planned_ = false;
};

const StrategyRegistrar registrar(4, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage04Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
