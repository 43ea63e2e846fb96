// Stage 15: the pointer speeds up steadily, to about three times its first speed by the top. Watch
// where it waits and how fast it sets off, work out from that when it will reach the middle of the
// target zone, and press the big button then.
#include <algorithm>
#include <cmath>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kPointer = "15_strength06.png";
constexpr const char* kZone = "15_strength03.png";
constexpr const char* kBar = "15_strength01.png";
constexpr const char* kButton = "15_button.png";
constexpr eng::Vec2 kPress{160, 40};
constexpr double kMeasure = 0.1;  // seconds of the first run watched to judge its speed

class Stage15Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* pointer = seen.find(kPointer);
        const SeenNode* zone = seen.find(kZone);
        const SeenNode* bar = seen.find(kBar);
        if (!pointer || !zone || !bar || !seen.find(kButton) || seen.stageState != GAME_STATUS_PLAYING) {
            pull_ = {};
            return;
        }
        const double y = pointer->center().y;
        if (pull_.planned) return;
        if (pull_.run.empty() || y < pull_.restY - 0.01) {  // a new pull: it waits at its start
            pull_ = {};
            pull_.restY = y;
            pull_.run.emplace_back(seen.time, y);
            return;
        }
        if (y <= pull_.restY + 0.01) {
            pull_.run.assign(1, {seen.time, y});
            return;
        }
        if (seen.time > pull_.run.back().first) pull_.run.emplace_back(seen.time, y);
        const double first = pull_.run.front().first;
        if (pull_.run.size() < 4 || seen.time - first < kMeasure) return;

        // Its first speed, from the straight run since it left the start.
        double st = 0, sy = 0, stt = 0, sty = 0;
        const double n = double(pull_.run.size());
        for (const auto& [t, py] : pull_.run) st += t, sy += py, stt += t * t, sty += t * py;
        const double speed = (n * sty - st * sy) / (n * stt - st * st);
        if (speed <= 0) return;
        const double left = sy / n - speed * st / n;  // y = left + speed t
        const double startedAt = (pull_.restY - left) / speed;
        // Speeding up evenly to three times that by the top: the run is (x + x^2) / 2 of the way
        // after x of the rise time.
        const double top = bar->box.origin.y + bar->box.size.height;
        const double rise = (top - pull_.restY) / (2 * speed);
        const double share = (zone->center().y - pull_.restY) / (top - pull_.restY);
        const double x = (-1 + std::sqrt(1 + 8 * share)) / 2;
        const double at = startedAt + rise * x + timingError();
        pull_.planned = true;
        hands().tap(0, kPress, std::max(at, now));  // too late already: press at once anyway
    }

    // A count-in means a new attempt: a press planned for the last one is dropped.
    void waitBetween(const Screen&, double) override {
        pull_ = {};
        hands().clear();
    }

  private:
    struct Pull {
        double restY = 0;
        std::vector<std::pair<double, double>> run;  // (time seen, pointer y)
        bool planned = false;
    };
    Pull pull_;
};

const StrategyRegistrar registrar(15, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage15Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
