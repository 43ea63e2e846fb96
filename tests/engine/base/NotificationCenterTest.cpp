/*
 * Checks how posting behaves when handlers change the set of observers or drop objects while the
 * post is still running. Every test has its own center and reference-counted targets, posts by
 * name, then compares the recorded calls, the destructor count or the number of observers left.
 * The handlers capture the test's locals by reference, so a post must happen while those are
 * alive.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds one to an int owned by the test when destroyed, so that int must outlive the object; with
// null nothing is counted.
struct Watched : eng::Object {
    explicit Watched(int* deaths = nullptr) : deaths_(deaths) {}
    ~Watched() override {
        if (deaths_) ++*deaths_;
    }
    bool init() { return true; }
    int* deaths_;
};

eng::Ref<Watched> makeTarget(int* deaths = nullptr) {
    // The new object already counts one reference and the Ref adds another. Without the release
    // below, dropping the Ref would never run the destructor.
    eng::Ref<Watched> target = new Watched(deaths);
    target->release();  // the Ref holds the only reference
    return target;
}

TEST(NotificationCenter, CallsObserversInOrderOfAddingAndKeepsOnePerTargetAndName) {
    eng::NotificationCenter center;
    auto a = makeTarget(), b = makeTarget();
    std::vector<std::string> calls;
    center.addObserver(a, "tick", [&](eng::Object*) { calls.emplace_back("a-old"); });
    center.addObserver(b, "tick", [&](eng::Object*) { calls.emplace_back("b"); });
    // Same target and name as the first observer, so this handler takes over its place: the post
    // gives a, b and not b, a.
    center.addObserver(a, "tick", [&](eng::Object*) { calls.emplace_back("a"); });
    center.addObserver(a, "other", [&](eng::Object*) { calls.emplace_back("other"); });
    center.post("tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(center.observerCount(), 3u);
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalled) {
    eng::NotificationCenter center;
    auto a = makeTarget(), b = makeTarget(), c = makeTarget();
    std::vector<std::string> calls;
    center.addObserver(a, "tick", [&](eng::Object*) {
        calls.emplace_back("a");
        center.removeObserver(a, "tick");  // itself
        center.removeAllObservers(c);      // a later one
        // Added under the name being posted, yet the running post must not reach it. The second
        // post does, after b.
        center.addObserver(c, "tick", [&](eng::Object*) { calls.emplace_back("c-new"); });
    });
    center.addObserver(b, "tick", [&](eng::Object*) { calls.emplace_back("b"); });
    center.addObserver(c, "tick", [&](eng::Object*) { calls.emplace_back("c"); });
    center.post("tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    center.post("tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c-new"}));
}

TEST(NotificationCenter, TargetDestroyedDuringPostIsSkippedAndItsObserversVanish) {
    eng::NotificationCenter center;
    int deaths = 0;
    auto first = makeTarget(&deaths);
    auto doomed = makeTarget(&deaths);
    int doomedCalls = 0;
    // Destroys the second target inside the post, before its turn comes.
    center.addObserver(first, "tick", [&](eng::Object*) { doomed.reset(); });
    center.addObserver(doomed, "tick", [&](eng::Object*) { ++doomedCalls; });
    center.addObserver(doomed, "other", [&](eng::Object*) { ++doomedCalls; });
    center.post("tick");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(doomedCalls, 0);
    // What is left is the observer of first; doomed took both of its own along, also the one under
    // the other name.
    EXPECT_EQ(center.observerCount(), 1u);
    center.post("other");
    EXPECT_EQ(doomedCalls, 0);
}

TEST(NotificationCenter, RetainsTargetAndPayloadWhileTheHandlerRuns) {
    eng::NotificationCenter center;
    int deaths = 0;
    auto target = makeTarget(&deaths);
    auto payload = makeTarget(&deaths);
    // Stays -1 if the handler never runs, which a count of zero deaths could not show.
    int deathsSeenInside = -1;
    eng::Object* received = nullptr;
    center.addObserver(target, "tick", [&](eng::Object* p) {
        received = p;
        target.reset();  // the last outside references go
        payload.reset();
        deathsSeenInside = deaths;
    });
    eng::Object* sent = payload.get();
    center.post("tick", sent);
    EXPECT_EQ(received, sent);
    EXPECT_EQ(deathsSeenInside, 0);
    EXPECT_EQ(deaths, 2);  // both freed once the post let go
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace
