#pragma once

#include <string_view>

namespace jiffy {

// A remote setting read as a number the way the ad code reads it: the leading number of the text,
// 0 when the setting is missing or does not start with one.
double adSettingNumber(const char* key);
int adSettingInteger(const char* key);

// The leading number of `text` ("12", " 12s" and "12.5" give 12 as an integer); 0 when none.
double leadingNumber(std::string_view text);
// The same, cut towards zero and held within 32 bits.
int leadingInteger(std::string_view text);

}  // namespace jiffy
