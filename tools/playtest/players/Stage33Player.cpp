// Stage 33: wait, without touching anything, until a clock's bells start to rock; then hit that
// clock's column three times, as fast as the finger goes.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBells = "stage33_clock02.png";
constexpr float kButtonRowY = 40;
constexpr int kHits = 3;

class Stage33Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState == GAME_STATUS_READY) {
            planned_ = false;
            return;
        }
        if (planned_ || seen.stageState != GAME_STATUS_PLAYING) return;
        for (const SeenNode* bells : seen.findAll(kBells)) {
            if (bells->rotation == 0) continue;
            const int lane = laneOfX(bells->center().x);
            const eng::Vec2 point{320.0f * float(2 * lane + 1) / 6, kButtonRowY};
            double at = now + think(0.1);  // which one rings: a glance
            for (int hit = 0; hit < kHits; ++hit) at = hands().tap(0, point, at) + 1 / limits().tapsPerSecond;
            planned_ = true;
            return;
        }
    }

    void waitBetween(const Screen&, double) override {
        planned_ = false;
        hands().clear();
    }

  private:
    bool planned_ = false;
};

const StrategyRegistrar registrar(33, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage33Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
