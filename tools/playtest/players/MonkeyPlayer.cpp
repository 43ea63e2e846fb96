#include <algorithm>
#include <array>
#include <set>

#include "engine/base/Log.h"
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
// From the monkey's last queued move to the expert's retry.
constexpr double kSettleSeconds = 0.6;

// Touches, drags, tilts, pauses, resumes, retries and goes to the background at random for a
// minute; then the expert of the stage on screen plays on (after a retry) and must finish. An
// arcade run may have moved on to another stage by then.
class MonkeyPlayer : public Player {
  public:
    MonkeyPlayer(int stage, std::uint64_t seed)
        : Player(kExpertLimits, seed),
          seed_(seed),
          hasExpert_(makePlayer("expert", stage, seed) != nullptr) {}

    void step(const Screen& seen, double now) override {
        if (start_ < 0) start_ = now;
        if (now - start_ >= kMonkeySeconds && hasExpert_) {
            if (!handedOver_) handOver(seen, now);
            // What the monkey queued before the hand-over still happens (a return from the
            // background pauses the play again): the expert starts only once its hands are idle.
            if (!expertPlays_ && !hands().idle()) expertFrom_ = std::max(expertFrom_, now + kSettleSeconds);
            // A play that ended under the retry tap (a fail screen came up) is retried again.
            if (!expertPlays_ && !retryPending_ && showsRetry(seen)) retryPending_ = true;
            retryIfPending(seen, now);
            // The session already shows this player the screen late by the expert's lag.
            // From here on, a play that ends ends the run (an arcade fail screen has no retry).
            if (!retryPending_ && now >= expertFrom_ + 0.5) {
                expertPlays_ = true;
                if (!expert_ && seen.stageNumber > 0) {
                    expert_ = makePlayer("expert", seen.stageNumber, seed_);
                    eng::log(eng::LogLevel::Debug, "monkey", "{:.2f} s: the expert of stage {} plays on", now,
                             seen.stageNumber);
                }
                if (expert_) expert_->step(seen, now);
            }
            return;
        }
        if (now < nextAction_) return;
        nextAction_ = now + uniform(0.05, 0.5);
        act(seen, now);
    }

    bool restartsEndedPlays() const override { return !expertPlays_; }

    std::vector<Hands::Action> takeDue(double now, const Screen& present) override {
        std::vector<Hands::Action> due = keepClear(hands().takeDue(now), present, now);
        if (expert_) {
            auto theirs = expert_->takeDue(now, present);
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

    // The monkey picks its moves on the late screen, like a person; but a play may have ended
    // since, and a leaving button come up under its finger (a fail screen's comes at once). Such
    // a touch, and the back key off a play, never reach the game. The hand-over's taps are meant.
    std::vector<Hands::Action> keepClear(std::vector<Hands::Action> due, const Screen& present, double now) {
        using Kind = Hands::Action::Kind;
        if (handedOver_) return due;
        std::vector<Hands::Action> kept;
        for (const Hands::Action& action : due) {
            const bool held = withheld_.count(action.finger) > 0;
            if (action.kind == Kind::Down && nearLeavingButton(present, action.point, now)) {
                withheld_.insert(action.finger);
                continue;
            }
            if ((action.kind == Kind::Move || action.kind == Kind::Up) && held) {
                if (action.kind == Kind::Up) withheld_.erase(action.finger);
                continue;
            }
            if (action.kind == Kind::Back && !isPlay(present)) continue;
            kept.push_back(action);
        }
        return kept;
    }

    static bool isPlay(const Screen& screen) {
        return screen.screen == "GameScene" || screen.screen == "ArcadeScene";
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
        expertFrom_ = now + kSettleSeconds;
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
        for (const char* name : kRetries)
            if (const SeenNode* node = seen.find(name)) return retry(node, now);
        if (const SeenNode* node = seen.find(kRetryButton)) return retry(node, now);
        // An arcade play has no retry: after a while without one the expert plays on as it is.
        if (now >= expertFrom_ + kNoRetrySeconds) {
            eng::log(eng::LogLevel::Debug, "monkey", "{:.2f} s: no retry in sight", now);
            retryPending_ = false;
        }
    }

    static bool showsRetry(const Screen& seen) {
        return std::any_of(kRetries.begin(), kRetries.end(),
                           [&](const char* name) { return seen.find(name); });
    }

    void retry(const SeenNode* button, double now) {
        eng::log(eng::LogLevel::Debug, "monkey", "{:.2f} s: retry with {}", now, button->picture);
        hands().tap(0, button->center(), now);
        retryPending_ = false;
    }

    std::set<int> withheld_;  // fingers whose touch keepClear() kept from the game
    std::uint64_t seed_;
    bool hasExpert_;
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
