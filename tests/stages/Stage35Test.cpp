// Stage 35 played whole: scripts that hold both buttons and let go when the lever comes down.
//
// The working, in steps of 1/60 s. A round's time runs from the pull of the lever (the hand's last
// move, an action, so the timer ticks in that step too) to the release of the second button. The
// script sees the lever start to turn a step later and lets go of both at once, which lands before
// the next step's tick: 2 ticks, 33.3 ms a round, the mean cut to 33. Stars with MIN 850 and MAX
// 450 ms: 6.
// Letting go during the charge, or holding on 2 s after the pull, ends a stage play at once. In
// arcade mode a release during the charge costs its round 1.1 x MIN = 935 ms: (935 + 4 x 33.3) / 5
// = 213.7, cut to 213. A pause during the charge starts it over: the fingers that were down then
// count for nothing, lifting them after the resume fails nothing, and the round waits for both
// buttons again; the pause's time is not counted, so the play still scores 33.
#include <memory>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr eng::Vec2 kLeft{53, 40}, kRight{267, 40};

bool leverDown(const Screen& seen) {
    const SeenNode* lever = seen.find("stage35_handle02.png");
    return lever && lever->opacity > 0;
}

struct Hold {
    bool holding = false;
    int round = 0;  // rounds held so far
    bool paused = false, resumed = false, lifted = false;
};

void press(Script& script, double now) {
    script.hands().press(0, kLeft, now);
    script.hands().press(1, kRight, now);
}

void release(Script& script, double now) {
    script.hands().release(0, now);
    script.hands().release(1, now);
}

enum class Way { InTime, TooSoon, TooLate, PauseInTheCharge };

// Holds both buttons whenever the prompt shows and lets go the step after it sees the lever move;
// in round `odd` (counted from 1) it does as `way` says instead.
Script::Rule holdAndRelease(int odd, Way way) {
    auto hold = std::make_shared<Hold>();
    return [=](const Screen& seen, double now, Script& script) {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        if (!hold->holding) {
            if (!seen.find("stage35_prompt.png") || script.hands().fingerFreeAt(1) > now ||
                script.hands().fingerFreeAt(2) > now || seen.find("pause_bg.jpeg"))
                return;
            press(script, now);
            hold->holding = true;
            ++hold->round;
            return;
        }
        const bool mine = hold->round == odd;
        const SeenNode* volts = seen.find("stage35_volt02.png");
        const bool charging = volts && volts->opacity > 200;
        // Let go while charging in the round meant to be too soon, else when the lever moves
        // (except in the round meant to be held too long).
        const bool letGo =
            (mine && way == Way::TooSoon && charging) || (leverDown(seen) && !(mine && way == Way::TooLate));
        if (mine && way == Way::PauseInTheCharge && charging && !hold->paused) {
            script.hands().tap(2, seen.find("stage_button01.png")->center(), now);
            hold->paused = true;
        } else if (mine && way == Way::PauseInTheCharge && hold->paused && !hold->resumed) {
            if (const SeenNode* resume = seen.find("bt_resume.png")) {
                script.hands().tap(2, resume->center(), now);  // the two fingers stay down
                hold->resumed = true;
            }
        } else if (mine && way == Way::PauseInTheCharge && hold->resumed && !seen.find("pause_bg.jpeg") &&
                   script.hands().fingerFreeAt(2) <= now && hold->holding && !hold->lifted) {
            release(script, now);  // after the pause they come off, to press again
            hold->lifted = true;
            hold->holding = false;
            --hold->round;
        } else if (letGo) {
            release(script, now);
            hold->holding = false;
        } else if (mine && way == Way::TooLate && seen.find("stage35_prompt.png") && hold->round > 0 &&
                   !seen.find("stage35_handle02.png")) {
            hold->holding = true;  // still held into the next round
        }
    };
}

const StageCase kCases[] = {
    {"LetGoAtOnce", 35, false, [] { return holdAndRelease(0, Way::InTime); }, "result", 33, 6},
    {"LetGoTooSoon", 35, false, [] { return holdAndRelease(2, Way::TooSoon); }, "failed", 0, 0},
    {"HoldOnTooLong", 35, false, [] { return holdAndRelease(3, Way::TooLate); }, "failed", 0, 0},
    {"ArcadeTooSoonCostsTheRound", 35, true, [] { return holdAndRelease(1, Way::TooSoon); }, "result", 213,
     6},
    {"PauseInTheChargeStartsItOver", 35, false, [] { return holdAndRelease(1, Way::PauseInTheCharge); },
     "result", 33, 6},
};

