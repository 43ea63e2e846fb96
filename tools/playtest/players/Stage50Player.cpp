// Stage 50: hold the button as a round starts. Watch the bubble swell to judge its pace, work out
// when it would burst a little beyond the first thumbtack's circle, and let go just short of that,
// by as much as the finger's timing may be off.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBubble = "stage50_ball01.png";
constexpr const char* kIdleBoy = "stage50_boy01.png";
constexpr const char* kTack = "stage50_thumbtack.png";
constexpr eng::Vec2 kButton{160, 40};
constexpr double kRestWidth = 60;     // points: the bubble before it is blown is smaller
constexpr double kBurstShare = 1.03;  // it bursts this far beyond the target circle
constexpr double kWatch = 0.3;        // seconds of growth watched before planning
constexpr double kCommit = 0.15;      // seconds ahead the release is settled
constexpr double kSafety = 3;         // timing errors short of the burst

enum class Phase { Waiting, Holding, LetGo };

// A tack's point, its picture's lower left corner, from its box and turn as seen.
eng::Vec2 tackPoint(const SeenNode& tack) {
    const double turn = tack.rotation * std::numbers::pi / 180, c = std::cos(turn), s = std::sin(turn);
    const double half = tack.box.size.width / (std::abs(c) + std::abs(s)) / 2;
    const eng::Vec2 centre = tack.center();
    return {float(centre.x - half * (c + s)), float(centre.y - half * (c - s))};
}

class Stage50Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* bubble = seen.find(kBubble);
        if (seen.stageState != GAME_STATUS_PLAYING || !bubble) {
            if (phase_ == Phase::LetGo) phase_ = Phase::Waiting;
            return;
        }
        const bool atRest = bubble->box.size.width < kRestWidth && seen.find(kIdleBoy);
        if (phase_ == Phase::LetGo && atRest) phase_ = Phase::Waiting;  // a new round, or a replay
        if (phase_ == Phase::Waiting) {
            if (!atRest || hands().isHeld(0)) return;
            hands().press(0, kButton, now + think(0.05));
            phase_ = Phase::Holding;
            growth_.clear();
            return;
        }
        if (phase_ != Phase::Holding) return;
        if (atRest) {  // still at rest: the hold has not reached the game yet, or a pause reset it
            growth_.clear();
            return;
        }
        growth_.emplace_back(seen.time, bubble->box.size.width / 2);
        if (growth_.back().first - growth_.front().first < kWatch) return;
        plan(seen, *bubble, now);
    }

    void waitBetween(const Screen&, double) override {
        phase_ = Phase::Waiting;
        hands().clear();
    }

  private:
    void plan(const Screen& seen, const SeenNode& bubble, double now) {
        const auto& [t0, r0] = growth_.front();
        const auto& [t1, r1] = growth_.back();
        const double pace = (r1 - r0) / (t1 - t0);  // points of radius a second
        double target = std::numeric_limits<double>::max();
        for (const SeenNode* tack : seen.findAll(kTack)) {
            const eng::Vec2 point = tackPoint(*tack), centre = bubble.center();
            target = std::min(target, std::hypot(double(point.x - centre.x), double(point.y - centre.y)));
        }
        if (pace <= 0 || target == std::numeric_limits<double>::max()) return;
        const double burstAt = t1 + (kBurstShare * target - r1) / pace;
        const double letGo = burstAt - kSafety * limits().timingSd;
        if (letGo > now + kCommit) return;  // judge the pace again, over a longer stretch
        hands().release(0, std::max(now, letGo + timingError()));
        phase_ = Phase::LetGo;
    }

    Phase phase_ = Phase::Waiting;
    std::vector<std::pair<double, double>> growth_;  // (time seen, bubble radius)
};

const StrategyRegistrar registrar(50, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage50Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
