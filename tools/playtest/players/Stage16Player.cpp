// Stage 16, played with the desktop's arrow keys and Shift: an arrow tilts the phone to 0.7 g over
// 0.25 s, Shift and an arrow only to 0.15 g, and a released key lets it fall back as fast. The bone
// slides the way the head turns and further the way it already leans, and the phone's tilt takes
// hold only slowly. So the player holds a tilt against the head's turn (leading it while the head
// is still turning) and against the bone's lean and slide, judged ahead by its own lag. It sees the
// bone late, so it reckons in part of what its own tilt has done since the moment it sees, rather
// than answering again a slide it has already answered. A key gives a fixed tilt: it presses when
// the tilt it has given falls behind the wanted one by enough, and lets go once it has caught up;
// it holds Shift for a small tilt, and gives the full one only when it wants much.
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
constexpr double kGentleTilt = 0.15;          // g: with Shift held
constexpr double kGentleBelow = 0.2;          // g: a wanted tilt under this is given with Shift
constexpr double kTapTilt = 0.35;             // g: the least an arrow tilts to, however short the press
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
constexpr double kTakesHold = 0.95;           // seconds a tilt takes to take hold, as learnt
// The player is never sure how far its tilt has taken hold, and reckons in only this share of it.
constexpr double kOwnShare = 0.3;

// Degrees a second that a g of tilt, once it has taken hold, slides the bone, as the player feels
// it: the dog gets twitchier with every second of the try.
double slidePerG(double seconds) {
    return 10 * (80 + 6 * seconds);
}

class Stage16Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* bone = seen.find(kBone);
        const SeenNode* dog = seen.find(kDog);
        if (!bone || !dog || !seen.find(kMarker) || seen.stageState != GAME_STATUS_PLAYING) return;
        if (landedAt_ < 0) landedAt_ = seen.time;
        history_.push_back({seen.time, -bone->rotation, dog->rotation});
        // Half a frame of slack, so that the span holds one move of the bone, never two.
        while (history_.size() > 2 && history_[1].time <= seen.time - kRateSpan + 1e-6) history_.pop_front();
        const Sight& then = history_.front();
        const double span = seen.time - then.time;
        if (span < kRateSpan - 1e-6) return;
        const Sight& last = history_.back();
        const double headRate = (last.head - then.head) / span;  // degrees a second, clockwise
        const double lag = limits().lag;
        // What the player's tilt has done since the moment it sees, from the tilt taken hold then
        // and since: a tilt to the right slides the bone to the right.
        const double perG = kOwnShare * slidePerG(seen.time - landedAt_);
        const double heldThen = held_.empty() ? 0 : held_.front().tilt;
        double since = 0;  // g x seconds of tilt taken hold since then
        for (std::size_t i = 0; i + 1 < held_.size(); ++i)
            since += (held_[i].tilt - heldThen) * (held_[i + 1].time - held_[i].time);
        const double leanRate = (last.lean - then.lean) / span - perG * (heldTilt() - heldThen);
        const double lean = last.lean + (last.lean - then.lean) / span * lag - perG * since;
        // Lean left: tilt right (positive); head turned right: tilt left.
        const double wanted = std::clamp(kPerLean * (lean + leanRate * kLeanAhead) + kPerSlide * leanRate -
                                             kPerHeadTurn * (last.head + headRate * (kHeadAhead + lag)),
                                         -kKeyTilt, kKeyTilt);
        playKeys(wanted, now);
        while (held_.size() > 1 && held_[1].time <= seen.time + 1e-6) held_.pop_front();
    }

    // A count-in means a new try: the keys are let go and what was seen is forgotten.
    void waitBetween(const Screen&, double now) override {
        history_.clear();
        held_.clear();
        landedAt_ = -1;
        pressOwes_ = 0;
        tapTo_ = 0;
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
    struct Held {
        double time, tilt;  // g, as far as it has taken hold
    };

    double heldTilt() const { return held_.empty() ? 0 : held_.back().tilt; }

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
                gentle_ = std::abs(wanted) < kGentleBelow;
                pressOwes_ = gentle_ ? kGentleTilt : kTapTilt;
                pressedAt_ = now;
                releaseAt_ = -1;
            }
        } else {
            // Shift, pressed or let go with the arrow held, is a key of the other hand.
            const bool gentle = std::abs(wanted) < kGentleBelow;
            if (gentle != gentle_ && now >= shiftAt_ + 1 / limits().tapsPerSecond) {
                gentle_ = gentle;
                shiftAt_ = now;
                if (gentle_) pressOwes_ = std::min(pressOwes_, kGentleTilt);
            }
            if (releaseAt_ < 0 && key_ * owed_ <= 0) releaseAt_ = now + std::max(0.0, timingError());
            if (releaseAt_ >= 0 && now >= releaseAt_) {
                // A press let go early still tilts the phone as far as it owes before falling back.
                if (key_ * tilt_ < pressOwes_) tapTo_ = key_ * pressOwes_;
                key_ = 0;
            }
        }
        const double target = key_ != 0 ? key_ * (gentle_ ? kGentleTilt : kKeyTilt) : tapTo_;
        tilt_ = tilt_ < target ? std::min(tilt_ + kKeyRate * kStep, target)
                               : std::max(tilt_ - kKeyRate * kStep, target);
        if (tilt_ == tapTo_) tapTo_ = 0;
        if (key_ * tilt_ >= pressOwes_) pressOwes_ = 0;
        held_.push_back({now, heldTilt() + (tilt_ - heldTilt()) * kStep / kTakesHold});
        hands().tilt(tilt_, 0, -std::sqrt(1 - tilt_ * tilt_), now);
    }

    std::deque<Sight> history_;
    std::deque<Held> held_;  // from the moment last seen until now
    double landedAt_ = -1;   // seconds: the first sight of the bone on the head
    int key_ = 0;            // +1 right arrow held, -1 left, 0 none
    bool gentle_ = false;    // Shift held with it
    double tilt_ = 0;        // g, as the keys have made it
    double owed_ = 0;        // g x seconds the tilt has fallen short of the wanted one
    double pressedAt_ = -1;
    double releaseAt_ = -1;
    double shiftAt_ = -1;
    double pressOwes_ = 0;  // g: the least tilt the held arrow still has to reach
    double tapTo_ = 0;      // g: where a press let go early still tilts to, 0 when none
};

const StrategyRegistrar registrar(16, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage16Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
