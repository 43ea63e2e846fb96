/*
 * Checks when ads fall due, how ad settings are read and how clicks reported by the networks are
 * counted. Tests cache a settings text or set up adapters, call ProjUtil or a native callback,
 * then look at what reached the store, the fake host or the CLICK_AD observer. The fixture
 * collects those notifications in clicks, and time passes through clock.advance.
 */
#include "HostTestSupport.h"
#include "core/BoxedNumber.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "host/AdAdapters.h"
#include "host/AdSettings.h"
#include "host/NativeCallbacks.h"
#include "host/PlayHostSeam.h"
#include "host/ProjUtil.h"

namespace {

using hosttest::HostTest;
namespace native = jiffy::native;

struct Observer : eng::Object {
    bool init() { return true; }
};

class AdTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        // The shown-this-run state lives outside the store, so a fresh store alone would leave it
        // set from an earlier test.
        jiffy::forgetFullAdShownThisRun();
        observer = eng::makeAutoreleased<Observer>();
        eng::NotificationCenter::shared().addObserver(observer, "CLICK_AD", [this](eng::Object* payload) {
            // -1 marks a payload that is not a boxed int, so comparing clicks with {1} checks the
            // payload's type as well.
            auto* value = dynamic_cast<BoxedNumber<int>*>(payload);
            clicks.push_back(value ? value->getValue() : -1);
        });
    }
    void TearDown() override {
        // The handler captures this, and gtest destroys the fixture after each test, so it must be
        // gone by then.
        eng::NotificationCenter::shared().removeAllObservers(observer);
        HostTest::TearDown();
    }
    int stored(const std::string& key) { return store().getInt(key, -100); }

    eng::Ref<Observer> observer;
    std::vector<int> clicks;
};

// A check that returns true also stores the time and the next interval. At 30 seconds the first
// interval of 60 still runs; at 61 it is over, and from then on 300 applies.
TEST_F(AdTest, AFullScreenAdIsDueFirstAtOnceThenAfterEachInterval) {
    cacheSettings({{"FULL_AD_FREQUENCY_FIRST", "60"}, {"FULL_AD_FREQUENCY_NEXT", "300"}});
    EXPECT_TRUE(ProjUtil::checkFullAdShow());
    EXPECT_EQ(store().getDouble("FULL_AD_DISPLAY_INTERVAL"), 60);
    clock.advance(30);
    EXPECT_FALSE(ProjUtil::checkFullAdShow());
    clock.advance(31);
    EXPECT_TRUE(ProjUtil::checkFullAdShow());
    EXPECT_EQ(store().getDouble("FULL_AD_DISPLAY_INTERVAL"), 300);
    EXPECT_EQ(store().getDouble("FULL_AD_LAST_SHOW_TIME"), clock.now());

    // A new process starts again with the first interval, whatever was stored.
    jiffy::forgetFullAdShownThisRun();
    ProjUtil::setNextFullAdShow();
    EXPECT_EQ(store().getDouble("FULL_AD_DISPLAY_INTERVAL"), 60);
}

TEST_F(AdTest, TheFakeIntroIsDueByStageEntries) {
    cacheSettings({{"FREQUENCY_FIRST", "3"}, {"FREQUENCY_NEXT", "5"}});
    // A braced list is evaluated left to right, so due[0] is the first entry.
    const bool due[] = {ProjUtil::checkFakeAdShow(), ProjUtil::checkFakeAdShow(),
                        ProjUtil::checkFakeAdShow()};
    EXPECT_FALSE(due[0]);
    EXPECT_FALSE(due[1]);
    EXPECT_TRUE(due[2]);
    EXPECT_TRUE(ProjUtil::setNextFakeAdShow());
    // The target is a running count: 3 entries so far plus the next interval of 5 gives 8.
    EXPECT_EQ(stored("FAKE_AD_SHOW_COUNT_TARGET"), 8);

    // Without a next interval the target becomes 0, after which every entry is judged afresh.
    cacheSettings({{"FREQUENCY_FIRST", "3"}});
    EXPECT_FALSE(ProjUtil::setNextFakeAdShow());
    EXPECT_EQ(stored("FAKE_AD_SHOW_COUNT_TARGET"), 0);
    EXPECT_FALSE(ProjUtil::checkFakeAdShow());
}

TEST_F(AdTest, WithoutAFirstFrequencyTheFakeIntroIsNeverDueButEntriesCount) {
    for (const char* first : {"0", "-2", "soon"}) {
        cacheSettings({{"FREQUENCY_FIRST", first}, {"FREQUENCY_NEXT", "5"}});
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(ProjUtil::checkFakeAdShow()) << first;
    }
    // Three rounds of four calls; changing the settings does not reset the count.
    EXPECT_EQ(stored("FAKE_AD_SHOW_COUNT"), 12);
    EXPECT_EQ(stored("FAKE_AD_SHOW_COUNT_TARGET"), -100);  // never stored
}

TEST_F(AdTest, SettingsAreReadByTheirLeadingNumber) {
    // Leading space is skipped and reading stops at the first character that is no part of the
    // number; with no number in front the result is 0. The integer form drops the fraction, 12.5
    // to 12.
    cacheSettings({{"A", " 12.5s"}, {"B", "x1"}, {"C", "7 per day"}});
    EXPECT_EQ(jiffy::adSettingNumber("A"), 12.5);
    EXPECT_EQ(jiffy::adSettingNumber("B"), 0);
    EXPECT_EQ(jiffy::adSettingNumber("MISSING"), 0);
    EXPECT_EQ(jiffy::adSettingInteger("A"), 12);
    EXPECT_EQ(jiffy::adSettingInteger("C"), 7);
    cacheSettings({{"AD_WEIGHT", "7"}, {"AD_WEIGHT_CN", "9"}});
    EXPECT_EQ(weightWithKey("AD_WEIGHT"), 7);
    EXPECT_EQ(weightWithKey("NO_SUCH_WEIGHT"), 0);
}

