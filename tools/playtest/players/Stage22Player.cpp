// Stage 22: drum the run button as fast as the thumb goes. Once the jump is possible (its
// instruction comes up), judge from how fast the boy closes on the edge, and from the speed gauge,
// when a brake would stop him just short of it; lift the running thumb in time, press the brake
// then and keep it held. Watch the angle swing once to learn its beat, and let go at the top.
#include <algorithm>
#include <charconv>
#include <deque>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kCliff = "22_cliff.png";
constexpr const char* kJumpHint = "22_jumpinstruction.png";
constexpr const char* kRunnerPictures[] = {"22_run01.png", "22_run02.png", "22_run03.png", "22_run04.png",
                                           "22_run05.png", "22_slip.png",  "22_hold.png"};
constexpr eng::Vec2 kRunThumb{80, 40};
constexpr eng::Vec2 kBrakeThumb{240, 40};
constexpr double kTopSpeed = 15;          // what the gauge's 100% stands for, in points
constexpr double kSlide = 3;              // a brake slides this many times the speed
constexpr double kHintShownY = 60;        // the hint has slid up above the button
constexpr double kVelocityWindow = 0.15;  // seconds of approach watched to judge its pace
constexpr double kSafety = 4;             // points short of the edge aimed at, besides the timing error

enum class Phase { Running, Holding, Done };

// The whole number a gauge's text starts with; -1 when none.
int leadingNumber(const std::string& text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class Stage22Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        const std::string round = roundText(seen);
        if (round != round_) startRound(round);
        switch (phase_) {
            case Phase::Running:
                run(seen, now);
                break;
            case Phase::Holding:
                aim(seen, now);
                break;
            default:
                break;
        }
    }

    void waitBetween(const Screen&, double) override {
        round_.clear();
        hands().clear();
    }

  private:
    static std::string roundText(const Screen& seen) {
        for (const SeenNode& node : seen.nodes)
            if (node.text.rfind("回合", 0) == 0) return node.text;
        return {};
    }

    static const SeenNode* runner(const Screen& seen) {
        for (const char* picture : kRunnerPictures)
            if (const SeenNode* node = seen.find(picture)) return node;
        return nullptr;
    }

    static double speedGauge(const Screen& seen) {
        for (const SeenNode& node : seen.nodes)
            if (!node.text.empty() && node.text.back() == '%')
                return leadingNumber(node.text) / 100.0 * kTopSpeed;
        return 0;
    }

    static int angleGauge(const Screen& seen) {
        for (const SeenNode& node : seen.nodes)
            if (!node.text.empty() && node.text.back() == '\'') return leadingNumber(node.text);
        return -1;
    }

    void startRound(const std::string& round) {
        round_ = round;
        phase_ = Phase::Running;
        approach_.clear();
        peaks_.clear();
        hands().clear();
    }

    void run(const Screen& seen, double now) {
        const SeenNode* boy = runner(seen);
        const SeenNode* cliff = seen.find(kCliff);
        if (!boy || !cliff) return;
        const double gap =
            (cliff->box.origin.x + cliff->box.size.width) - (boy->box.origin.x + boy->box.size.width);
        approach_.emplace_back(seen.time, gap);
        while (approach_.size() > 2 && approach_.front().first < seen.time - kVelocityWindow)
            approach_.pop_front();

        const SeenNode* hint = seen.find(kJumpHint);
        const bool jumpPossible = hint && hint->box.origin.y >= kHintShownY;
        const double pace = closingPace();
        if (jumpPossible && pace > 0) {
            // Where the slide would end short of the edge, and when he gets there.
            const double aim = kSlide * speedGauge(seen) + kSafety + pace * 2.5 * limits().timingSd;
            const double gapNow = gap - pace * (now - seen.time);
            const double brakeAt = now + (gapNow - aim) / pace;
            const double thumbFree = hands().fingerFreeAt(0);
            // The running thumb is lifted before the brake goes down: any lifted finger jumps.
            if (brakeAt <= std::max(now, thumbFree) + 1 / limits().tapsPerSecond) {
                hands().press(1, kBrakeThumb, std::max({brakeAt + timingError(), now, thumbFree + 0.02}));
                phase_ = Phase::Holding;
                return;
            }
        }
        if (hands().fingerFreeAt(0) <= now) hands().tap(0, kRunThumb, now);
    }

    // Points a second the edge comes nearer, over the last moments seen.
    double closingPace() const {
        if (approach_.size() < 2) return 0;
        const auto& [t0, g0] = approach_.front();
        const auto& [t1, g1] = approach_.back();
        return t1 > t0 ? (g0 - g1) / (t1 - t0) : 0;
    }

    // The angle swings up and down at a steady beat: two tops seen give it; let go on the next.
    void aim(const Screen& seen, double now) {
        const int angle = angleGauge(seen);
        if (angle < 45) return;
        if (!peaks_.empty() && seen.time - peaks_.back() < 0.1) return;  // the same top
        peaks_.push_back(seen.time);
        if (peaks_.size() < 2) return;
        const double beat = peaks_.back() - peaks_[peaks_.size() - 2];
        double top = peaks_.back() + beat;
        while (top < now + 0.05) top += beat;
        hands().release(1, top + timingError());
        phase_ = Phase::Done;
    }

    std::string round_;
    Phase phase_ = Phase::Done;
    std::deque<std::pair<double, double>> approach_;  // (time seen, gap to the edge)
    std::vector<double> peaks_;                       // times the angle was seen at its top
};

const StrategyRegistrar registrar(22, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage22Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
