// Stage 25 played whole: scripts that swipe each kid toward a door as soon as it sets off.
//
// The working, in steps of 1/60 s. A kid's time runs from the first step of its walk to the step
// its right swipe takes effect. A swipe made during the walk takes effect as the walk ends, before
// that step's tick of the timer, so such a kid costs its walk rounded up to whole steps, less one:
// 0.4 s (24 steps) gives 23, and the first fourteen walks give 23 + 22 + 20 + 19 + 17 + 16 + 14 +
// 13 + 11 + 10 + 8 + 7 + 5 + 4 = 189. The script sees a walk a step in and its swipe lands two
// steps later, after the last two walks (3 and 2 steps) are over: those kids wait at the door line
// and cost 3 steps each. 195 steps: 3.25 s, the least a person who sees the walk start can get.
// A wrong door ends a stage-mode play at once. In arcade mode the kid darts at the wrong door and
// back (0.08 + 0.24 s: 20 steps after its walk), the script sees it there a step later, waits 0.5 s
// (30 steps: the door line reopens after 0.48 s more) and swipes, which takes effect 2 steps on and
// one tick later: 23 + 20 + 1 + 30 + 2 + 1 = 77 steps for the first kid instead of 23, 249 steps in
// all, 4.15 s. Stars with MIN 16 and MAX 8.3: both 6.
#include <cmath>
#include <memory>
#include <string>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kQueueFront = 0.6f * 533;
constexpr double kWaitAfterBounce = 0.5;  // s: longer than the 0.48 s before the door line reopens

const SeenNode* frontKid(const Screen& seen) {
    const SeenNode* front = nullptr;
    for (const SeenNode& node : seen.nodes) {
        if (node.picture.rfind("stage25_boy", 0) != 0 && node.picture.rfind("stage25_girl", 0) != 0) continue;
        if (!front || node.center().y < front->center().y) front = &node;
    }
    return front;
}

struct Watch {
    int kid = 0;          // kids swiped so far
    bool swiped = false;  // the front kid has had its swipe
    bool darted = false;  // the wrong one has left for the wrong door
    bool again = false;   // the wrong one has had its second
    double backAt = -1;   // when the wrong one stood back at the door line
    float boysX = 0;      // where the boys' door was a step ago
};

void swipe(Script& script, bool right, double now) {
    script.hands().press(0, {160, 260}, now);
    script.hands().move(0, {right ? 200.0f : 120.0f, 260}, now + 1.0 / 60);
    script.hands().release(0, now + 2.0 / 60);
}

// Swipes each kid as soon as it sets off: toward its own door, where the boys' door stands or is
// sliding to; the kid numbered `wrongKid` first toward the other one, and again, rightly, once it
// stands back at the door line.
Script::Rule swipeEachKid(int wrongKid) {
    auto watch = std::make_shared<Watch>();
    return [=](const Screen& seen, double now, Script& script) {
        const SeenNode* kid = frontKid(seen);
        const SeenNode* boys = seen.find("stage25_door01.png");
        if (!boys) boys = seen.find("stage25_door02.png");
        if (!kid || !boys) return;
        const float x = boys->center().x, moved = x - watch->boysX;
        watch->boysX = x;
        const bool boysRight = std::abs(moved) > 0.01f ? moved > 0 : x > 160;
        if (kid->center().y >= kQueueFront - 0.5f) {  // waiting at the front
            if (watch->swiped) ++watch->kid;
            watch->swiped = false;
            return;
        }
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        if (std::abs(kid->center().x - 160) > 0.5f) {  // through a door, or darting at the wrong one
            watch->darted = watch->swiped;
            return;
        }
        const bool toOwn = (kid->picture.find("boy") != std::string::npos) == boysRight;
        if (!watch->swiped) {
            watch->swiped = true;
            swipe(script, watch->kid == wrongKid ? !toOwn : toOwn, now);
            return;
        }
        if (watch->kid != wrongKid || watch->again || now < script.hands().fingerFreeAt(0)) return;
        if (!watch->darted) return;
        if (watch->backAt < 0) watch->backAt = now;  // back from the wrong door
        if (now - watch->backAt < kWaitAfterBounce) return;
        watch->again = true;
        swipe(script, toOwn, now);
    };
}

