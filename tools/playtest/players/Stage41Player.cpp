// Stage 41, played with the desktop's arrow keys, Shift and S only. Shift and an arrow lean the
// phone gently (0.15 g, so the face slides a steady 270 points a second); a plain tap of an arrow
// (50 ms) nudges it about 12.6 points; S is the middle finger, on the fire button.
// Every face starts on the bottom edge, below the crosshair, so between rounds the player already
// holds Shift and the arrow that slides it up, and lets go as the face comes in. The face may
// start left or right too: once it is seen, the side arrow is held for as long as that gap needs.
// Then the player looks where the face stopped, nudges it with taps while the ring leaves time for
// another look, and fires.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr std::array kFaces = {"stage41_face01.png", "stage41_face02.png"};
constexpr const char* kCrosshair = "stage41_target.png";
constexpr double kFullTilt = 0.7;              // g: what an arrow key leans to
constexpr double kGentleTilt = 0.15;           // g: with Shift held
constexpr double kKeyRate = kFullTilt / 0.25;  // g a second, up and down
constexpr double kStep = 1.0 / 60;
constexpr double kSlide = 30 * 60;                     // points a second and g
constexpr double kGentleSpeed = kGentleTilt * kSlide;  // points a second
constexpr double kEaseOut = kGentleTilt / kKeyRate;    // seconds the face slows after a release
constexpr eng::Vec2 kFire{160, 40};                    // the middle finger, on the fire button
// How long the ring runs, round by round, as a player of the stage comes to know it.
constexpr std::array kRingSeconds = {5.0, 4.0, 3.0, 2.5, 2.0, 1.5};
constexpr double kQuickTap = 0.05;                                       // seconds: a plain tap of a key
constexpr double kTapSlide = kKeyRate * kSlide * kQuickTap * kQuickTap;  // points a tap slides
constexpr double kMargin = 0.05;       // seconds kept before the ring runs out
constexpr double kHoldOn = 10;         // seconds: held until the player decides to let go
constexpr double kSeenMoving = 3;      // points off the bottom edge: the face is under way
constexpr double kStartUp = 1.5 / 60;  // seconds the face takes to come to speed, as learnt

