// Stage 6: watch the three bobbers; when one bites, tap that angler's lane and jerk the phone the
// way the desktop's up arrow does (towards 0.7 g over 0.25 s), and let go once the fish is out.
#include <algorithm>
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBite = "06_water02.png";
constexpr const char* kCatches[] = {"06_success01.png", "06_success02.png", "06_success03.png"};
constexpr float kButtonRowY = 40;
constexpr double kFullTilt = 0.7;      // g, as an arrow key leans the phone
constexpr double kRampSeconds = 0.25;  // from level to full tilt
constexpr double kStep = 1.0 / 60;
constexpr double kTryAgainSeconds = 2.0;

int laneOfTap(float x) {
    return jiffy::laneBetween(x, 0.33f * 320, 0.67f * 320, jiffy::OnBorder::Right);
}

class Stage06Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const bool caught = std::any_of(std::begin(kCatches), std::end(kCatches),
                                        [&](const char* fish) { return seen.find(fish) != nullptr; });
        if (caught) {
            if (leaning_) arrowKey(false, now);
            planned_ = false;
            return;
        }
        const SeenNode* bite = seen.find(kBite);
        if (!bite) {
            planned_ = false;
            return;
        }
        // A bite that goes on long after the pull was made (a retry came between) is tried anew.
        if (planned_ && now < plannedAt_ + kTryAgainSeconds) return;
        planned_ = true;
        plannedAt_ = now;
        if (leaning_) arrowKey(false, now);
        // A glance says which lane; the tap and the jerk then go as one movement.
        const double landed =
            hands().tap(0, {laneX(laneOfTap(bite->center().x)), kButtonRowY}, now + think(0));
        arrowKey(true, std::max(landed + std::abs(timingError()), leveledAt_));
    }

  private:
    // Holds or lets go of the up arrow from `at`: the reading moves one step at a time, as the
    // desktop front's keys move it.
    void arrowKey(bool held, double at) {
        leaning_ = held;
        const int steps = int(std::ceil(kRampSeconds / kStep));
        for (int i = 1; i <= steps; ++i) {
            const double lean = std::min(kFullTilt, kFullTilt * double(i) * kStep / kRampSeconds);
            const double y = held ? -lean : -(kFullTilt - lean);
            hands().tilt(0, y, -std::sqrt(1 - y * y), at + double(i - 1) * kStep);
        }
        if (!held) leveledAt_ = at + kRampSeconds;
    }

    bool planned_ = false;
    bool leaning_ = false;
    double plannedAt_ = 0;
    double leveledAt_ = 0;  // the phone is level again from then on
};

const StrategyRegistrar registrar(6, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage06Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
