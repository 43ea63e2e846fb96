// Stage 41, played with the desktop's arrow keys and S only: an arrow key tilts the phone to
// 0.7 g over 0.25 s and lets it fall back as fast, and the face slides while the phone is tilted;
// S is the middle finger, on the fire button. Each move is one press of the arrows towards the
// crosshair, as long as the gap needs; then the player waits to see where the face has stopped
// before the next, shorter press, and near the centre it only taps the keys. It fires once the face
// sits close to the centre, or, when the ring runs low, as soon as the face is on the crosshair.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr std::array kFaces = {"stage41_face01.png", "stage41_face02.png"};
constexpr const char* kCrosshair = "stage41_target.png";
constexpr double kKeyTilt = 0.7;              // g: what an arrow key tilts to
constexpr double kKeyRate = kKeyTilt / 0.25;  // g a second, up and down
constexpr double kStep = 1.0 / 60;
constexpr double kSlide = 30 * 60;                                   // points a second and g
constexpr eng::Vec2 kFire{160, 40};                                  // the middle finger, on the fire button
constexpr std::array kRingSeconds = {5.0, 4.0, 3.0, 2.5, 2.0, 1.5};  // as the ring is seen to run
constexpr double kCloseEnough = 15;                                  // points from the centre: fire
constexpr double kOnTheFace = 1.0;   // of half the face's height: fire when no time is left to mend
constexpr double kLongAim = 1.1;     // share of a long gap a long press aims at
constexpr double kTapTime = 0.2;     // seconds a correction by taps takes
constexpr double kLastMoment = 0.2;  // seconds left: fire if the face is on the crosshair at all
constexpr double kSettle = 0.05;     // seconds after a move before the face is judged again
constexpr double kQuickTap = 0.05;   // seconds: a plain tap of a key, which slides 12.6 points
constexpr double kTapSlide = 2.8 * 1800 * 0.05 * 0.05;  // points a quick tap slides the face
constexpr double kTapReach = 45;                        // points per axis below which the player only taps
constexpr double kStillGap = 6;                         // points per axis left alone

class Stage41Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* face = nullptr;
        for (const char* picture : kFaces)
            if (!face) face = seen.find(picture);
        const SeenNode* crosshair = seen.find(kCrosshair);
        playKeys(now);
        if (!face || !crosshair || seen.stageState != 5) return;
        const eng::Vec2 at = face->center();
        // A face back on the bottom edge is a new round, once the last one has been thrown.
        if (!inRound_ && at.y < face->box.size.height && at.y > 0) {
            inRound_ = true;
            roundStart_ = seen.time;
            busyUntil_ = now + think(0);
        }
        if (!inRound_ || now < busyUntil_) return;
        const eng::Vec2 gap = crosshair->center() - at;
        const double left = kRingSeconds[std::size_t(std::min(round_, 5))] - (now - roundStart_);
        const double hitRadius = 0.5 * face->box.size.height;
        // Another correction needs its slide and a look at where the face stopped.
        const double another = kTapTime + limits().lag + kSettle;
        const bool noTimeToMend = left < another + limits().lag && gap.length() <= kOnTheFace * hitRadius;
        const bool lastMoment = left < kLastMoment + limits().lag && gap.length() <= 0.9 * hitRadius;
        if (gap.length() <= kCloseEnough || noTimeToMend || lastMoment) {
            hands().tap(1, kFire, now);
            inRound_ = false;
            ++round_;
            return;
        }
        const double x = press(0, gap.x, now), y = press(1, gap.y, now);
        busyUntil_ = now + std::max(x, y) + limits().lag + kSettle;
    }

    // A count-in means a new try: the keys are let go.
    void waitBetween(const Screen& seen, double now) override {
        if (seen.stageState == 3 || seen.stageState == 4) {
            if (seen.stageState == 3) round_ = 0;
            inRound_ = false;
        }
        for (auto& queue : presses_) queue.clear();
        playKeys(now);
    }

  private:
    // Moves one axis towards the gap: a long way, by holding its arrow for as long as the slide
    // needs (the tilt rises and falls at the keys' rate, so a press of t seconds slides
    // 2.8 x 1800 x t^2 points up to a quarter second); a short way, by as many quick taps as fit.
    // Returns when the face will have stopped, as seconds from now.
    double press(int axis, double gap, double now) {
        double distance = std::abs(gap);
        if (distance <= kStillGap) return 0;
        const int key = gap > 0 ? 1 : -1;
        if (distance <= kTapReach) {
            const int taps = std::max(1, int(std::lround(distance / kTapSlide)));
            const double gapBetween = 1 / limits().tapsPerSecond;
            for (int i = 0; i < taps; ++i)
                presses_[std::size_t(axis)].push_back({now + i * gapBetween, kQuickTap, key});
            return (taps - 1) * gapBetween + 2 * kQuickTap;
        }
        const double fullRamp = kKeyRate * kSlide * 0.25 * 0.25;
        distance *= kLongAim;
        const double seconds =
            distance <= fullRamp ? std::sqrt(distance / (kKeyRate * kSlide)) : distance / (kKeyTilt * kSlide);
        const double held = std::max(kStep, seconds + timingError());
        presses_[std::size_t(axis)].push_back({now, held, key});
        return held + std::min(held, 0.25);
    }

    // One frame of the keys: each axis' arrow is held while a press of it lasts, and its tilt runs
    // towards the held key's.
    void playKeys(double now) {
        for (std::size_t axis = 0; axis < 2; ++axis) {
            auto& queue = presses_[axis];
            while (!queue.empty() && now >= queue.front().at + queue.front().seconds) queue.pop_front();
            const int key = !queue.empty() && now >= queue.front().at ? queue.front().key : 0;
            const double target = key * kKeyTilt;
            double& tilt = tilt_[axis];
            tilt = tilt < target ? std::min(tilt + kKeyRate * kStep, target)
                                 : std::max(tilt - kKeyRate * kStep, target);
        }
        const double z = -std::sqrt(std::max(0.0, 1 - tilt_[0] * tilt_[0] - tilt_[1] * tilt_[1]));
        hands().tilt(tilt_[0], tilt_[1], z, now);
    }

    struct Press {
        double at, seconds;
        int key;  // x: +1 right arrow; y: +1 the arrow that slides the face up
    };
    std::array<std::deque<Press>, 2> presses_;
    std::array<double, 2> tilt_{0, 0};
    bool inRound_ = false;
    int round_ = 0;
    double roundStart_ = 0;
    double busyUntil_ = 0;
};

const StrategyRegistrar registrar(41, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage41Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
