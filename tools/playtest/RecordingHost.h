#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Screen.h"
#include "host/HostBridge.h"

namespace playtest {

// The host of a playtest: every call is already an `events` entry (the bridge reports it). The
// music switch is on, there is no internet, and an alert stays open until `answer` picks a button.
// Ads, the social SDK, the exit dialog and the more-games page are missing, as on a plain host
// (unless a test logs a Facebook player in).
class RecordingHost : public jiffy::HostBridge {
  public:
    std::optional<jiffy::HostValue> callStatic(std::string_view classPath, std::string_view method,
                                               std::string_view signature,
                                               std::span<const jiffy::HostValue> args) override;

    const std::optional<SeenAlert>& openAlert() const { return alert_; }
    // Closes the open alert and hands its answer to the game; false (nothing changes) when no
    // alert is open or `index` names no button.
    bool answer(int index);

    // A host with a logged-in Facebook player: it answers FBDelegate.isLogin with true (and has
    // nothing else of that delegate). Off by default.
    void setFacebookLoggedIn(bool loggedIn) { facebookLoggedIn_ = loggedIn; }

  private:
    std::optional<SeenAlert> alert_;
    bool facebookLoggedIn_ = false;
};

}  // namespace playtest
