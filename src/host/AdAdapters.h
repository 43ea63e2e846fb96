#pragma once

#include <string>

// The native half of the banner and full-screen ad networks. Each adapter forwards to a static
// method of its network's host class; a missing host method makes the call do nothing. The game
// creates no adapter, but the host may still report ad events (see NativeCallbacks.h).

// The base of the banner adapters; every operation does nothing here.
class BannerAdapter {
  public:
    BannerAdapter() = default;
    BannerAdapter(const BannerAdapter&) = delete;
    BannerAdapter& operator=(const BannerAdapter&) = delete;
    virtual ~BannerAdapter() = default;

    virtual void initAD() {}
    virtual void showAD() {}
    virtual void hideAD() {}
    virtual void showFakeAD() {}

    int clickCount() const { return clicks_; }
    // One more click; gives the new count.
    int addClick() { return ++clicks_; }
    bool isAdReceived() const { return received_; }
    void setAdReceived() { received_ = true; }
    float refreshSeconds() const { return refresh_; }
    const std::string& networkName() const { return name_; }

  private:
    int clicks_ = 0;
    float refresh_ = 60;  // handed to the host by the networks whose "initAD" takes a float
    std::string name_ = "Unknown";
    bool received_ = false;
};

// One adapter class a network. `initAD` registers the adapter as its network's adapter (the one
// the host's events reach) until it is destroyed.
// NOLINTBEGIN(bugprone-macro-parentheses): Name is a class name, which takes no parentheses
#define JIFFY_BANNER_ADAPTER(Name)                      \
    class Name : public BannerAdapter {                 \
      public:                                           \
        ~Name() override;                               \
        void initAD() override;                         \
        void showAD() override;                         \
        void hideAD() override;                         \
        void showFakeAD() override;                     \
        /* The adapter that last ran initAD, or null */ \
        static Name* registered();                      \
    };
// NOLINTEND(bugprone-macro-parentheses)

JIFFY_BANNER_ADAPTER(AdAdMobAdapter)
JIFFY_BANNER_ADAPTER(AdInMobiAdapter)
JIFFY_BANNER_ADAPTER(AdMMediaAdapter)
JIFFY_BANNER_ADAPTER(AdMoPubAdapter)
JIFFY_BANNER_ADAPTER(AdMobclixAdapter)
JIFFY_BANNER_ADAPTER(AdSmaatoAdapter)
JIFFY_BANNER_ADAPTER(AdTapitAdapter)
#undef JIFFY_BANNER_ADAPTER

// The base of the full-screen adapters.
class FAdAdapter {
  public:
    FAdAdapter() = default;
    FAdAdapter(const FAdAdapter&) = delete;
    FAdAdapter& operator=(const FAdAdapter&) = delete;
    virtual ~FAdAdapter() = default;
    virtual void preloadAd() {}
    // True when an ad was shown.
    virtual bool showAd() { return false; }
};

class FAdInMobiAdapter : public FAdAdapter {
  public:
    void preloadAd() override;
    bool showAd() override;
};

class FAdMMediaAdapter : public FAdAdapter {
  public:
    void preloadAd() override;
    bool showAd() override;
};

// The managers the screens call where ads would show. This game shows none: all do nothing.
class AdMgr {
  public:
    static void initMgr();
    static void endMgr();
    static void showAD();
    static void hideAD();
    static bool showFakeAD();  // false: no fake intro
};

class FAdMgr {
  public:
    static void initMgr();
    static void endMgr();
    static void showFAd();
};

// The remote setting `key` (the country's variant first) as an integer; 0 when missing.
int weightWithKey(const char* key);
