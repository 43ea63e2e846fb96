// Stage 28: follow the shuttling button with the eyes and tap, both thumbs in turn, where it will
// be when the thumb lands: its last seen place carried on at its last seen speed. It turns back
// somewhere in the outer two fifths of the track at either end, so only a landing in the middle
// fifth (give or take half a button) is a sure one; the thumbs wait for those.
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kButtons[] = {"stage28_btn01.png", "stage28_btn03.png"};
constexpr float kPressY = 40;
// The middle fifth of the track (button centres 40 to 280) and half a button either side.
constexpr double kMiddleFrom = 136 - 40;
constexpr double kMiddleTo = 184 + 40;

class Stage28Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        const SeenNode* button = nullptr;
        for (const char* name : kButtons)
            if ((button = seen.find(name))) break;
        if (!button) return;
        if (track_.empty() || track_.back().first < seen.time)
            track_.emplace_back(seen.time, button->center().x);
        while (track_.size() > 3) track_.pop_front();
        if (track_.size() < 2) return;
        if (!thumbReady(now)) return;
        const auto& [t0, x0] = track_.front();
        const auto& [t1, x1] = track_.back();
        const double speed = (x1 - x0) / (t1 - t0);  // points a second
        const double at = now + 1.0 / 60;
        const double aim = x1 + speed * (at - t1) + timingError() * speed;
        if (aim < kMiddleFrom || aim > kMiddleTo) return;
        tapNextThumb({float(aim), kPressY}, at);
    }

  private:
    std::deque<std::pair<double, float>> track_;  // (time seen, button centre x)
};

const StrategyRegistrar registrar(28, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage28Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