TEST_F(AdTest, ClicksWithoutAnAdapterPostOnlyTheNotification) {
    struct Case {
        void (*callback)(int);
        int event;
        bool click;
    };
    // The same code means different things by network: 4 is a click for mMediaEvent but not for
    // adMobEvent or inMobiEvent.
    const Case cases[] = {
        {native::adMobEvent, 0, false},  {native::adMobEvent, 1, true},    {native::adMobEvent, 2, true},
        {native::adMobEvent, 4, false},  {native::inMobiEvent, 0, true},   {native::inMobiEvent, 1, true},
        {native::inMobiEvent, 4, false}, {native::inMobiEvent, 2, false},  {native::mMediaEvent, 0, false},
        {native::mMediaEvent, 4, true},  {native::mMediaEvent, 1, false},  {native::moPubEvent, 0, false},
        {native::moPubEvent, 1, true},   {native::mobclixEvent, -1, true}, {native::smaatoEvent, 3, true},
        {native::tapitEvent, 1, true},   {native::tapitEvent, 0, false},
    };
    for (const Case& c : cases) {
        clicks.clear();
        c.callback(c.event);
        EXPECT_EQ(clicks, c.click ? std::vector<int>{1} : std::vector<int>{}) << c.event;
    }
    for (const char* key : {"Save_Of_38", "Save_Of_40", "CLICK_COUNT_MOPUB", "CLICK_COUNT_MOBCLIX",
                            "CLICK_COUNT_SMAATO", "CLICK_COUNT_TAPIT"})
        EXPECT_FALSE(store().has(key)) << key;
}

TEST_F(AdTest, ARegisteredAdapterCountsItsClicksAndHearsItsAds) {
    {
        AdInMobiAdapter inMobi;
        AdMoPubAdapter moPub;
        inMobi.initAD();
        moPub.initAD();
        native::inMobiEvent(0);
        native::inMobiEvent(1);
        EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INMOBI_CLICKS), 2);
        EXPECT_FALSE(inMobi.isAdReceived());
        native::inMobiEvent(4);
        EXPECT_TRUE(inMobi.isAdReceived());

        native::moPubEvent(1);
        native::moPubEvent(1);
        EXPECT_EQ(moPub.clickCount(), 2);
        EXPECT_EQ(stored("CLICK_COUNT_MOPUB"), 3);  // the stored figure is one more than the count
        native::moPubEvent(0);
        EXPECT_TRUE(moPub.isAdReceived());
        // Two clicks from each network; event 4 of inMobiEvent and event 0 of moPubEvent report a
        // received ad and post nothing.
        EXPECT_EQ(clicks.size(), 4u);
        // initAD asked each network's host class, with the refresh value where it takes one.
        ASSERT_EQ(host.calls.size(), 2u);
        EXPECT_EQ(host.calls[0].classPath, "org/tarnivelle/games/InMobiAdapter");
        EXPECT_EQ(host.calls[0].signature, "(F)V");
        EXPECT_EQ(std::get<float>(host.calls[0].args.at(0)), 60.0f);
    }
    // A destroyed adapter is no longer reached.
    EXPECT_EQ(AdInMobiAdapter::registered(), nullptr);
    native::inMobiEvent(1);
    EXPECT_EQ(DataManager::getIntegerForKey(SAVE_KEY_INMOBI_CLICKS), 2);
}

TEST_F(AdTest, TheManagersShowNothing) {
    AdMgr::initMgr();
    AdMgr::showAD();
    AdMgr::hideAD();
    EXPECT_FALSE(AdMgr::showFakeAD());
    FAdMgr::showFAd();
    EXPECT_TRUE(host.calls.empty());
    host.answers["showAd"] = true;
    // FAdInMobiAdapter passes on the host's answer, while FAdAdapter returns false even though the
    // host now has the method.
    EXPECT_TRUE(FAdInMobiAdapter().showAd());
    EXPECT_FALSE(FAdAdapter().showAd());
}

// The callback hands the first child of the running scene to the hook, on each tap and whatever
// the hook answered before, so asked holds first twice.
TEST_F(AdTest, TheFakeIntroTapStartsTheStageOfAPlayHostOnly) {
    auto& director = eng::Director::shared();
    director.runWithScene(eng::Scene::create());
    native::fakeIntroClicked();  // an empty scene: nothing to start
    eng::Node* first = eng::Layer::create();
    director.runningScene()->addChild(first);
    director.runningScene()->addChild(eng::Layer::create());
    std::vector<eng::Node*> asked;
    bool isPlayHost = false;
    jiffy::setEnterStageHook([&](eng::Node* node) {
        asked.push_back(node);
        return isPlayHost;
    });
    native::fakeIntroClicked();
    isPlayHost = true;
    native::fakeIntroClicked();
    EXPECT_EQ(asked, (std::vector<eng::Node*>{first, first}));
    // The hook refers to locals of this test and must not outlive it; a tap without a hook is then
    // tried as well.
    jiffy::setEnterStageHook(nullptr);
    native::fakeIntroClicked();
    director.reset();
}

}  // namespace
