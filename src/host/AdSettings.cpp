/*
 * Turns the text of a remote setting into a number. The setting readers fetch the text through
 * DataManager and parse it with leadingNumber; the integer forms then narrow that result with
 * toInteger.
 */
#include "host/AdSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/DataManager.h"

namespace jiffy {

double leadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // from_chars skips no blanks and rejects a leading plus, hence the trimming above. It stops at
    // the first unfit character, so " +60s" gives 60.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // from_chars also accepts "inf" and "nan"; isfinite turns them into 0.
    return ec == std::errc() && std::isfinite(value) ? value : 0;
}

namespace {
int toInteger(double value) {
    constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // Clamping comes first because casting a double outside int's range is undefined. 3e9 becomes
    // 2147483647, -2.7 becomes -2.
    return int(std::trunc(std::clamp(value, lowest, highest)));
}
}  // namespace

double adSettingNumber(const char* key) {
    const eng::String* text = DataManager::getSettingForKey(key);
    return text ? leadingNumber(text->text()) : 0;
}

int adSettingInteger(const char* key) {
    return toInteger(adSettingNumber(key));
}

int leadingInteger(std::string_view text) {
    return toInteger(leadingNumber(text));
}

}  // namespace jiffy
