#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr double kMonkeySeconds = 60;
constexpr double kNoRetrySeconds = 2;
constexpr int kMonkeyFingers = 3;
constexpr eng::Size kFrame{320, 533};
// Buttons that leave the play; the monkey never touches them.
constexpr std::array kLeaving = {"bt_home.png",        "bt_setting.png",    "FBrank_button02.png",
                                 "fail_button01.png",  "fail_button03.png", "Instant_button01.png",
                                 "arcade_button04.png"};
// Buttons that start a play again after it ended (result and fail screens).
constexpr std::array kRetries = {"FBrank_button01.png", "arcade_button06.png"};
constexpr const char* kPauseOverlay = "pause_bg.jpeg";
constexpr float kPauseButtonBand = 150;  // points from the bottom
constexpr const char* kPauseButton = "stage_button01.png";
constexpr const char* kRetryButton = "stage_button02.png";
constexpr const char* kResumeButton = "bt_resume.png";
// After its own pause tap, back key or return from the background, the pause overlay may be on
// screen before the monkey sees it (late by its lag) with its buttons sliding in: it keeps clear of
// their band this long.
constexpr double kOverlayUnseenSeconds = 1.0;

// Touches, drags, tilts, pauses, resumes, retries and goes to the background at random for a
// minute; then the stage's expert plays on (after a retry) and must finish.
class MonkeyPlayer : public Player {
  public:
    MonkeyPlayer(int stage, std::uint64_t seed)
        : Player(kExpertLimits, seed), expert_(makePlayer("expert", stage, seed)) {}

    void step(const Screen& seen, double now) override {
        if (start_ < 0) start_ = now;
        if (now - start_ >= kMonkeySeconds && expert_) {
            if (!handedOver_) handOver(seen, now);
            retryIfPending(seen, now);
            // The session already shows this player the screen late by the expert's lag.
            if (!retryPending_ && now >= expertFrom_ + 0.5) {
                expertPlays_ = true;
                expert_->step(seen, now);
            }
            return;
        }
        if (now < nextAction_) return;
        nextAction_ = now + uniform(0.05, 0.5);
        act(seen, now);
    }

    bool restartsEndedPlays() const override { return !expertPlays_; }

    std::vector<Hands::Action> takeDue(double now) override {
        auto due = hands().takeDue(now);
        if (expert_) {
            auto theirs = expert_->takeDue(now);
            due.insert(due.end(), theirs.begin(), theirs.end());
        }
        return due;
    }

  protected:
    void playRounds(const Screen&, double) override {}

  private:
    bool nearLeavingButton(const Screen& seen, eng::Vec2 point, double now) const {
        // The pause overlay's buttons slide in along the bottom: keep clear of that band while it
        // shows, or may show unseen.
        if ((seen.find(kPauseOverlay) || now < overlayUnseenUntil_) && point.y < kPauseButtonBand)
            return true;
        for (const char* name : kLeaving)
            for (const SeenNode* node : seen.findAll(name))
                if (node->box.grown(34, 34).containsPoint(point)) return true;
        return false;
    }

    eng::Vec2 randomPoint() { return {float(uniform(0, kFrame.width)), float(uniform(0, kFrame.height))}; }

    void tapIfVisible(const Screen& seen, const char* picture, double now) {
        if (const SeenNode* node = seen.find(picture)) hands().tap(0, node->center(), now);
    }

    void act(const Screen& seen, double now) {
        for (const char* retry : kRetries)
            if (const SeenNode* node = seen.find(retry)) {
                hands().tap(0, node->center(), now);
                return;
            }
        const int dice = int(uniform(0, 100));
        const int finger = int(uniform(0, 3));
        if (dice < 50) {
            const eng::Vec2 point = randomPoint();
            if (!nearLeavingButton(seen, point, now)) hands().tap(finger, point, now, uniform(0.02, 0.6));
        } else if (dice < 62) {
            const eng::Vec2 from = randomPoint(), to = randomPoint();
            if (nearLeavingButton(seen, from, now) || nearLeavingButton(seen, to, now) ||
                hands().isHeld(finger))
                return;
            const double at = hands().press(finger, from, now);
            for (int i = 1; i <= 6; ++i) hands().move(finger, from + (to - from) * (i / 6.0f), at + i * 0.05);
            hands().release(finger, at + 0.35);
        } else if (dice < 74) {
            hands().tilt(uniform(-0.8, 0.8), uniform(-0.8, 0.8), -0.6, now);
        } else if (dice < 82) {
            tapIfVisible(seen, kPauseButton, now);
            overlayUnseenUntil_ = now + kOverlayUnseenSeconds;
        } else if (dice < 90) {
            tapIfVisible(seen, kResumeButton, now);
        } else if (dice < 95) {
            tapIfVisible(seen, kRetryButton, now);
        } else if (dice < 98) {
            const double back = now + uniform(0.1, 1.0);
            hands().lifeCycle(Hands::Action::Kind::Background, now);
            hands().lifeCycle(Hands::Action::Kind::Foreground, back);
            overlayUnseenUntil_ = back + kOverlayUnseenSeconds;
        } else {
            hands().lifeCycle(Hands::Action::Kind::Back, now);
            overlayUnseenUntil_ = now + kOverlayUnseenSeconds;
        }
    }

    // Leaves everything level and resumed, retries the play, and lets the expert take over.
    void handOver(const Screen& seen, double now) {
        handedOver_ = true;
        for (int finger = 0; finger < kMonkeyFingers; ++finger)  // none may stay down under the expert's
            if (hands().isHeld(finger)) hands().release(finger, now);
        hands().tilt(0, 0, -1, now);
        tapIfVisible(seen, kResumeButton, now + 0.2);
        expertFrom_ = now + 0.6;
        retryPending_ = true;
    }

    // Between hand-over and the expert's first move, retry once so the expert starts a fresh play:
    // on the stage, or on the screen that ended it.
    void retryIfPending(const Screen& seen, double now) {
        if (!retryPending_ || now < expertFrom_ || hands().fingerFreeAt(0) > now) return;
        if (seen.find(kResumeButton)) {
            tapIfVisible(seen, kResumeButton, now);
            return;
        }
        for (const char* retry : kRetries)
            if (const SeenNode* node = seen.find(retry)) {
                hands().tap(0, node->center(), now);
                retryPending_ = false;
                return;
            }
        if (const SeenNode* retry = seen.find(kRetryButton)) {
            hands().tap(0, retry->center(), now);
            retryPending_ = false;
            return;
        }
        // An arcade play has no retry: after a while without one the expert plays on as it is.
        if (now >= expertFrom_ + kNoRetrySeconds) retryPending_ = false;
    }

    std::unique_ptr<Player> expert_;
    double start_ = -1;
    double nextAction_ = 0;
    double overlayUnseenUntil_ = 0;
    double expertFrom_ = 0;
    bool handedOver_ = false;
    bool expertPlays_ = false;
    bool retryPending_ = false;
};

}  // namespace

std::unique_ptr<Player> makeMonkeyPlayer(int stage, std::uint64_t seed) {
    return std::make_unique<MonkeyPlayer>(stage, seed);
}

}  // namespace playtest
