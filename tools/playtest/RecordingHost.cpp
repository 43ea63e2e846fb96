#include "RecordingHost.h"

#include "host/AlertManager.h"
#include "host/NativeCallbacks.h"

namespace playtest {

namespace {

using jiffy::HostValue;

using jiffy::host::textArg;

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
        alert_ = SeenAlert{textArg(args, 2), textArg(args, 0), textArg(args, 1),
                           AlertManager::splitButtonTitles(textArg(args, 3))};
        return HostValue{};
    }
    if (facebookLoggedIn_ && classPath == jiffy::kFBDelegateClass && method == "isLogin")
        return HostValue{true};
    for (const Answer& a : kAnswers)
        if (a.classPath == classPath && a.method == method) return a.value;
    return std::nullopt;
}

bool RecordingHost::answer(int index) {
    if (!alert_ || index < 0 || std::size_t(index) >= alert_->buttons.size()) return false;
    const std::string tag = alert_->tag;
    alert_.reset();  // before the answer: its observer may open the next alert
    jiffy::native::alertClicked(tag, index);
    return true;
}

}  // namespace playtest
