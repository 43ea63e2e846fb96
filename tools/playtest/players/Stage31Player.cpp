// Stage 31: while the pimple grows, rest one finger near each edge, which brings the hands in
// close; once the "now" sign slides in, drag both fingers a little inward together so that the
// fingertips land on the pimple; when the next round starts, lift both and rest them again.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr int kLeft = 0, kRight = 1;
constexpr float kFingerY = 200;
constexpr float kLeftRest = 8, kRightRest = 312;  // the hands' fingertips rest 100 points inward
constexpr float kSqueeze = 24;                    // points each finger drags in
constexpr int kGrowing = 4, kPlaying = 5;

class Stage31Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState == kGrowing && holding_ && squeezed_) liftBoth(now);  // a new round
        // Fingers that came down too soon (in the count-in) brought no hand in: try again.
        if (seen.stageState == kGrowing && holding_ && !squeezed_ && seen.time > pressedAt_ + 0.1 &&
            !handsCameIn(seen))
            liftBoth(now);
        if (seen.stageState == kGrowing && !holding_ && hands().idle()) {
            const double at = now + think(0);
            hands().press(kLeft, {kLeftRest, kFingerY}, at);
            hands().press(kRight, {kRightRest, kFingerY}, at);
            holding_ = true;
            squeezed_ = false;
            pressedAt_ = at;
            return;
        }
        if (seen.stageState == kPlaying && holding_ && !squeezed_ && signShows(seen)) {
            const double at = now + think(0);
            hands().move(kLeft, {kLeftRest + kSqueeze, kFingerY}, at);
            hands().move(kRight, {kRightRest - kSqueeze, kFingerY}, at);
            squeezed_ = true;
            return;
        }
        if (seen.stageState != kGrowing && seen.stageState != kPlaying && holding_) liftBoth(now);
    }

    void waitBetween(const Screen&, double now) override {
        if (holding_) liftBoth(now);
    }

  private:
    static bool signShows(const Screen& seen) {
        const SeenNode* sign = seen.find("stage31_now.png");
        return sign && sign->box.origin.x + sign->box.size.width > 10;
    }

    // The left hand's fingertip stands inside the screen.
    static bool handsCameIn(const Screen& seen) {
        for (const SeenNode* hand : seen.findAll("stage31_hand.png"))
            if (hand->box.origin.x < 0 && hand->box.origin.x + hand->box.size.width > 50) return true;
        return false;
    }

    void liftBoth(double now) {
        hands().release(kLeft, now);
        hands().release(kRight, now);
        holding_ = false;
    }

    bool holding_ = false;
    bool squeezed_ = false;
    double pressedAt_ = 0;
};

const StrategyRegistrar registrar(31, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage31Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
