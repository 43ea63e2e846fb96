#pragma once

namespace jiffy {

// A remote setting read as a number the way the ad code reads it: the leading number of the text,
// 0 when the setting is missing or does not start with one.
double adSettingNumber(const char* key);
int adSettingInteger(const char* key);

// Forgets that a full-screen interval was set in this run, as at a new start (a new run, tests).
void forgetFullAdShownThisRun();

}  // namespace jiffy
