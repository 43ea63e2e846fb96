// The pacing half of ProjUtil: when a full-screen ad and the fake intro before a stage are due.
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "host/AdSettings.h"
#include "host/ProjUtil.h"

namespace {

constexpr const char* kLastShowTime = "FULL_AD_LAST_SHOW_TIME";    // double, s since the epoch
constexpr const char* kShowInterval = "FULL_AD_DISPLAY_INTERVAL";  // double, s
constexpr const char* kFakeCount = "FAKE_AD_SHOW_COUNT";
constexpr const char* kFakeTarget = "FAKE_AD_SHOW_COUNT_TARGET";

// The first interval of a process is always the "first" one, whatever an earlier run stored.
bool gFullAdSetThisRun = false;

eng::KeyValueStore& store() {
    return eng::KeyValueStore::shared();
}

}  // namespace

bool ProjUtil::checkFullAdShow() {
    const double last = std::trunc(store().getDouble(kLastShowTime));
    const double since = eng::Clock::current().now() - last;
    if (since < store().getDouble(kShowInterval)) return false;
    setNextFullAdShow();
    return true;
}

void ProjUtil::setNextFullAdShow() {
    const double first = jiffy::adSettingNumber("FULL_AD_FREQUENCY_FIRST");
    const double next = jiffy::adSettingNumber("FULL_AD_FREQUENCY_NEXT");
    const bool hadInterval = store().getDouble(kShowInterval) != 0;
    const double interval = gFullAdSetThisRun && hadInterval ? next : first;
    gFullAdSetThisRun = true;
    store().setDouble(kShowInterval, interval);
    store().setDouble(kLastShowTime, eng::Clock::current().now());
    store().flush();
}

bool ProjUtil::checkFakeAdShow() {
    const int count = store().getInt(kFakeCount) + 1;
    store().setInt(kFakeCount, count);
    store().flush();
    const int first = jiffy::adSettingInteger("FREQUENCY_FIRST");
    if (first <= 0) return false;
    const int target = store().getInt(kFakeTarget, first);
    store().setInt(kFakeTarget, target);
    store().flush();
    if (target > 0) return count >= target;
    return setNextFakeAdShow();
}

bool ProjUtil::setNextFakeAdShow() {
    const int count = store().getInt(kFakeCount);
    const int next = jiffy::adSettingInteger("FREQUENCY_NEXT");
    store().setInt(kFakeTarget, next != 0 ? count + next : 0);
    store().flush();
    return next != 0;
}
