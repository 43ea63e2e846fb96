#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/DesktopDialog.h"
#include "host/HostBridge.h"

namespace jiffy::desktop {

// The host of the desktop game, in C++. Alerts, the exit question and the more-games page are
// modal dialogs drawn in the window; links open with the system's opener; the music switch is the
// command line's. There is no ad network, push service or social SDK here: those methods are
// missing, so the game reports false or does nothing, as it does on a device without them.
class DesktopHost : public HostBridge {
  public:
    struct Settings {
        bool musicOn = true;
        std::filesystem::path saveDir;  // where the device id is kept
        // Opens a link outside the game; true when it was handed on. Tests replace it.
        std::function<bool(const std::string& url)> openLink;
    };

    explicit DesktopHost(Settings settings);
    ~DesktopHost() override;

    std::optional<HostValue> callStatic(std::string_view classPath, std::string_view method,
                                        std::string_view signature, std::span<const HostValue> args) override;
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    DialogStack& dialogs() { return dialogs_; }

    // This machine's id for the game: made once from the system's random source and kept as
    // "device-id" in the save folder.
    std::string deviceId();

  private:
    std::optional<HostValue> showAlert(std::span<const HostValue> args);
    std::optional<HostValue> openURL(std::span<const HostValue> args);
    void askExit();
    void showMoreGames();

    Settings settings_;
    DialogStack dialogs_;
    std::string deviceId_;
    bool quitRequested_ = false;
};

// True for the links the desktop hands to the system: http and https.
bool isOpenableLink(std::string_view url);
// Starts the system's opener (xdg-open) with the link as its one argument: no shell, no format.
bool openWithSystem(const std::string& url);
// Whether a network other than loopback is up, and whether the server of `url` resolves.
bool hasNetwork();
bool serverResolves(std::string_view url);

}  // namespace jiffy::desktop
