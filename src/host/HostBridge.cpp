/*
 * Routes the game's host calls through one installed bridge. The typed helpers go through call(),
 * which reports the event and forwards the arguments, and then they narrow the variant that comes
 * back. An empty optional means the method is missing, or for the typed helpers also that the
 * answer had another type.
 */
#include "host/HostBridge.h"

#include <vector>

#include "engine/base/Events.h"
#include "engine/base/Log.h"

namespace jiffy {

namespace {
// Not owned: install() only stores the pointer, so the bridge must outlive its use here or be
// replaced first.
HostBridge* gBridge = nullptr;
}  // namespace

void HostBridge::install(HostBridge* bridge) {
    gBridge = bridge;
}
HostBridge* HostBridge::installed() {
    return gBridge;
}

namespace host {

std::string textArg(std::span<const HostValue> args, std::size_t index) {
    // A missing argument and one of another type both read as empty text, so a host can't tell
    // them from a real "".
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

std::optional<HostValue> call(std::string_view classPath, std::string_view method, std::string_view signature,
                              std::initializer_list<HostValue> args) {
    // Reported before the bridge is looked up, so the event appears even when no bridge is
    // installed or the method is missing.
    eng::reportEvent(eng::EventKind::Host, method);
    if (!gBridge) return std::nullopt;
    const std::vector<HostValue> held(args);
    // The span views the local vector; a bridge that needs the arguments after returning must copy
    // them.
    return gBridge->callStatic(classPath, method, signature, held);
}

bool has(std::string_view classPath, std::string_view method, std::string_view signature) {
    return gBridge && gBridge->hasStatic(classPath, method, signature);
}

bool callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
              std::initializer_list<HostValue> args) {
    // A void result is monostate inside a filled optional, so has_value() tells "ran" from
    // "missing". The type of the result is not checked.
    return call(classPath, method, signature, args).has_value();
}

std::optional<bool> callBool(std::string_view classPath, std::string_view method, std::string_view signature,
                             std::initializer_list<HostValue> args) {
    const auto answer = call(classPath, method, signature, args);
    if (!answer) return std::nullopt;
    // No conversion takes place: an int 1 from the host gives nullopt, not true.
    if (const bool* value = std::get_if<bool>(&*answer)) return *value;
    return std::nullopt;
}

std::optional<std::string> callString(std::string_view classPath, std::string_view method,
                                      std::string_view signature, std::initializer_list<HostValue> args) {
    auto answer = call(classPath, method, signature, args);
    if (!answer) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&*answer)) return std::move(*text);
    return std::nullopt;
}

void logMissing(std::string_view classPath, std::string_view method) {
    eng::log(eng::LogLevel::Debug, "HostBridge", "the host has no method {} in {}", method, classPath);
}

}  // namespace host

}  // namespace jiffy