class Stage41Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        playKeys(now);
        // Between rounds: the last one is over, thrown or timed out; the next face will need an up.
        if (seen.stageState == GAME_STATUS_READY) {
            betweenRounds(now);
            return;
        }
        const SeenNode* face = nullptr;
        for (const char* picture : kFaces)
            if (!face) face = seen.find(picture);
        const SeenNode* crosshair = seen.find(kCrosshair);
        if (!face || !crosshair || seen.stageState != GAME_STATUS_PLAYING || thrown_) return;
        const eng::Vec2 at = face->center();
        const eng::Vec2 gap = crosshair->center() - at;
        const double bottom = 0.5 * face->box.size.height;
        if (!inRound_) {
            // A new face: it has slid up since the round began.
            if (at.y < 0) return;
            inRound_ = true;
            roundStart_ = seen.time - std::max(0.0, at.y - bottom) / kGentleSpeed;
            upDone_ = sideDone_ = planned_ = false;
            sideAt_ = now + think(0);
            settled_ = now;
        }
        // Under way: let go of the up arrow as the face comes in.
        if (!upDone_ && at.y >= bottom + kSeenMoving) {
            const double ahead = (now - seen.time) * kGentleSpeed;  // it slid on since
            const double releaseIn = (gap.y - ahead) / kGentleSpeed - 0.5 * kEaseOut + kStartUp;
            settled_ =
                std::max(settled_, letGo(1, now + std::max(0.0, releaseIn + timingError())) + kEaseOut);
            upDone_ = true;
        }
        if (!sideDone_ && now >= sideAt_) {
            if (std::abs(gap.x) > 0.5 * kTapSlide) settled_ = std::max(settled_, slideGently(0, gap.x, now));
            sideDone_ = true;
        }
        if (!upDone_ || !sideDone_) return;
        if (!planned_) {
            planned_ = true;
            busyUntil_ = settled_ + limits().lag;
            // No time to see where it stopped and nudge it: fire as it stops.
            if (left(now) - (settled_ - now) < limits().lag + 2 * kQuickTap + kMargin) fire(settled_);
            return;
        }
        if (now < busyUntil_) return;
        mend(gap, now);
    }

    // A count-in means a new try: the keys are let go, and the up arrow held for the first face.
    void waitBetween(const Screen& seen, double now) override {
        if (seen.stageState == GAME_STATUS_COUNT_IN) {
            round_ = -1;
            for (auto& queue : presses_) queue.clear();
            betweenRounds(now);
        }
        playKeys(now);
    }

  private:
    struct Press {
        double at, seconds;
        int key;      // x: +1 the right arrow; y: +1 the arrow that slides the face up
        bool gentle;  // with Shift
    };

    void betweenRounds(double now) {
        if (inRound_ || thrown_ || round_ < 0) ++round_;
        inRound_ = thrown_ = false;
        const bool holding = !presses_[1].empty() && presses_[1].front().seconds == kHoldOn;
        if (holding) return;
        for (auto& queue : presses_) queue.clear();
        presses_[1].push_back({now, kHoldOn, 1, true});
    }

    double left(double now) const {
        return kRingSeconds[std::size_t(std::clamp(round_, 0, 5))] - (now - roundStart_);
    }

    // Looks where the face stopped: nudges it with as many taps as the ring leaves time for, and
    // fires once it sits on the centre or no time is left for another look.
    void mend(eng::Vec2 gap, double now) {
        const int fit = int((left(now) - kMargin - 2 * kQuickTap) * limits().tapsPerSecond) + 1;
        std::array<int, 2> taps = {tapsFor(gap.x), tapsFor(gap.y)};
        for (int& count : taps) count = std::min(count, fit);
        const int most = std::max(taps[0], taps[1]);
        if (most <= 0) {
            fire(now);
            return;
        }
        const double between = 1 / limits().tapsPerSecond;
        for (std::size_t axis = 0; axis < 2; ++axis)
            for (int i = 0; i < taps[axis]; ++i)
                presses_[axis].push_back(
                    {now + i * between, kQuickTap, (axis == 0 ? gap.x : gap.y) > 0 ? 1 : -1, false});
        const double tapping = (most - 1) * between + 2 * kQuickTap;
        if (left(now) > tapping + limits().lag + think(0) + kMargin)
            busyUntil_ = now + tapping + limits().lag;
        else
            fire(now + tapping);
    }

    void fire(double at) {
        hands().tap(1, kFire, at);
        thrown_ = true;
    }

    // Holds Shift and the arrow of one axis for as long as its gap takes at the gentle slide,
    // letting go as the face comes in (timed as anything seen coming). Returns when it stops.
    double slideGently(std::size_t axis, double gap, double now) {
        const double held = std::max(kStep, std::abs(gap) / kGentleSpeed + kStartUp + timingError());
        presses_[axis].push_back({now, held, gap > 0 ? 1 : -1, true});
        return now + held + kEaseOut;
    }

    // Lets go of the axis' held arrow at `at`; returns when that is.
    double letGo(std::size_t axis, double at) {
        auto& queue = presses_[axis];
        if (!queue.empty()) queue.front().seconds = std::max(0.0, at - queue.front().at);
        return at;
    }

    static int tapsFor(double gap) { return int(std::lround(std::abs(gap) / kTapSlide)); }

    // One frame of the keys: each axis leans towards its held arrow's tilt, as the desktop's keys
    // lean the phone.
    void playKeys(double now) {
        for (std::size_t axis = 0; axis < 2; ++axis) {
            auto& queue = presses_[axis];
            while (!queue.empty() && now >= queue.front().at + queue.front().seconds) queue.pop_front();
            const bool held = !queue.empty() && now >= queue.front().at;
            const double target =
                held ? queue.front().key * (queue.front().gentle ? kGentleTilt : kFullTilt) : 0;
            double& tilt = tilt_[axis];
            tilt = tilt < target ? std::min(tilt + kKeyRate * kStep, target)
                                 : std::max(tilt - kKeyRate * kStep, target);
        }
        const double z = -std::sqrt(std::max(0.0, 1 - tilt_[0] * tilt_[0] - tilt_[1] * tilt_[1]));
        hands().tilt(tilt_[0], tilt_[1], z, now);
    }

    std::array<std::deque<Press>, 2> presses_;
    std::array<double, 2> tilt_{0, 0};
    bool inRound_ = false;
    bool upDone_ = false, sideDone_ = false, planned_ = false;
    bool thrown_ = false;
    int round_ = -1;
    double roundStart_ = 0;
    double sideAt_ = 0;
    double settled_ = 0;
    double busyUntil_ = 0;
};

const StrategyRegistrar registrar(41, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage41Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
