/*
 * Forwards connectivity questions to the host's checker class and waits for the answer. When the
 * host gives no usable answer, the gap is logged and the caller is told there is no connection.
 */
#include "host/ConnectCheckManager.h"

#include <string>

#include "host/HostBridge.h"

using namespace jiffy;

void ConnectCheckManager::initConnectCheckManager() {
    if (!host::callVoid(kConnectCheckerClass, "initConnectCheck", "()V"))
        host::logMissing(kConnectCheckerClass, "initConnectCheck");
}

bool ConnectCheckManager::isInternetWorking() {
    const auto answer = host::callBool(kConnectCheckerClass, "isInternetWorking", "()Z");
    if (!answer) host::logMissing(kConnectCheckerClass, "isInternetWorking");
    // An answer that is not a bool also arrives here as nullopt and counts as offline.
    return answer.value_or(false);
}

bool ConnectCheckManager::isServerWorking(std::string_view url) {
    const auto answer =
        host::callBool(kConnectCheckerClass, "isServerWorking", "(Ljava/lang/String;)Z", {std::string(url)});
    if (!answer) host::logMissing(kConnectCheckerClass, "isServerWorking");
    return answer.value_or(false);
}
