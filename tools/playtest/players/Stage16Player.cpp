// Stage 16: the bone slides the way it leans unless the head turns under it, and the head follows
// the phone's tilt only slowly. Play it as with the arrow keys: tap left or right, longer the
// further the bone is off. Judge the lean a little ahead from how fast it changes, and lead a head
// that tips by tilting against it.
#include <algorithm>
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBone = "16_bone.png";
constexpr const char* kDog = "16_dog.png";
constexpr const char* kMarker = "23_balance02.png";
constexpr double kKeyTilt = 0.7;   // g: what an arrow key tilts to
constexpr double kKeyRamp = 0.25;  // seconds from level to full tilt
constexpr int kRampSteps = 5;
constexpr double kLookAhead = 0.4;    // seconds the lean is judged ahead
constexpr double kDeadBand = 2;       // degrees left alone
constexpr double kTapPerDegree = 0.03;  // seconds of key a degree off
constexpr double kShortestTap = 0.04;   // seconds

class Stage16Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* bone = seen.find(kBone);
        const SeenNode* dog = seen.find(kDog);
        if (!bone || !dog || !seen.find(kMarker) || seen.stageState != 5) return;
        const double lean = -bone->rotation;  // degrees, to the left
        if (!haveLast_ || lean != lastLean_) {  // the bone moves in steps: judge it between them
            if (haveLast_ && seen.time > lastSeen_) rate_ = (lean - lastLean_) / (seen.time - lastSeen_);
            haveLast_ = true;
            lastLean_ = lean;
            lastSeen_ = seen.time;
        }
        if (now < busyUntil_) return;
        const double off = lean + kLookAhead * rate_ - dog->rotation;
        if (std::abs(off) <= kDeadBand) return;
        tap(off > 0 ? 1 : -1, now, std::clamp(kTapPerDegree * std::abs(off), kShortestTap, kKeyRamp));
    }

    // A count-in means a new try: the phone goes level and the old taps are dropped.
    void waitBetween(const Screen&, double now) override {
        if (!haveLast_) return;
        haveLast_ = false;
        rate_ = 0;
        busyUntil_ = 0;
        hands().clear();
        hands().tilt(0, 0, -1, now);
    }

  private:
    // A tap of the arrow key (+1 right edge down): the tilt rises while it is held, at the keys'
    // rate, and falls back as fast once it is let go.
    void tap(int key, double at, double seconds) {
        const double peak = key * kKeyTilt * seconds / kKeyRamp;
        for (int i = 1; i <= kRampSteps; ++i) {
            hands().tilt(peak * i / kRampSteps, 0, -1, at + seconds * i / kRampSteps);
            hands().tilt(peak * (kRampSteps - i) / kRampSteps, 0, -1, at + seconds * (1 + double(i) / kRampSteps));
        }
        busyUntil_ = at + 2 * seconds;
    }

    double busyUntil_ = 0;
    bool haveLast_ = false;
    double lastLean_ = 0;
    double lastSeen_ = 0;
    double rate_ = 0;  // degrees a second
};

const StrategyRegistrar registrar(16, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage16Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
