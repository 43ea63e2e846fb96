/*
 * Passes the game's banner and full-screen ad calls on to host classes, by class name, method name
 * and JNI signature. For banners, a constant record per network says which calls its host class
 * takes; the macro gives each adapter class the same set of methods and hands them that record, so
 * the networks differ in the table alone. Each banner class also keeps a non-owning pointer to the
 * instance whose initAD() ran last, returned by registered(). A destroyed instance clears that
 * pointer only if it is still the one registered, so a newer one stays in place.
 */
#include "host/AdAdapters.h"

#include <string_view>

#include "core/DataManager.h"
#include "core/DataManagerDetail.h"
#include "engine/base/Log.h"
#include "host/HostBridge.h"

using jiffy::host::callVoid;

namespace {

// How one banner network's host class is driven.
struct BannerNetwork {
    // Written with slashes, the form in which JNI names classes.
    std::string_view hostClass;
    // InitPlain calls the host's initAD without arguments, InitWithRefresh passes the adapter's
    // refresh time as a float, and RegisterOnly makes no host call.
    enum InitKind { InitPlain, InitWithRefresh, RegisterOnly } init;
    // Gates showAD and hideAD together; when false, both return without reaching the host.
    bool showsAndHides;
    bool hasFakeAd;
};

constexpr BannerNetwork kAdMob{"org/tarnivelle/games/AdMobAdapter", BannerNetwork::InitPlain, true, false};
constexpr BannerNetwork kInMobi{"org/tarnivelle/games/InMobiAdapter", BannerNetwork::InitWithRefresh, true,
                                true};
constexpr BannerNetwork kMMedia{"org/tarnivelle/games/MMediaAdapter", BannerNetwork::InitPlain, true, true};
constexpr BannerNetwork kMoPub{"org/tarnivelle/games/AdMoPubAdapter", BannerNetwork::InitWithRefresh, true,
                               true};
constexpr BannerNetwork kMobclix{"org/tarnivelle/games/AdMobclixAdapter", BannerNetwork::InitWithRefresh,
                                 true, true};
constexpr BannerNetwork kSmaato{"org/tarnivelle/games/AdSmaatoAdapter", BannerNetwork::InitWithRefresh, true,
                                true};
// With these values no call reaches the host: initAD() just sets the registered pointer, and the
// show, hide and fake calls end at their checks.
constexpr BannerNetwork kTapit{"org/tarnivelle/games/AdTapitAdapter", BannerNetwork::RegisterOnly, false,
                               false};

// The adapter's initAD() sets the registered pointer before coming here, so registered() already
// returns it while the host's initAD runs. Each signature has to agree with its argument list:
// "(F)V" takes the one float, "()V" takes nothing.
void initOn(const BannerNetwork& network, const BannerAdapter& adapter) {
    if (network.init == BannerNetwork::InitPlain) callVoid(network.hostClass, "initAD", "()V");
    if (network.init == BannerNetwork::InitWithRefresh)
        callVoid(network.hostClass, "initAD", "(F)V", {adapter.refreshSeconds()});
}

// `method` is passed on as the host method's name, so the strings given by showAD() and hideAD()
// must match the host class exactly.
void showOn(const BannerNetwork& network, std::string_view method) {
    if (network.showsAndHides) callVoid(network.hostClass, method, "()V");
}

void fakeOn(const BannerNetwork& network) {
    if (network.hasFakeAd) callVoid(network.hostClass, "showFakeAD", "()V");
}

}  // namespace

// NOLINTBEGIN(bugprone-macro-parentheses): Name is a class name, which takes no parentheses
#define JIFFY_BANNER_ADAPTER_BODY(Name, network) \
    namespace {                                  \
    Name* g##Name = nullptr;                     \
    }                                            \
    Name::~Name() {                              \
        if (g##Name == this) g##Name = nullptr;  \
    }                                            \
    void Name::initAD() {                        \
        g##Name = this;                          \
        initOn(network, *this);                  \
    }                                            \
    void Name::showAD() {                        \
        showOn(network, "showAD");               \
    }                                            \
    void Name::hideAD() {                        \
        showOn(network, "hideAD");               \
    }                                            \
    void Name::showFakeAD() {                    \
        fakeOn(network);                         \
    }                                            \
    Name* Name::registered() {                   \
        return g##Name;                          \
    }
// NOLINTEND(bugprone-macro-parentheses)

JIFFY_BANNER_ADAPTER_BODY(AdAdMobAdapter, kAdMob)
JIFFY_BANNER_ADAPTER_BODY(AdInMobiAdapter, kInMobi)
JIFFY_BANNER_ADAPTER_BODY(AdMMediaAdapter, kMMedia)
JIFFY_BANNER_ADAPTER_BODY(AdMoPubAdapter, kMoPub)
JIFFY_BANNER_ADAPTER_BODY(AdMobclixAdapter, kMobclix)
JIFFY_BANNER_ADAPTER_BODY(AdSmaatoAdapter, kSmaato)
JIFFY_BANNER_ADAPTER_BODY(AdTapitAdapter, kTapit)
#undef JIFFY_BANNER_ADAPTER_BODY

namespace {

constexpr std::string_view kFAdInMobi = "org/tarnivelle/games/FAdInMobiAdapter";
constexpr std::string_view kFAdMMedia = "org/tarnivelle/games/FAdMMediaAdapter";

// "()Z" asks for a boolean result. When the bridge returns no value this gives false, so a caller
// of showAd() can't tell a missing answer from a host that answered false.
bool showFullScreen(std::string_view hostClass) {
    return jiffy::host::callBool(hostClass, "showAd", "()Z").value_or(false);
}

}  // namespace

void FAdInMobiAdapter::preloadAd() {
    callVoid(kFAdInMobi, "preloadAd", "()V");
}
bool FAdInMobiAdapter::showAd() {
    return showFullScreen(kFAdInMobi);
}

void FAdMMediaAdapter::preloadAd() {
    eng::logLine(eng::LogLevel::Debug, "FAdMgr", "===== FAdMMediaAdapter preloadAd(C)");
    callVoid(kFAdMMedia, "preloadAd", "()V");
}

bool FAdMMediaAdapter::showAd() {
    eng::logLine(eng::LogLevel::Debug, "FAdMgr", "===== FAdMMediaAdapter showAd(C)");
    return showFullScreen(kFAdMMedia);
}

void AdMgr::initMgr() {}
void AdMgr::endMgr() {}
void AdMgr::showAD() {}
void AdMgr::hideAD() {}
bool AdMgr::showFakeAD() {
    return false;
}

void FAdMgr::initMgr() {}
void FAdMgr::endMgr() {}
void FAdMgr::showFAd() {}

int weightWithKey(const char* key) {
    // A setting that comes back null gives weight 0, so callers need no null check of their own.
    const eng::String* text = DataManager::getSettingForKey(key, true);
    return text ? jiffy::leadingInteger(text->text()) : 0;
}
