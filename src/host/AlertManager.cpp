/*
 * Hands an alert to the host as four texts and returns without an answer. The button titles travel
 * as one comma-joined string, which splitButtonTitles takes apart again on the host's side.
 */
#include "host/AlertManager.h"

#include "host/HostBridge.h"

void AlertManager::showAlert(std::string_view title, std::string_view message, std::string_view tag,
                             std::initializer_list<std::string_view> buttons) {
    // A host without alerts simply shows nothing; the caller's observer then never fires.
    jiffy::host::callVoid(
        jiffy::kAlertDelegateClass, "showAlert",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {std::string(title), std::string(message), std::string(tag), joinButtonTitles(buttons)});
}

std::string AlertManager::joinButtonTitles(std::initializer_list<std::string_view> buttons) {
    std::string joined;
    bool first = true;
    for (std::string_view title : buttons) {
        if (!first) joined += ',';
        joined += title;
        first = false;
    }
    return joined;
}

std::vector<std::string> AlertManager::splitButtonTitles(const std::string& joined) {
    std::vector<std::string> buttons;
    // Without this check the final push_back would turn "" into one button with an empty title.
    if (joined.empty()) return buttons;
    std::size_t start = 0;
    // Empty pieces are kept, so "No,,Yes" gives three buttons and the later positions still match
    // the reported button index.
    for (std::size_t comma; (comma = joined.find(',', start)) != std::string::npos; start = comma + 1)
        buttons.push_back(joined.substr(start, comma - start));
    // The text after the last comma has no comma to end it, so it is added here.
    buttons.push_back(joined.substr(start));
    return buttons;
}

void AlertManager::deleteManager() {}
