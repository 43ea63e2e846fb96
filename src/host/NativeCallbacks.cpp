/*
 * Receives the host's events and turns them into game state and notifications. Ad events go to the
 * network's registered adapter, if there is one, and clicks are announced as "CLICK_AD". Alert and
 * login answers are posted for their observers, the exit answer goes to ProjUtil, and a fake-intro
 * tap goes through the play host hook. The functions keep no state of their own here.
 */
#include "host/NativeCallbacks.h"

#include <string>

#include "core/BoxedNumber.h"
#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "host/AdAdapters.h"
#include "host/AlertResult.h"
#include "host/PlayHostSeam.h"
#include "host/ProjUtil.h"

namespace jiffy::native {

namespace {

void post(const std::string& name, eng::Object* payload) {
    eng::NotificationCenter::shared().post(name, payload);
}

// Every ad click carries 1, which the play host answers with an ordinary pause overlay.
void postAdClick() {
    post("CLICK_AD", BoxedNumber<int>::numberWithValue(1));
}

void setReceived(BannerAdapter* adapter) {
    // registered() is null until an adapter has run initAD, so an event may come with no adapter
    // to mark.
    if (adapter) adapter->setAdReceived();
}

void countClickAs(BannerAdapter* adapter, SAVE_KEY key) {
    if (adapter) DataManager::setIntegerForKey(key, adapter->addClick());
}

// The older networks stored one more than the count; their stored numbers mean that, so keep it.
void countClickPlusOne(BannerAdapter* adapter, const char* storeKey) {
    if (!adapter) return;
    auto& store = eng::KeyValueStore::shared();
    // addClick() gives the new count, so the first click of a fresh adapter stores 2. The count
    // starts at 0 with each adapter object and overwrites what was stored earlier.
    store.setInt(storeKey, adapter->addClick() + 1);
    store.flush();
}

// Shared by the networks that send one flag: zero marks the ad as received, any other value,
// negative ones included, is a click.
void clickFlagEvent(int flag, BannerAdapter* adapter, const char* storeKey) {
    if (flag == 0) {
        setReceived(adapter);
        return;
    }
    // The count is stored before "CLICK_AD" goes out; inMobiEvent and mMediaEvent post first and
    // count afterwards.
    countClickPlusOne(adapter, storeKey);
    postAdClick();
}

}  // namespace

void alertClicked(std::string_view tag, int buttonIndex) {
    const std::string name(tag);
    // The tag serves twice: it names the notification and is carried in the result, so an observer
    // can compare it.
    post(name, AlertResult::create(name, buttonIndex));
}

void exitResponse(int answer) {
    if (answer == kExitLeave)
        ProjUtil::onConfirmExit();
    else if (answer == kExitStay)
        ProjUtil::onCancelExit();
}

void adMobEvent(int event) {
    if (event == 0) setReceived(AdAdMobAdapter::registered());
    // AdMob clicks are only announced; no count is kept for them.
    if (event == 1 || event == 2) {
        eng::logLine(eng::LogLevel::Debug, "AdMgr", "***** AdMobAdapter(C) Click AD");
        postAdClick();
    }
}

void inMobiEvent(int event) {
    if (event == 0 || event == 1) {
        // The click is posted outside the adapter check, so it goes out even with no adapter
        // registered.
        postAdClick();
        countClickAs(AdInMobiAdapter::registered(), SAVE_KEY_INMOBI_CLICKS);
    }
    if (event == 4) setReceived(AdInMobiAdapter::registered());
}

void mMediaEvent(int event) {
    if (event == 0) setReceived(AdMMediaAdapter::registered());
    if (event == 4) {
        postAdClick();
        countClickAs(AdMMediaAdapter::registered(), SAVE_KEY_MMEDIA_CLICKS);
    }
}

void moPubEvent(int flag) {
    clickFlagEvent(flag, AdMoPubAdapter::registered(), "CLICK_COUNT_MOPUB");
}
void mobclixEvent(int flag) {
    clickFlagEvent(flag, AdMobclixAdapter::registered(), "CLICK_COUNT_MOBCLIX");
}
void smaatoEvent(int flag) {
    clickFlagEvent(flag, AdSmaatoAdapter::registered(), "CLICK_COUNT_SMAATO");
}
void tapitEvent(int flag) {
    clickFlagEvent(flag, AdTapitAdapter::registered(), "CLICK_COUNT_TAPIT");
}

void fakeIntroClicked() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    // front() on an empty list is undefined, so a scene without children must leave here.
    if (!scene || scene->children().empty()) return;
    enterStageOf(scene->children().front());
}

void qihooLoginResult(int loggedIn) {
    // The flag is set before the post, so an observer that calls getIsQihooLogin() sees the new
    // state. The payload is reduced to 0 or 1, so a 7 from the host is posted as 1.
    ProjUtil::setIsQihooLogin(loggedIn != 0);
    post("QihooLogin", BoxedNumber<int>::numberWithValue(loggedIn != 0 ? 1 : 0));
}

}  // namespace jiffy::native
