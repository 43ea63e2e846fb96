/*
 * Answers the static calls the game makes to its host during a playtest. An alert is kept in
 * alert_ for the session to read, a few methods get a fixed reply from a table, and the rest get
 * no answer. The alert stays until answer() picks one of its buttons, which clears it and passes
 * the tag and index to the game's native callback.
 */
#include "RecordingHost.h"

#include "host/NativeCallbacks.h"

namespace playtest {

namespace {

using jiffy::HostValue;

// A missing argument or one of another type gives an empty string, so a short call still opens an
// alert.
std::string textAt(std::span<const HostValue> args, std::size_t index) {
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

// The host gets the button titles joined by ","; it shows one button per piece.
std::vector<std::string> splitButtons(const std::string& joined) {
    // "Yes,No" gives two buttons and "Yes," gives "Yes" and an empty one, but an empty string
    // gives none.
    std::vector<std::string> buttons;
    if (joined.empty()) return buttons;
    std::size_t start = 0;
    for (std::size_t comma = 0; (comma = joined.find(',', start)) != std::string::npos; start = comma + 1)
        buttons.push_back(joined.substr(start, comma - start));
    buttons.push_back(joined.substr(start));
    return buttons;
}

struct Answer {
    std::string_view classPath, method;
    HostValue value;
};

// The methods this host has, with their fixed answers (monostate for a void method).
const Answer kAnswers[] = {
    {jiffy::kConnectCheckerClass, "initConnectCheck", {}},
    {jiffy::kConnectCheckerClass, "isInternetWorking", false},
    {jiffy::kConnectCheckerClass, "isServerWorking", false},
    {jiffy::kHostDelegateClass, "isMusicEnabled", true},
    {jiffy::kProjUtilClass, "openURL", {}},
    {jiffy::kProjUtilClass, "registPushNotification", {}},
    {jiffy::kProjUtilClass, "playVibration", {}},
    {jiffy::kProjUtilClass, "getDeviceModel", std::string("playtest")},
    {jiffy::kProjUtilClass, "getAndroidDeviceID", std::string("playtest")},
};

}  // namespace

std::optional<HostValue> RecordingHost::callStatic(std::string_view classPath, std::string_view method,
                                                   std::string_view, std::span<const HostValue> args) {
    if (classPath == jiffy::kAlertDelegateClass && method == "showAlert") {
        // The call's order is title, message, tag, buttons, while SeenAlert starts with the tag. A
        // second call replaces the open alert.
        alert_ = SeenAlert{textAt(args, 2), textAt(args, 0), textAt(args, 1), splitButtons(textAt(args, 3))};
        return HostValue{};
    }
    if (facebookLoggedIn_ && classPath == jiffy::kFBDelegateClass && method == "isLogin")
        return HostValue{true};
    for (const Answer& a : kAnswers)
        if (a.classPath == classPath && a.method == method) return a.value;
    // No value means the method is missing, unlike the monostate of a void method that exists.
    return std::nullopt;
}

bool RecordingHost::answer(int index) {
    if (!alert_ || index < 0 || std::size_t(index) >= alert_->buttons.size()) return false;
    // Copied because the reset destroys the alert that holds it.
    const std::string tag = alert_->tag;
    alert_.reset();  // before the answer: its observer may open the next alert
    jiffy::native::alertClicked(tag, index);
    return true;
}

}  // namespace playtest
