/*
 * Checks the engine's timers, actions, touch dispatch, scene changes and node geometry without a
 * window or a real clock. Most tests share one path: the fixture resets the shared Director and
 * runs an empty scene, the test attaches small nodes that record what they are told, and the
 * Director is then stepped by hand. Expectations are therefore counts of steps and logs of calls,
 * at sixty steps a second. The geometry test uses no Director and empties the autorelease pool
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace {

using eng::Director;

// A fresh running scene for each test, stepped by hand.
class Core : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Director is one object for the whole process, so scenes and timers left from an
        // earlier test must go before the new scene is handed over.
        Director::shared().reset();
        scene = eng::Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().reset(); }
    // Steps with a renderer that draws nothing, so time moves by the step count alone and not by
    // how fast the machine is.
    void steps(int n) {
        eng::NullRenderer none;
        for (int i = 0; i < n; ++i) Director::shared().step(none);
    }
    // Holding a reference here keeps the first scene readable even after another has replaced it.
    eng::Ref<eng::Scene> scene;
};

struct Recorder : eng::Node {
    static Recorder* create() { return eng::makeAutoreleased<Recorder>(); }
    void onEnter() override {
        ++entered;
        Node::onEnter();
    }
    void tick(float dt) { calls.push_back(dt); }
    int entered = 0;
    std::vector<float> calls;
};

TEST_F(Core, ChildEntersOnceAndTimersWaitUntilEntered) {
    // The Ref matters: a step empties the autorelease pool, and nothing else owns the node until
    // it is added to the scene.
    eng::Ref<Recorder> node = Recorder::create();
    node->schedule(&Recorder::tick, 0);
    steps(3);
    EXPECT_TRUE(node->calls.empty());
    scene->addChild(node);
    EXPECT_EQ(node->entered, 1);
    steps(2);
    // Interval 0 fires once a step, and the three steps before entering are not made up for
    // afterwards.
    EXPECT_EQ(node->calls.size(), 2u);
}

TEST_F(Core, TimerRules) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int steps;
        int firings;
    };
    // Half a second is 30 steps, so the endless 0.5 s timer fires at steps 30 and 60: twice in 60.
    const Case cases[] = {
        {0, 0, 0, 5, 1},   // one-shot with no delay: the next step
        {0, 2, 0, 10, 3},  // repeat n is n + 1 firings
        {0.5f, eng::kRepeatForever, 0, 60, 2},
        {0, 0, 0.1f, 5, 0},  // 0.1 s is six steps
        {0, 0, 0.1f, 6, 1},
    };
    for (const Case& c : cases) {
        eng::Ref<Recorder> node = Recorder::create();
        scene->addChild(node);
        node->schedule(&Recorder::tick, c.interval, c.repeat, c.delay);
        steps(c.steps);
        EXPECT_EQ(int(node->calls.size()), c.firings) << c.interval << " " << c.repeat << " " << c.delay;
        node->removeFromParent();
    }
}

TEST_F(Core, RescheduleKeepsElapsedAndPauseHoldsTime) {
    eng::Ref<Recorder> node = Recorder::create();
    scene->addChild(node);
    node->schedule(&Recorder::tick, 0.5f);
    steps(20);
    node->schedule(&Recorder::tick, 0.5f);  // no second timer, elapsed kept
    node->pauseSchedulerAndActions();
    steps(100);
    node->resumeSchedulerAndActions();
    // 20 steps before the pause and 10 after it make 30, or 0.5 s. Had the second schedule started
    // from zero, only 10 would have counted and nothing would have fired.
    steps(10);
    ASSERT_EQ(node->calls.size(), 1u);
    EXPECT_NEAR(node->calls[0], 0.5f, 1e-4);  // paused time does not count
}

TEST_F(Core, TimerMayCancelItselfAndNodeLivesThroughItsCallback) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    int calls = 0;
    // The scene holds the lasting reference to the node, and the callback drops it halfway. The
    // captured pointer is also read after unschedule, so both the node and this closure must
    // survive until the callback returns.
    node->schedule("once", [&calls, node](float) {
        ++calls;
        node->removeFromParent();
        node->unschedule("once");
        node->setTag(7);  // still alive here
    });
    steps(3);
    EXPECT_EQ(calls, 1);
}

// Records the progress values an action is given. The vector belongs to the test and is shared
// with clones, so it must outlive them all.
struct Probe : eng::IntervalAction {
    explicit Probe(float d, std::vector<float>* seen) : IntervalAction(d), seen_(seen) {}
    void update(float t) override { seen_->push_back(t); }
    Action* clone() const override { return eng::makeAutoreleased<Probe>(duration(), seen_); }
    std::vector<float>* seen_;
};

TEST_F(Core, ActionStartsNextStepAndEndsExactlyOnOne) {
    std::vector<float> seen;
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    auto* probe = new Probe(0.1f, &seen);
    probe->autorelease();
    node->runAction(probe);
    EXPECT_TRUE(seen.empty());
    // 0.1 s is six steps: one update in each, the last at 1, and the action is gone by the end of
    // that same step.
    steps(6);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A layer that logs touch calls as name:event, with the number of touches for the set handlers.
// Use create, since the handlers write through log_ without a null check.
struct Target : eng::Layer {
    static Target* create(std::string name, std::vector<std::string>* log) {
        auto* t = eng::makeAutoreleased<Target>();
        t->name_ = std::move(name);
        t->log_ = log;
        return t;
    }
    bool touchBegan(eng::Touch*) override {
        log_->push_back(name_ + ":claim");
        return claims;
    }
    void touchEnded(eng::Touch*) override { log_->push_back(name_ + ":end"); }
    void touchesBegan(const eng::TouchSet& t) override {
        log_->push_back(name_ + ":began" + std::to_string(t.size()));
        // Runs in the middle of dispatch, which lets a test change the set of handlers while an
        // event is being delivered.
        if (onBegan) onBegan();
    }
    void touchesEnded(const eng::TouchSet& t) override {
        log_->push_back(name_ + ":ended" + std::to_string(t.size()));
    }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
    bool claims = true;
    std::function<void()> onBegan;
};

TEST_F(Core, SwallowedTouchGoesNowhereElseAndLateHandlersWait) {
    std::vector<std::string> log;
    Target* swallower = Target::create("s", &log);
    swallower->setTouchMode(eng::TouchMode::OneByOne);
    swallower->setTouchPriority(-1);
    Target* standard = Target::create("a", &log);
    Target* late = Target::create("late", &log);
    scene->addChild(swallower);
    scene->addChild(standard);
    scene->addChild(late);
    swallower->setTouchEnabled(true);
    standard->setTouchEnabled(true);
    standard->onBegan = [late] { late->setTouchEnabled(true); };

    auto& input = Director::shared().input();
    input.touchDown(1, {10, 10});
    input.touchDown(2, {20, 20});
    swallower->claims = true;
    steps(1);
    // Finger 1 is claimed and swallowed; finger 2 is claimed too (claims is per call), so nothing
    // reaches the standard handlers.
    EXPECT_EQ(log, (std::vector<std::string>{"s:claim", "s:claim"}));
    log.clear();
    swallower->claims = false;
    // The swallower is still asked first, but declines, so finger 3 goes on to the standard
    // handlers as a set of one.
    input.touchDown(3, {30, 30});
    steps(1);
    // "late" was switched on during this event and does not get it.
    EXPECT_EQ(log, (std::vector<std::string>{"s:claim", "a:began1"}));
    log.clear();
    input.touchUp(1);
    input.touchUp(3);
    steps(1);
    // Finger 1 ends only at the layer that claimed it, so the standard sets hold just finger 3.
    // The late layer gets that end without having seen the touch begin.
    EXPECT_EQ(log, (std::vector<std::string>{"s:end", "a:ended1", "late:ended1"}));
}

TEST_F(Core, LayerLeavingTheSceneDropsItsHandlers) {
    std::vector<std::string> log;
    Target* standard = Target::create("a", &log);
    scene->addChild(standard);
    standard->setTouchEnabled(true);
    // Touch is never switched off here, so leaving the scene must be enough to stop delivery.
    standard->removeFromParent();
    Director::shared().input().touchDown(1, {1, 1});
    steps(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Core, SceneChangeWaitsForTheStepAndLastRequestWins) {
    eng::Ref<eng::Scene> a = eng::Scene::create(), b = eng::Scene::create();
    Director::shared().replaceScene(a);
    Director::shared().replaceScene(b);
    EXPECT_EQ(Director::shared().runningScene(), scene.get());
    steps(1);
    EXPECT_EQ(Director::shared().runningScene(), b.get());
    EXPECT_FALSE(scene->isRunning());
}

TEST_F(Core, CatchUpIsAtMostFourSteps) {
    const auto before = Director::shared().steps();
    // One second is worth 60 steps, but only four run.
    Director::shared().advance(1.0, nullptr);
    EXPECT_EQ(Director::shared().steps() - before, 4u);
    // Half a step runs nothing, which shows that the other 56 were dropped and not saved for the
    // next call.
    Director::shared().advance(Director::kStep * 0.5, nullptr);
    EXPECT_EQ(Director::shared().steps() - before, 4u);
}

TEST(Geometry, BoundingBoxOfRotatedScaledNodeIsAxisAlignedAndPositive) {
    eng::Ref<eng::Node> node = eng::Node::create();
    node->setContentSize({20, 10});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setRotation(90);
    node->setScaleX(-1);
    const eng::Rect box = node->boundingBox();
    // The 20 x 10 node turned by 90 degrees covers 10 x 20 around its anchor at (100, 100). The
    // negative scale must not make the width or height negative.
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
    EXPECT_NEAR(box.midX(), 100, 1e-4);
    EXPECT_TRUE(box.containsPoint({box.maxX(), box.maxY()}));
    // Clockwise: the local +x axis points down the screen after 90 degrees.
    const eng::Vec2 right = node->convertToWorldSpace({20, 5});
    // The point lies 10 to the right of the anchor; the mirror makes that -10, and the turn then
    // sends it up instead of down: 100 + 10 = 110.
    EXPECT_NEAR(right.y, 110, 1e-3);
    // No director step runs here to empty the pool; empty it so the node does not outlive the test.
    node.reset();
    eng::AutoreleasePool::drain();
}

}  // namespace
