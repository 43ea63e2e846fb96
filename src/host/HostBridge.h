#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace jiffy {

// One argument or result of a host method. Texts are UTF-8; monostate is a void result (or a null
// text from the host).
using HostValue = std::variant<std::monostate, bool, int, float, std::string>;

// The host's classes whose static methods the game calls.
inline constexpr std::string_view kAlertDelegateClass = "org/tarnivelle/games/AlertDelegate";
inline constexpr std::string_view kConnectCheckerClass = "org/tarnivelle/games/ConnectChecker";
inline constexpr std::string_view kProjUtilClass = "org/tarnivelle/games/ProjUtil";
inline constexpr std::string_view kHostDelegateClass = "org/tarnivelle/games/HostDelegate";
inline constexpr std::string_view kFBDelegateClass = "org/tarnivelle/games/FBDelegate";

// The one door to whatever only the device can do. Each front installs its own: the Java host
// through JNI, the desktop host in C++, playtest a recording one. Every call is synchronous and made
// on the main thread.
class HostBridge {
  public:
    virtual ~HostBridge() = default;
    // Calls the static method `method` with JNI signature `signature` of the host class
    // `classPath`. nullopt: the host has no such class or method (not an error: many hosts lack
    // the ad and social methods).
    virtual std::optional<HostValue> callStatic(std::string_view classPath, std::string_view method,
                                                std::string_view signature,
                                                std::span<const HostValue> args) = 0;

    // Whether the host has that static method, without calling it. A bridge that cannot tell
    // answers true and lets the call report a missing method.
    virtual bool hasStatic(std::string_view classPath, std::string_view method, std::string_view signature) {
        (void)classPath, (void)method, (void)signature;
        return true;
    }

    // The game has ended its director after the player chose to leave: the front closes now.
    virtual void quit() {}

    // The bridge in use; none until a front installs one (then every method counts as missing).
    static void install(HostBridge* bridge);
    static HostBridge* installed();
};

namespace host {

// Calls through the installed bridge and reports the call as a host event (its method name).
std::optional<HostValue> call(std::string_view classPath, std::string_view method, std::string_view signature,
                              std::initializer_list<HostValue> args = {});
// True when the host has the method (false without a bridge); nothing is called.
bool has(std::string_view classPath, std::string_view method, std::string_view signature);
// True when the host has the method.
bool callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
              std::initializer_list<HostValue> args = {});
// The method's answer; nullopt when missing or when it answered something else.
std::optional<bool> callBool(std::string_view classPath, std::string_view method, std::string_view signature,
                             std::initializer_list<HostValue> args = {});
std::optional<std::string> callString(std::string_view classPath, std::string_view method,
                                      std::string_view signature, std::initializer_list<HostValue> args = {});

// For hosts: the text argument at `index` of a call; empty when there is none or it is no text.
std::string textArg(std::span<const HostValue> args, std::size_t index);

// One line at debug level under "HostBridge": the host lacks `method`.
void logMissing(std::string_view classPath, std::string_view method);

}  // namespace host

}  // namespace jiffy