const StageCase kCases[] = {
    {"EveryKidInTime", 25, false, [] { return swipeEachKid(-1); }, "result", 3.25f, 6},
    {"WrongDoorEndsAtOnce", 25, false, [] { return swipeEachKid(3); }, "failed", 0, 0},
    {"ArcadeWrongDoorCostsTheBounce", 25, true, [] { return swipeEachKid(0); }, "result", 4.15f, 6},
};

class Stage25Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage25Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage25, Stage25Rules, ::testing::ValuesIn(kCases), caseName);

// A finger that came down before a pause does not swipe after it: the kid waits at the door line
// until a new touch swipes it in.
struct Seen {
    bool waitedAfterOldFinger = false, wentInAfterNewFinger = false;
};

class SwipeAcrossAPause : public Player {
  public:
    explicit SwipeAcrossAPause(std::shared_ptr<Seen> seen) : Player(kExact, 1), seen_(std::move(seen)) {}

    void step(const Screen& seen, double now) override {
        Player::step(seen, now);
        const SeenNode* kid = frontKid(seen);
        if (!kid || now < busyUntil_) return;
        if (phase_ == 0 && seen.stageState == GAME_STATUS_PLAYING && kid->center().y < kQueueFront - 0.5f) {
            hands().press(0, {160, 260}, now);
            busyUntil_ = hands().tap(1, seen.find("stage_button01.png")->center(), now + 2.0 / 60) + 0.2;
            phase_ = 1;
        } else if (phase_ == 1 && seen.find("bt_resume.png")) {
            busyUntil_ = hands().tap(1, seen.find("bt_resume.png")->center(), now) + 0.2;
            phase_ = 2;
        } else if (phase_ == 2 && !seen.find("pause_bg.jpeg")) {
            hands().move(0, {220, 260}, now);
            hands().release(0, now + 1.0 / 60);
            busyUntil_ = now + 1.0;
            phase_ = 3;
        } else if (phase_ == 3) {
            seen_->waitedAfterOldFinger =
                std::abs(kid->center().x - 160) < 0.5f && kid->center().y < kQueueFront - 0.5f;
            const SeenNode* boys = seen.find("stage25_door01.png");
            const bool toOwn =
                (kid->picture.find("boy") != std::string::npos) == (boys && boys->center().x > 160);
            hands().press(2, {160, 260}, now);
            hands().move(2, {toOwn ? 220.0f : 100.0f, 260}, now + 1.0 / 60);
            hands().release(2, now + 2.0 / 60);
            busyUntil_ = now + 3.0 / 60;  // the swipe has landed; the kid slips in for 0.1 s
            phase_ = 4;
        } else if (phase_ == 4) {
            seen_->wentInAfterNewFinger = seen.find("stage25_door02.png") || seen.find("stage25_door04.png");
            busyUntil_ = hands().tap(1, seen.find("stage_button01.png")->center(), now) + 0.2;
            phase_ = 5;
        } else if (phase_ == 5 && seen.find("bt_home.png")) {
            hands().tap(1, seen.find("bt_home.png")->center(), now);  // leave: the point is made
            phase_ = 6;
        }
    }

  protected:
    void playRounds(const Screen&, double) override {}

  private:
    std::shared_ptr<Seen> seen_;  // the session ends the player before the test reads this
    int phase_ = 0;
    double busyUntil_ = 0;
};

TEST(Stage25Pause, ForgetsTheFingerThatCameDownBeforeIt) {
    const auto session = openStage(25, false);
    auto seen = std::make_shared<Seen>();
    session->playWith(std::make_unique<SwipeAcrossAPause>(seen));
    EXPECT_TRUE(seen->waitedAfterOldFinger);
    EXPECT_TRUE(seen->wentInAfterNewFinger);
}

}  // namespace
