// Stage 16, played with the desktop's arrow keys only: a key tilts the phone to 0.7 g over 0.25 s
// and lets it fall back as fast. The bone slides the way the head turns and further the way it
// already leans, and the head follows the phone only slowly. So the player holds a tilt against
// the head's turn (leading it while the head is still turning) and against the bone's lean and
// slide, judged ahead by its own lag. A key gives full tilt or none: it presses when the tilt it
// has given falls behind the wanted one by enough, and lets go once it has caught up.
#include <algorithm>
#include <cmath>
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBone = "16_bone.png";
constexpr const char* kDog = "16_dog.png";
constexpr const char* kMarker = "23_balance02.png";
constexpr double kKeyTilt = 0.7;              // g: what an arrow key tilts to
constexpr double kKeyRate = kKeyTilt / 0.25;  // g a second, up and down
constexpr double kStep = 1.0 / 60;            // seconds a frame
constexpr double kRateSpan = 0.1;             // seconds over which a slide is judged
constexpr double kPerLean = 0.002;            // g a degree of lean
constexpr double kPerSlide = 0.0005;          // g a degree a second of slide
constexpr double kPerHeadTurn = 0.007;        // g a degree of head turn
constexpr double kLeanAhead = 0.3;            // seconds the lean is judged ahead, past the lag
constexpr double kHeadAhead = 1.0;            // seconds the head is led, past the lag
constexpr double kSlack = 0.01;               // g x seconds of tilt owed before a key press
constexpr double kUrgent = 0.08;              // g: a wanted tilt this big is pressed at once
constexpr double kForget = 0.75;              // share a second of the owed tilt let go

class Stage16Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* bone = seen.find(kBone);
        const SeenNode* dog = seen.find(kDog);
        if (!bone || !dog || !seen.find(kMarker) || seen.stageState != GAME_STATUS_PLAYING) return;
        history_.push_back({seen.time, -bone->rotation, dog->rotation});
        while (history_.size() > 2 && history_[1].time <= seen.time - kRateSpan) history_.pop_front();
        const Sight& then = history_.front();
        const double span = seen.time - then.time;
        if (span < kRateSpan - 1e-6) return;
        const Sight& last = history_.back();
        const double leanRate = (last.lean - then.lean) / span;  // degrees a second, to the left
        const double headRate = (last.head - then.head) / span;  // degrees a second, clockwise
        const double lag = limits().lag;
        // Lean left: tilt right (positive); head turned right: tilt left.
        const double wanted =
            std::clamp(kPerLean * (last.lean + leanRate * (kLeanAhead + lag)) + kPerSlide * leanRate -
                           kPerHeadTurn * (last.head + headRate * (kHeadAhead + lag)),
                       -kKeyTilt, kKeyTilt);
        playKeys(wanted, now);
    }

    // A count-in means a new try: the keys are let go and what was seen is forgotten.
    void waitBetween(const Screen&, double now) override {
        history_.clear();
        if (key_ == 0 && tilt_ == 0) return;
        key_ = 0;
        owed_ = 0;
        releaseAt_ = -1;
        hands().clear();
        tilt_ = 0;
        hands().tilt(0, 0, -1, now);
    }

  private:
    struct Sight {
        double time, lean, head;
    };

    // One frame of the keys: the tilt runs towards the held key's, and the tilt owed adds up.
    void playKeys(double wanted, double now) {
        owed_ += (wanted - tilt_) * kStep;
        owed_ *= 1 - kForget * kStep;
        if (key_ == 0) {
            // Only the key on the wanted side: a tilt past the wanted one is let fall back.
            const int side = owed_ > 0 ? 1 : -1;
            const bool due = std::abs(owed_) > kSlack || std::abs(wanted) > kUrgent;
            if (due && side * wanted > 0 && now >= pressedAt_ + 1 / limits().tapsPerSecond) {
                key_ = side;
                pressedAt_ = now;
                releaseAt_ = -1;
            }
        } else {
            if (releaseAt_ < 0 && key_ * owed_ <= 0) releaseAt_ = now + std::max(0.0, timingError());
            if (releaseAt_ >= 0 && now >= releaseAt_) key_ = 0;
        }
        const double target = key_ * kKeyTilt;
        tilt_ = tilt_ < target ? std::min(tilt_ + kKeyRate * kStep, target)
                               : std::max(tilt_ - kKeyRate * kStep, target);
        hands().tilt(tilt_, 0, -std::sqrt(1 - tilt_ * tilt_), now);
    }

    std::deque<Sight> history_;
    int key_ = 0;      // +1 right arrow held, -1 left, 0 none
    double tilt_ = 0;  // g, as the keys have made it
    double owed_ = 0;  // g x seconds the tilt has fallen short of the wanted one
    double pressedAt_ = -1;
    double releaseAt_ = -1;
};

const StrategyRegistrar registrar(16, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage16Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
