/*
 * Steps a real director by hand and checks what actions do to nodes: end values, halfway values,
 * left-over time, stopping and cloning. The fixture runs a scene with one node, and steps()
 * advances the whole director by fixed steps of kStep, so the actions go through the same
 * scheduling as in the game. Durations are picked against that step, which makes the expected
 * values exact or easy to work out. Many tests are tables whose rows build their action through a
 * function, so that a row gets a fresh one. The director is shared by the process and is reset on
 * both sides of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

using eng::Action;
using eng::Director;
using eng::IntervalAction;
using eng::Node;
using eng::Ref;
using eng::Vec2;

// A sixtieth of a second, so 15 steps are 0.25 s and 30 are half a second.
constexpr float kStep = Director::kStep;
// Two steps: the first step lands exactly on t = 0.5.
constexpr float kTwoSteps = 2 * kStep;

// A running scene with one node in it, stepped by hand.
class Actions : public ::testing::Test {
  protected:
    // The reset comes first, so that no scene or action from another test is stepped along with
    // this one.
    void SetUp() override {
        Director::shared().reset();
        scene = eng::Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::shared().reset(); }
    // Draws into a renderer that shows nothing; only the passing of time matters here.
    void steps(int n) {
        eng::NullRenderer none;
        for (int i = 0; i < n; ++i) Director::shared().step(none);
    }
    Ref<eng::Scene> scene;
    Ref<Node> node;
};

// Records the progress it is given, to see what an ease hands on.
struct Probe : IntervalAction {
    // `seen` belongs to the test and must outlive the probe and its clones.
    Probe(float d, std::vector<float>* seen) : IntervalAction(d), seen_(seen) {}
    void update(float t) override { seen_->push_back(t); }
    // A clone writes to the same list, so the progress of both would end up mixed there.
    Action* clone() const override { return eng::makeAutoreleased<Probe>(duration(), seen_); }
    std::vector<float>* seen_;
};

// Compares floats with EXPECT_EQ on purpose: an action has to finish on its target itself, not on
// a sum of small steps that has drifted close to it.
TEST_F(Actions, EndExactlyOnTarget) {
    // `setup` may be empty, which leaves the node at its defaults; `check` looks at the node after
    // the action has ended.
    struct Case {
        const char* name;
        std::function<void(Node*)> setup;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    // Values with no exact binary form, so that adding up many small parts would be likely to miss
    // the sum.
    const Vec2 start{1.1f, 2.2f}, delta{7.3f, -2.1f};
    const Case cases[] = {
        {"moveTo", nullptr,
         [] {
             return eng::moveTo(0.37f, {160.3f, 99.7f});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{160.3f, 99.7f}));
         }},
        {"moveBy", [start](Node* n) { n->setPosition(start); }, [delta] { return eng::moveBy(0.29f, delta); },
         [start, delta](Node* n) { EXPECT_EQ(n->position(), start + delta); }},
        {"jumpBy lands", [start](Node* n) { n->setPosition(start); },
         [delta] { return eng::jumpBy(0.41f, delta, 30, 3); },
         [start, delta](Node* n) { EXPECT_EQ(n->position(), start + delta); }},
        {"jumpTo lands", nullptr,
         [] {
             return eng::jumpTo(0.5f, {40.5f, 3.3f}, 25, 2);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), (Vec2{40.5f, 3.3f}));
         }},
        {"scaleTo", nullptr, [] { return eng::scaleTo(0.23f, 1.7f, 0.3f); },
         [](Node* n) {
             EXPECT_EQ(n->scaleX(), 1.7f);
             EXPECT_EQ(n->scaleY(), 0.3f);
         }},
        {"scaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return eng::scaleBy(0.2f, 2, 3); },
         [](Node* n) {
             // The factors multiply the scale the node started with: 1.5 * 2 = 3 and 1.5 * 3 =
             // 4.5.
             EXPECT_EQ(n->scaleX(), 3.0f);
             EXPECT_EQ(n->scaleY(), 4.5f);
         }},
        {"rotateBy whole angle", [](Node* n) { n->setRotation(10); }, [] { return eng::rotateBy(0.3f, 725); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 735.0f); }},
        {"rotateTo reads back as given", [](Node* n) { n->setRotation(10); },
         [] { return eng::rotateTo(0.3f, 350); }, [](Node* n) { EXPECT_EQ(n->rotation(), 350.0f); }},
        {"fadeOut", nullptr, [] { return eng::fadeOut(0.31f); }, [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fadeIn from any", [](Node* n) { n->setOpacity(200); }, [] { return eng::fadeIn(0.31f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"tintTo", nullptr, [] { return eng::tintTo(0.3f, 12, 34, 56); },
         [](Node* n) {
             EXPECT_EQ(n->color(), (eng::Color3B{12, 34, 56}));
         }},
        {"tintBy clamps",
         [](Node* n) {
             n->setColor({250, 10, 100});
         },
         [] { return eng::tintBy(0.3f, 20, -20, 5); },
         [](Node* n) {
             // 250 + 20 stops at 255 and 10 - 20 at 0 instead of wrapping round a byte; 100 + 5
             // needs no clamping.
             EXPECT_EQ(n->color(), (eng::Color3B{255, 0, 105}));
         }},
        {"zero duration", nullptr,
         [] {
             return eng::moveTo(0, {5, 6});
         },
         [](Node* n) {
             // With no time to divide by, the action still has to reach its target.
             EXPECT_EQ(n->position(), (Vec2{5, 6}));
         }},
        {"negative duration", nullptr, [] { return eng::scaleTo(-1, 4); },
         [](Node* n) { EXPECT_EQ(n->scale(), 4.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A node per case, so no position, scale or colour carries over from the row before.
        Ref<Node> n = Node::create();
        scene->addChild(n);
        if (c.setup) c.setup(n);
        n->runAction(c.make());
        // 40 steps are about 0.67 s, past the longest duration in the table, 0.5 s.
        steps(40);
        // A finished action must also leave the node, not just stop changing it.
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        c.check(n);
        n->removeFromParent();
    }
}

// Shows the path taken, which the end value alone cannot: from 10 to 350 the short way is -20, so
// halfway reads 0, and the end reads 350 and not -10. From 720 to 10 the whole turns are dropped
// from the difference, giving +10 and 725 halfway.
TEST_F(Actions, HalfwayValues) {
    struct Case {
        const char* name;
        std::function<void(Node*)> setup;
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        // Read after the first of two steps, at t = 0.5; `end` is read after the second.
        float halfway;
        float end;
    };
    // The angle is read as the node holds it, not brought into 0 to 360, so the direction of the
    // turn stays visible.
    const auto angle = [](Node* n) { return n->rotation(); };
    const Case cases[] = {
        // rotate-to takes the short way, either direction, across 0 and 360.
        {"10 to 350 turns back", [](Node* n) { n->setRotation(10); },
         [] { return eng::rotateTo(kTwoSteps, 350); }, angle, 0, 350},
        {"350 to 10 turns on", [](Node* n) { n->setRotation(350); },
         [] { return eng::rotateTo(kTwoSteps, 10); }, angle, 360, 10},
        {"0 to 270 is -90", nullptr, [] { return eng::rotateTo(kTwoSteps, 270); }, angle, -45, 270},
        {"720 to 10", [](Node* n) { n->setRotation(720); }, [] { return eng::rotateTo(kTwoSteps, 10); },
         angle, 725, 10},
        {"half turn goes clockwise", [](Node* n) { n->setRotation(90); },
         [] { return eng::rotateTo(kTwoSteps, -90); }, angle, 180, -90},
        {"rotateBy the long way", nullptr, [] { return eng::rotateBy(kTwoSteps, 300); }, angle, 150, 300},
        {"fadeTo from present", [](Node* n) { n->setOpacity(100); },
         [] { return eng::fadeTo(kTwoSteps, 200); }, [](Node* n) { return float(n->opacity()); }, 150, 200},
        {"fadeIn from 0", [](Node* n) { n->setOpacity(200); }, [] { return eng::fadeIn(kTwoSteps); },
         [](Node* n) { return float(n->opacity()); }, 128, 255},
        {"tintTo from present",
         [](Node* n) {
             n->setColor({0, 100, 0});
         },
         [] { return eng::tintTo(kTwoSteps, 0, 200, 0); }, [](Node* n) { return float(n->color().g); }, 150,
         200},
        {"jump is at its height mid-hop", nullptr,
         [] {
             // Three hops in two steps: t = 0.5 is one and a half hops in, the top of the second,
             // so y is the full 20 and is back at 0 by the end.
             return eng::jumpBy(kTwoSteps, {40, 0}, 20, 3);
         },
         [](Node* n) { return n->y(); }, 20, 0},
        {"jump moves along", nullptr,
         [] {
             return eng::jumpBy(kTwoSteps, {40, 0}, 20, 3);
         },
         [](Node* n) { return n->x(); }, 20, 40},
        {"scaleBy multiplies the start", [](Node* n) { n->setScale(2); },
         [] { return eng::scaleBy(kTwoSteps, 3); }, [](Node* n) { return n->scaleY(); }, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> n = Node::create();
        scene->addChild(n);
        if (c.setup) c.setup(n);
        n->runAction(c.make());
        steps(1);
        // The halfway value is computed and gets a tolerance; the end value below must match
        // exactly. A fade-in is at 127.5 here, which the node holds as 128.
        EXPECT_NEAR(c.read(n), c.halfway, 1e-3);
        steps(1);
        EXPECT_EQ(c.read(n), c.end);
        n->removeFromParent();
    }
}

// An action that ends inside a step hands the unused time to the next one in its sequence. Without
// that, a sequence would lose up to a step at each part and run late.
TEST_F(Actions, LeftOverTimeCarriesThroughSequences) {
    std::vector<std::string> log;
    // `what` is captured by value because the call runs long after this function has returned;
    // `log` outlives the actions.
    const auto note = [&log](const std::string& what) {
        return eng::call([&log, what] { log.push_back(what); });
    };

    node->runAction(eng::sequence(eng::delay(0.01f), note("after delay")));
    // Zero-length parts of every kind; the calls between them fire in one step, in order.
    node->runAction(eng::sequence(eng::moveBy(0, {5, 0}), note("a"), eng::delay(0), note("b"),
                                  eng::scaleTo(-1, 2),
                                  eng::sequence(note("c"), eng::place({9, 9}), note("d"))));
    steps(1);
    // The two sequences run in the order they were added, so the delayed note comes before the
    // letters.
    EXPECT_EQ(log, (std::vector<std::string>{"after delay", "a", "b", "c", "d"}));
    // The zero-length move runs first and the later place overrides it, so nothing of the 5 is
    // left.
    EXPECT_EQ(node->position(), (Vec2{9, 9}));
    EXPECT_EQ(node->scale(), 2.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // What the delay leaves of the first step moves the node already: 1/60 - 0.01 s of 0.1 s.
    Ref<Node> mover = Node::create();
    scene->addChild(mover);
    mover->runAction(eng::sequence(eng::delay(0.01f), eng::moveBy(0.1f, {60, 0})));
    steps(1);
    // About 0.0067 s of the step is left after the delay, a fifteenth of the move, so x is about
    // 4.
    EXPECT_NEAR(mover->x(), 60 * (kStep - 0.01f) / 0.1f, 1e-3);

    log.clear();
    // One and a half steps: not over after the first step, over in the middle of the second.
    node->runAction(eng::sequence(eng::delay(kStep * 1.5f), note("second step")));
    steps(1);
    EXPECT_TRUE(log.empty());
    steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second step"}));
}

// Moves on one node must each add their own change to the position. If they set it from a
// remembered start, the last one to run would wipe out the others.
TEST_F(Actions, ConcurrentMovesAddUp) {
    node->setPosition(10, 10);
    node->runAction(eng::moveBy(0.5f, {100, 0}));
    node->runAction(eng::moveBy(0.25f, {0, 40}));
    node->runAction(eng::jumpBy(0.5f, {0, -20}, 15, 2));
    // 0.25 s in: the first move is half done (+50), the second complete (+40), and the jump has
    // drifted -10 with its first hop just landed, so its height adds nothing.
    steps(15);
    EXPECT_NEAR(node->x(), 60, 1e-3);
    EXPECT_NEAR(node->y(), 10 + 40 - 10, 1e-3);  // the jump is between hops here
    // Well past the last end: x is 10 + 100 and y is 10 + 40 - 20.
    steps(30);
    EXPECT_NEAR(node->x(), 110, 1e-3);
    EXPECT_NEAR(node->y(), 30, 1e-3);
}

TEST_F(Actions, BlinkEndsVisible) {
    // Starts hidden to show that a blink ends visible, not in the state it found.
    node->setVisible(false);
    node->runAction(eng::blink(0.5f, 3));
    int hiddenSpells = 0;
    // Starts as true although the node is hidden, so that a spell beginning in the very first step
    // is counted.
    bool wasVisible = true;
    for (int i = 0; i < 30; ++i) {
        steps(1);
        // Counts only the change from visible to hidden, so a spell lasting several steps counts
        // once.
        if (wasVisible && !node->isVisible()) ++hiddenSpells;
        wasVisible = node->isVisible();
    }
    EXPECT_EQ(hiddenSpells, 3);
    EXPECT_TRUE(node->isVisible());

    // Cut short while hidden, it still leaves the node visible.
    node->runAction(eng::sequence(eng::delay(0.05f), eng::blink(1, 2)));
    // About 0.083 s, of which 0.033 s falls in the blink, inside its first hidden spell. The
    // ASSERT below guards that timing, as stopping a visible node would prove nothing.
    steps(5);
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());

    // A node freed mid-blink drops the blink safely.
    Node* brief = Node::create();
    scene->addChild(brief);
    brief->runAction(eng::blink(1, 4));
    steps(3);
    // False skips the clean-up, so the blink is not stopped by the removal and has to cope with
    // its node going away. `brief` must not be used from here on.
    brief->removeFromParent(false);
    steps(1);
}

// Rounds that take no time can all run in one step, but a repeat without end must then stop at one
// round a step, or the step would never finish.
TEST_F(Actions, RepeatCounts) {
    int n = 0;
    // Builds a new call action at each use; they all count into the same `n`.
    const auto count = [&n] { return eng::call([&n] { ++n; }); };
    struct Case {
        const char* name;
        std::function<Action*()> make;
        int steps;
        int calls;
    };
    // In the left-over row two steps are about 0.033 s, so rounds of 0.01 s end at 0.01, 0.02 and
    // 0.03: three calls, with the other two still to come. The timed endless row runs 61 steps,
    // one beyond a full second, so that rounding cannot hold back the tenth call.
    const Case cases[] = {
        {"instants repeat within one step", [&] { return eng::repeat(count(), 4); }, 1, 4},
        {"zero times", [&] { return eng::repeat(count(), 0); }, 5, 0},
        {"rounds carry left-over time",
         [&] { return eng::repeat(eng::sequence(eng::delay(0.01f), count()), 5); }, 2, 3},
        {"exactly n rounds", [&] { return eng::repeat(eng::sequence(eng::delay(0.05f), count()), 3); }, 60,
         3},
        {"forever, no time: once a step", [&] { return eng::repeatForever(count()); }, 7, 7},
        {"forever, timed", [&] { return eng::repeatForever(eng::sequence(eng::delay(0.1f), count())); }, 61,
         10},
        {"nested", [&] { return eng::repeat(eng::repeat(count(), 3), 2); }, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        n = 0;
        node->runAction(c.make());
        steps(c.steps);
        EXPECT_EQ(n, c.calls);
        // Ends the endless rows, which would otherwise keep counting into the next case.
        node->stopAllActions();
    }
}

TEST_F(Actions, SpawnLastsAsTheLongest) {
    bool after = false;
    node->runAction(
        eng::sequence(eng::spawn(eng::moveBy(0.1f, {10, 0}), eng::delay(0.3f), eng::fadeOut(0.2f)),
                      eng::call([&after] { after = true; })));
    // 17 steps are about 0.283 s, just short of the 0.3 s delay, though the move and the fade are
    // already done. The test then goes to 19 steps, not relying on the exact edge at 18.
    steps(17);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->x(), 10.0f);
    EXPECT_EQ(node->opacity(), 0);
    steps(2);
    EXPECT_TRUE(after);

    // The longest part's left-over time carries on, whatever the order of the parts.
    Ref<Node> mover = Node::create();
    scene->addChild(mover);
    mover->runAction(
        eng::sequence(eng::spawn(eng::delay(0.01f), eng::delay(0.005f)), eng::moveBy(0.1f, {60, 0})));
    steps(1);
    // The move starts when the 0.01 s delay ends, which puts x at about 4. Left-over time taken
    // from the shorter 0.005 s part would give about 7.
    EXPECT_NEAR(mover->x(), 60 * (kStep - 0.01f) / 0.1f, 1e-3);
}

// An action may be stopped by a call-back that it is itself running. Whatever the way of stopping
// and however deep the nesting, nothing after that call may run, in this step or later.
TEST_F(Actions, StoppedFromInsideFiresNothingMore) {
    struct Case {
        const char* name;
        // Gets the outermost action, since that is the one the node knows and can stop.
        std::function<void(Node*, Action*)> stop;
    };
    const Case cases[] = {
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stop this", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"remove with clean-up", [](Node* n, Action*) { n->removeFromParent(true); }},
    };
    // The same stop, from a call-back nested at different depths.
    const std::function<Action*(Action*)> wraps[] = {
        [](Action* a) { return a; },
        [](Action* a) { return eng::repeat(a, 3); },
        [](Action* a) { return eng::spawn(eng::delay(1), a); },
        [](Action* a) { return eng::sequence(eng::delay(0), eng::repeatForever(a)); },
    };
    for (const Case& c : cases)
        for (std::size_t w = 0; w < std::size(wraps); ++w) {
            SCOPED_TRACE(std::string(c.name) + " in wrap " + std::to_string(w));
            // Holds the node through the case that removes it from the scene during its own
            // action.
            Ref<Node> n = Node::create();
            scene->addChild(n);
            int after = 0;
            // The call-back captures this variable by reference and reads it only when it runs, by
            // which time the finished action has been assigned.
            Action* outer = nullptr;
            Node* raw = n;
            outer = wraps[w](eng::sequence(eng::call([&] { c.stop(raw, outer); }),
                                           eng::call([&after] { ++after; }), eng::moveBy(0, {5, 5})));
            // The number the stop-by-tag case looks for.
            outer->setTag(7);
            n->runAction(outer);
            // More than one step, so that a wrap which repeats would get the chance to fire again.
            steps(3);
            EXPECT_EQ(after, 0);
            // The zero-length move would have run in the same step as the stop, so an unmoved node
            // shows the sequence broke off at once.
            EXPECT_EQ(n->position(), (Vec2{}));
            EXPECT_EQ(n->numberOfRunningActions(), 0u);
            n->removeFromParent();
        }
}

TEST_F(Actions, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    // Reports its own destruction through a flag, which must outlive the node.
    struct Watch : Node {
        explicit Watch(bool* freed) : freed_(freed) {}
        ~Watch() override { *freed_ = true; }
        bool* freed_;
    };
    bool freed = false;
    int after = 0;
    Node* doomed = eng::makeAutoreleased<Watch>(&freed);
    scene->addChild(doomed);  // the scene holds the only reference
    doomed->runAction(
        eng::sequence(eng::moveBy(kStep, {1, 0}), eng::removeSelf(), eng::call([&after] { ++after; })));
    // The move fills the first step and the removal follows. `doomed` may be freed during these
    // steps and is not touched after them.
    steps(3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->childCount(), 1u);  // only the fixture's node
}

TEST_F(Actions, SpeedScalesTimeAndCanChange) {
    eng::Speed* fast = eng::speed(eng::moveBy(1, {60, 0}), 2);
    node->runAction(fast);
    // A quarter second at double speed is half of the one-second move, so x is 30.
    steps(15);
    EXPECT_NEAR(node->x(), 30, 1e-3);
    // Speed 0 holds the action where it is without ending it.
    fast->setSpeed(0);
    steps(10);
    EXPECT_NEAR(node->x(), 30, 1e-3);
    fast->setSpeed(1);
    // Half a second of the move is left, 30 steps at normal speed, plus one for rounding.
    steps(31);
    EXPECT_EQ(node->x(), 60.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // Left-over time comes back in the outer clock: 0.02 s at double speed ends within the first step.
    bool after = false;
    // The inner 0.02 s take 0.01 s outside, so the call falls within the first step of about
    // 0.0167 s.
    node->runAction(eng::sequence(eng::speed(eng::delay(0.02f), 2), eng::call([&after] { after = true; })));
    steps(1);
    EXPECT_TRUE(after);
}

// Puts a probe inside each ease and runs it for four steps, so the probe records the curve at t =
// 0.25, 0.5, 0.75 and 1. For ease-in with rate 2 that is 0.25 * 0.25 = 0.0625 first, then 0.25.
TEST_F(Actions, EasesFollowTheirCurves) {
    using Ease = IntervalAction* (*)(IntervalAction*);
    struct Case {
        const char* name;
        std::function<IntervalAction*(IntervalAction*)> ease;
        float atQuarter;
        float atHalf;
    };
    // Adapts eases that take nothing but the action. Those with a rate or a period, even a
    // defaulted one, do not fit the pointer type and get a lambda of their own.
    const auto plain = [](Ease e) { return [e](IntervalAction* a) { return e(a); }; };
    const Case cases[] = {
        {"in 2", [](IntervalAction* a) { return eng::easeIn(a, 2); }, 0.0625f, 0.25f},
        {"out 2", [](IntervalAction* a) { return eng::easeOut(a, 2); }, 0.5f, 0.70710678f},
        {"in-out 2", [](IntervalAction* a) { return eng::easeInOut(a, 2); }, 0.125f, 0.5f},
        {"in 3", [](IntervalAction* a) { return eng::easeIn(a, 3); }, 0.015625f, 0.125f},
        {"exponential in", plain(eng::easeExponentialIn), 0.0055243f, 0.03125f},
        {"exponential out", plain(eng::easeExponentialOut), 0.8232233f, 0.96875f},
        {"exponential in-out", plain(eng::easeExponentialInOut), 0.015625f, 0.5f},
        {"sine in", plain(eng::easeSineIn), 0.0761205f, 0.2928932f},
        {"sine out", plain(eng::easeSineOut), 0.3826834f, 0.7071068f},
        {"sine in-out", plain(eng::easeSineInOut), 0.1464466f, 0.5f},
        {"back in", plain(eng::easeBackIn), -0.0641366f, -0.0876975f},
        {"back out", plain(eng::easeBackOut), 0.8174097f, 1.0876975f},
        {"back in-out", plain(eng::easeBackInOut), -0.0996818f, 0.5f},
        {"bounce out", plain(eng::easeBounceOut), 0.4726563f, 0.765625f},
        {"bounce in", plain(eng::easeBounceIn), 0.0273438f, 0.234375f},
        {"bounce in-out", plain(eng::easeBounceInOut), 0.1171875f, 0.5f},
        {"elastic in", [](IntervalAction* a) { return eng::easeElasticIn(a); }, -0.0055243f, -0.015625f},
        {"elastic out", [](IntervalAction* a) { return eng::easeElasticOut(a); }, 0.9116117f, 1.015625f},
        {"elastic in-out", [](IntervalAction* a) { return eng::easeElasticInOut(a); }, -0.0078125f, 0.5f},
        {"elastic in, period 0.5", [](IntervalAction* a) { return eng::easeElasticIn(a, 0.5f); }, -0.0055243f,
         0.03125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> seen;
        IntervalAction* eased = c.ease(eng::makeAutoreleased<Probe>(4 * kStep, &seen));
        // Started by hand to see the value at t = 0, which stepping never shows.
        eased->startWithTarget(node);
        eased->update(0);
        ASSERT_EQ(seen.size(), 1u);
        // Exact on purpose: the exponential formula alone gives 2^-10 at t = 0, so the start has
        // to be pinned to 0, as the end is to 1.
        EXPECT_EQ(seen[0], 0.0f);
        seen.clear();
        // Takes back the start by hand, so that the run below begins from the beginning.
        eased->rewind();
        node->runAction(eased);
        steps(4);
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_NEAR(seen[0], c.atQuarter, 1e-5);
        EXPECT_NEAR(seen[1], c.atHalf, 1e-5);
        EXPECT_EQ(seen[3], 1.0f);
    }
}

TEST_F(Actions, EasedSequenceEndsOnTargetAndFiresOnce) {
    int calls = 0;
    // Back-in runs the clock backwards first: the sequence holds there rather than moving back
    // past its start, and the call-back fires once, at the end.
    node->runAction(eng::easeBackIn(eng::sequence(eng::moveBy(0.3f, {100, 0}), eng::rotateTo(0.2f, 90),
                                                  eng::call([&calls] { ++calls; }))));
    // Starts at 0, so only a move to the left of the start could lower it.
    float lowest = 0;
    // 15 steps are half of the 0.5 s total, where the back-in curve is still below zero.
    for (int i = 0; i < 15; ++i) {
        steps(1);
        lowest = std::min(lowest, node->x());
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(node->rotation(), 0.0f);  // still in the move: back-in holds the first part longer
    EXPECT_LT(node->x(), 100.0f);
    // Five steps beyond the end, so a call-back firing a second time would be seen.
    steps(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->x(), 100.0f);
    EXPECT_EQ(node->rotation(), 90.0f);
}

TEST_F(Actions, ShakeMovesOnlyThePicture) {
    node->setContentSize({40, 20});
    node->setPosition(100, 200);
    // Taken before the shake as the reference: a shake may change where the node is drawn, but not
    // its position or box.
    const eng::Rect box = node->boundingBox();
    node->runAction(eng::shake(0.2f, 5));
    float widest = 0;
    // The shake lasts 12 steps, so all of these 11 fall inside it.
    for (int i = 0; i < 11; ++i) {
        steps(1);
        widest = std::max({widest, std::abs(node->drawOffset().x), std::abs(node->drawOffset().y)});
        EXPECT_EQ(node->position(), (Vec2{100, 200}));
        EXPECT_EQ(node->boundingBox(), box);
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 5.0f);
    steps(2);
    EXPECT_EQ(node->drawOffset(), (Vec2{}));

    // Stopped long before its end, the shake must still take its offset back, or the picture would
    // stay displaced.
    node->runAction(eng::shake(1, 5));
    steps(3);
    node->stopAllActions();
    EXPECT_EQ(node->drawOffset(), (Vec2{}));
}

// Every step each corner of the picture takes an offset of its own within the range; the sprite
// and its box stay put, and the offsets are gone once the time is up.
TEST_F(Actions, ShakeCornersWarpsThePictureWithinRangeUntilItEnds) {
    Ref<eng::Sprite> sprite = eng::Sprite::create();
    sprite->setContentSize({40, 20});
    sprite->setPosition(100, 200);
    scene->addChild(sprite);
    const eng::Rect box = sprite->boundingBox();
    sprite->runAction(eng::shakeCorners(0.2f, 15));
    node->runAction(eng::shakeCorners(0.2f, 15));  // no sprite: it only takes its time
    // All zero, so the first step must already bring an offset to differ from it.
    eng::Sprite::CornerOffsets last{};
    float widest = 0;
    for (int i = 0; i < 11; ++i) {
        steps(1);
        const eng::Sprite::CornerOffsets offsets = sprite->cornerOffsets();
        EXPECT_NE(offsets, last) << "step " << i;  // fresh every step
        for (std::size_t a = 0; a < 4; ++a) {
            widest = std::max({widest, std::abs(offsets[a].x), std::abs(offsets[a].y)});
            // Compares each pair of corners once; equal offsets would shift the picture instead of
            // warping it.
            for (std::size_t b = a + 1; b < 4; ++b) EXPECT_NE(offsets[a], offsets[b]);  // each its own
        }
        EXPECT_EQ(sprite->position(), (Vec2{100, 200}));
        EXPECT_EQ(sprite->boundingBox(), box);
        last = offsets;
    }
    // The widest of 88 values (11 steps, four corners, two axes) should pass half the range; a
    // shake too weak for its setting would fail here.
    EXPECT_GT(widest, 7.5f);
    EXPECT_LE(widest, 15.0f);
    // The twelfth step completes the 0.2 s, and the offsets must go in that same step.
    steps(1);
    EXPECT_FALSE(sprite->hasCornerOffsets());
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Stopped either way, the shake clears the offsets and draws no more; the corner stop leaves the
// sprite's other actions running.
TEST_F(Actions, ShakeCornersStoppedClearsTheOffsets) {
    struct Case {
        const char* name;
        std::function<void(eng::Sprite*)> stop;
        std::size_t actionsLeft;  // the move beside the shake
    };
    const Case cases[] = {
        {"all actions stopped", [](eng::Sprite* s) { s->stopAllActions(); }, 0},
        {"the corner stop", [](eng::Sprite* s) { s->runAction(eng::stopCornerShake()); }, 1},
    };
    for (const Case& c : cases) {
        Ref<eng::Sprite> sprite = eng::Sprite::create();
        scene->addChild(sprite);
        // Both actions last a second, far more than the seven steps run here, so neither ends by
        // itself.
        sprite->runAction(eng::shakeCorners(1, 15));
        sprite->runAction(eng::moveBy(1, {60, 0}));
        steps(3);
        ASSERT_TRUE(sprite->hasCornerOffsets()) << c.name;
        c.stop(sprite);
        // The corner stop is itself an action and needs a step to take effect. It has ended by the
        // count below, which leaves only the move.
        steps(1);
        EXPECT_FALSE(sprite->hasCornerOffsets()) << c.name;
        EXPECT_EQ(sprite->numberOfRunningActions(), c.actionsLeft) << c.name;
        // A shake that was only cleared and not ended would put offsets back in these steps.
        steps(3);
        EXPECT_FALSE(sprite->hasCornerOffsets()) << c.name;
    }
}

// The offsets come from the one shared generator: a seed replays them, another seed does not.
TEST_F(Actions, ShakeCornersReplaysForASeed) {
    Ref<eng::Sprite> sprite = eng::Sprite::create();
    scene->addChild(sprite);
    auto shaken = [&](std::uint64_t seed) {
        // Seeded right before the run, so that both runs with one seed draw from the same point of
        // the sequence.
        eng::Random::shared().seed(seed);
        sprite->runAction(eng::shakeCorners(1, 15));
        std::vector<eng::Sprite::CornerOffsets> seen;
        for (int i = 0; i < 5; ++i) {
            steps(1);
            seen.push_back(sprite->cornerOffsets());
        }
        // Ends the one-second shake after five steps; left running, it would draw numbers
        // alongside the next one and spoil the replay.
        sprite->stopAllActions();
        return seen;
    };
    const auto first = shaken(7);
    EXPECT_EQ(shaken(7), first);
    EXPECT_NE(shaken(8), first);
}

TEST_F(Actions, CloneAndRunAgainStartAfresh) {
    int calls = 0;
    // Held by a Ref because it is run again below, after the node has let go of it.
    Ref<Action> hop = eng::sequence(eng::moveBy(0.1f, {10, 0}), eng::call([&calls] { ++calls; }));
    Ref<Node> other = Node::create();
    scene->addChild(other);
    other->setPosition(50, 0);
    node->runAction(hop);
    // Cloned after the original was handed to a node; the copy keeps its own progress and target
    // and moves from 50 to 60.
    other->runAction(hop->clone());
    steps(10);
    EXPECT_EQ(node->x(), 10.0f);
    EXPECT_EQ(other->x(), 60.0f);
    // The clone's call-back captured the same counter, so both runs count into it.
    EXPECT_EQ(calls, 2);

    node->runAction(hop);  // ended: running it again starts it from the node's new place
    steps(10);
    EXPECT_EQ(node->x(), 20.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(Actions, CallWithNodeGetsItsTarget) {
    Node* seen = nullptr;
    // The call must receive the node the sequence runs on. The two toggles go from hidden to
    // visible and back, so the node ends hidden; all four parts take no time and fit in one step.
    node->runAction(eng::sequence(eng::hide(), eng::callWithNode([&seen](Node* n) { seen = n; }),
                                  eng::toggleVisibility(), eng::toggleVisibility()));
    steps(1);
    EXPECT_EQ(seen, node.get());
    EXPECT_FALSE(node->isVisible());
    node->runAction(eng::show());
    steps(1);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
