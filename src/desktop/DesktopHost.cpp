/*
 * Answers the game's host calls by class path and method name. An empty optional means that the
 * call is not handled or failed, while an empty HostValue means that it was done and has nothing
 * to return. Calls that open a dialog return at once; where the choice matters, it reaches the
 * game later through the native callbacks, when the dialog is answered. The device id is looked up
 * in memory, then in the save folder, and made anew only if both fail.
 */
#include "desktop/DesktopHost.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "host/NativeCallbacks.h"

namespace jiffy::desktop {

namespace {

constexpr const char* kDeviceIdFile = "device-id";
constexpr std::size_t kDeviceIdBytes = 8;  // 16 hex digits, as device ids are

// A missing argument and one of another type both read as an empty text.
std::string textAt(std::span<const HostValue> args, std::size_t index) {
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

// The host gets the titles joined by ","; each piece is one button.
std::vector<std::string> splitButtons(const std::string& joined) {
    // Empty pieces are kept, so "a,,b" gives three buttons and each index matches its place in the
    // joined text. An empty text gives none, and the dialog then adds its own closing button.
    std::vector<std::string> buttons;
    if (joined.empty()) return buttons;
    std::size_t start = 0;
    for (std::size_t comma = 0; (comma = joined.find(',', start)) != std::string::npos; start = comma + 1)
        buttons.push_back(joined.substr(start, comma - start));
    buttons.push_back(joined.substr(start));
    return buttons;
}

// Takes exactly 16 lower-case hex digits, so a cut or altered file counts as holding no id.
bool isHexId(const std::string& id) {
    return id.size() == 2 * kDeviceIdBytes && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string randomHexId() {
    std::ifstream source("/dev/urandom", std::ios::binary);
    unsigned char bytes[kDeviceIdBytes] = {};
    source.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // A short read also fails the stream, so a partly filled buffer never becomes an id.
    if (!source) return {};
    std::string id;
    // Two digits a byte, with a leading zero: 10 becomes "0a". The length is therefore the 16 that
    // isHexId asks for.
    for (unsigned char b : bytes) id += fmt::format("{:02x}", b);
    return id;
}

}  // namespace

DesktopHost::DesktopHost(Settings settings) : settings_(std::move(settings)) {
    // An opener given in the settings wins; the system's is only the default.
    if (!settings_.openLink) settings_.openLink = openWithSystem;
}

DesktopHost::~DesktopHost() = default;

std::optional<HostValue> DesktopHost::callStatic(std::string_view classPath, std::string_view method,
                                                 std::string_view, std::span<const HostValue> args) {
    if (classPath == kAlertDelegateClass && method == "showAlert") return showAlert(args);
    if (classPath == kConnectCheckerClass) {
        if (method == "initConnectCheck") return HostValue{};
        if (method == "isInternetWorking") return hasNetwork();
        // With no network up, the name is not looked up at all.
        if (method == "isServerWorking") return hasNetwork() && serverResolves(textAt(args, 0));
    }
    if (classPath == kHostDelegateClass) {
        if (method == "isMusicEnabled") return settings_.musicOn;
        // The comma runs the call first and then returns an empty value, which marks it as
        // handled.
        if (method == "exit") return askExit(), HostValue{};
        if (method == "viewMoreGames") return showMoreGames(), HostValue{};
    }
    if (classPath == kProjUtilClass) {
        if (method == "openURL") return openURL(args);
        if (method == "getDeviceModel") return std::string("Desktop PC");
        if (method == "getAndroidDeviceID") return deviceId();
    }
    return std::nullopt;
}

// The arguments are title, message, tag and joined buttons. The callback holds its own copy of the
// tag, because `args` is only a view and the answer comes after this call has returned.
std::optional<HostValue> DesktopHost::showAlert(std::span<const HostValue> args) {
    const std::string tag = textAt(args, 2);
    dialogs_.open({textAt(args, 0), textAt(args, 1), splitButtons(textAt(args, 3)),
                   [tag](int index) { native::alertClicked(tag, index); }});
    return HostValue{};
}

std::optional<HostValue> DesktopHost::openURL(std::span<const HostValue> args) {
    const std::string url = textAt(args, 0);
    if (!isOpenableLink(url)) {
        // Store links and the like mean nothing on a desktop: the game hears that none opened.
        eng::logLine(eng::LogLevel::Info, "HostBridge",
                     "only web links open on the desktop; this one stays shut");
        return std::nullopt;
    }
    // An opener that reports failure gives the same result as a refused link.
    if (!settings_.openLink(url)) return std::nullopt;
    return HostValue{};
}

// Only asks; the game learns the choice through exitResponse.
void DesktopHost::askExit() {
    // Esc (the first button) stays, Enter (the last) leaves, as the phone's back key and OK would.
    dialogs_.open({"退出游戏", "真的要离开吗？", {"留下", "离开"}, [](int index) {
                       native::exitResponse(index == 1 ? native::kExitLeave : native::kExitStay);
                   }});
}

void DesktopHost::showMoreGames() {
    // No callback is set, and DialogStack checks for that before it calls.
    dialogs_.open({"更多游戏", "更多好玩的游戏正在路上，敬请期待！", {"好的"}, {}});
}

std::string DesktopHost::deviceId() {
    if (!deviceId_.empty()) return deviceId_;
    const std::filesystem::path file = settings_.saveDir / kDeviceIdFile;
    std::ifstream in(file);
    std::string stored;
    std::getline(in, stored);
    // A missing file leaves `stored` empty, which fails this test and leads to a new id.
    if (isHexId(stored)) return deviceId_ = stored;
    deviceId_ = randomHexId();
    // A failed save still leaves the id valid for this run. If no random bytes could be read,
    // nothing is written and the next call tries again.
    if (!deviceId_.empty() && !eng::FileUtils::shared().writeFileAtomically(file.string(), deviceId_ + "\n"))
        eng::logLine(eng::LogLevel::Warning, "HostBridge",
                     "the device id could not be saved; it changes next run");
    return deviceId_;
}

}  // namespace jiffy::desktop
