/*
 * Checks object lifetimes and random draws. Counted objects bump a shared counter as they are
 * destroyed, so draining the pool or releasing a holder shows at once as a number.
 */
#include <gtest/gtest.h>

#include "engine/base/Boxed.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"

namespace {

struct Counted : eng::Object {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    // Writes through the test's own int, which must outlive the object.
    ~Counted() override { ++*deaths_; }
    bool init() { return true; }
    int* deaths_;
};

TEST(Object, AutoreleasedObjectDiesAtDrainUnlessHeld) {
    int deaths = 0;
    eng::Ref<Counted> kept = eng::makeAutoreleased<Counted>(&deaths);
    // Nothing holds this second object, so the drain destroys it alone and the count is 1.
    eng::makeAutoreleased<Counted>(&deaths);
    eng::AutoreleasePool::drain();
    EXPECT_EQ(deaths, 1);
    kept.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(Object, ArrayRetainsItsItems) {
    int deaths = 0;
    eng::Ref<eng::Array> array = eng::Array::create();
    array->add(eng::makeAutoreleased<Counted>(&deaths));
    eng::AutoreleasePool::drain();
    EXPECT_EQ(deaths, 0);
    array->clear();
    EXPECT_EQ(deaths, 1);
}

TEST(Random, SameSeedSameDrawsAndAllNonNegative) {
    auto& random = eng::Random::shared();
    random.seed(42);
    const int a = random.next(), b = random.next();
    // Reseeding restarts the shared sequence, so the next two draws must repeat a, then b.
    random.seed(42);
    EXPECT_EQ(random.next(), a);
    EXPECT_EQ(random.next(), b);
    for (int i = 0; i < 1000; ++i) {
        const double f = random.fraction();
        EXPECT_GE(f, 0.0);
        EXPECT_LT(f, 1.0);
    }
}

}  // namespace
