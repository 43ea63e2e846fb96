#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Modal alerts shown by the host. The call returns at once; the tapped button comes back later as
// the notification named by `tag` (e.g. "121"), whose object is an AlertResult. A screen that wants
// the answer observes the tag before it shows the alert and stops observing once it has arrived.
class AlertManager {
  public:
    // The host gets title, message, tag and the button titles joined by "," (unescaped: a title
    // holding a comma reads as two buttons to the host).
    static void showAlert(std::string_view title, std::string_view message, std::string_view tag,
                          std::initializer_list<std::string_view> buttons);
    // "No", "Yes" -> "No,Yes"; one title stays as it is; none gives "".
    static std::string joinButtonTitles(std::initializer_list<std::string_view> buttons);
    // The host's side: "No,Yes" -> "No", "Yes", one button each; "" gives none.
    static std::vector<std::string> splitButtonTitles(const std::string& joined);
    // Does nothing; kept for callers that tidy up managers.
    static void deleteManager();
};