class Stage35Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage35Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage35, Stage35Rules, ::testing::ValuesIn(kCases), caseName);

// Fixtures for what happens off the stage's own path: a retry after a failed round, and fingers
// that the system cancels when the game goes to the background.
class OffThePath : public Player {
  public:
    enum class Trial { RetryAfterTooSoon, BackgroundAfterThePull };
    explicit OffThePath(Trial trial) : Player(kExact, 1), trial_(trial) {}

    void step(const Screen& seen, double now) override {
        Player::step(seen, now);
        if (now < busyUntil_) return;
        if (const SeenNode* resume = seen.find("bt_resume.png")) {
            busyUntil_ = hands().tap(2, resume->center(), now) + 0.1;
        } else if (trial_ == Trial::RetryAfterTooSoon && seen.stageState == GAME_STATUS_FAILED && !retried_) {
            if (const SeenNode* retry = seen.find("stage_button02.png")) {
                busyUntil_ = hands().tap(2, retry->center(), now) + 0.1;
                retried_ = true;
            }
        } else if (retried_ && seen.stageState == GAME_STATUS_COUNT_IN && !holding_ &&
                   hands().fingerFreeAt(1) <= now) {
            press(now);  // held through the count-in of the new try: counts from its first round
        }
    }

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING || now < busyUntil_ || seen.find("pause_bg.jpeg")) return;
        if (!holding_) {
            if (!seen.find("stage35_prompt.png") || hands().fingerFreeAt(1) > now ||
                hands().fingerFreeAt(2) > now)
                return;
            press(now);
            return;
        }
        const SeenNode* volts = seen.find("stage35_volt02.png");
        // Too soon, before the retry (the play fails at once), or once the lever is down.
        const bool tooSoon = trial_ == Trial::RetryAfterTooSoon && !retried_ && volts && volts->opacity > 200;
        if (leverDown(seen) && trial_ == Trial::BackgroundAfterThePull && !backgrounded_) {
            hands().lifeCycle(Hands::Action::Kind::Background, now);  // the fingers are cancelled
            hands().lifeCycle(Hands::Action::Kind::Foreground, now + 0.3);
            lift(now + 0.35);  // the hands' own book: those fingers are off the glass
            busyUntil_ = now + 0.4;
            backgrounded_ = true;
            holding_ = false;
        } else if (tooSoon || leverDown(seen)) {
            lift(now);
        }
    }

  private:
    void press(double now) {
        hands().press(0, kLeft, now);
        hands().press(1, kRight, now);
        holding_ = true;
    }
    void lift(double now) {
        hands().release(0, now);
        hands().release(1, now);
        holding_ = false;
    }

    Trial trial_;
    bool holding_ = false, retried_ = false, backgrounded_ = false;
    double busyUntil_ = 0;
};

// Every round is let go of at once after the mishap: 2 steps, 33 ms, a round, as above. The new
// try's buttons are pressed during its count-in, which a round left locked would ignore.
TEST(Stage35OffThePath, ARetryAfterAFailedRoundTakesPressesAgain) {
    const auto session = openStage(35, false);
    const auto outcome =
        session->playWith(std::make_unique<OffThePath>(OffThePath::Trial::RetryAfterTooSoon));
    EXPECT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_EQ(outcome.value("score", -1.0), 33) << outcome.dump();
}

// The cancelled fingers let go of both buttons after the pull: the round ends well, a few steps
// after the lever, instead of burning 2 s later while nobody holds anything (which fails a stage
// play, and would add 2000 / 5 ms to the mean).
TEST(Stage35OffThePath, FingersCancelledAfterThePullLetGo) {
    const auto session = openStage(35, false);
    const auto outcome =
        session->playWith(std::make_unique<OffThePath>(OffThePath::Trial::BackgroundAfterThePull));
    EXPECT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_LT(outcome.value("score", 1e9), 100) << outcome.dump();
}

}  // namespace
