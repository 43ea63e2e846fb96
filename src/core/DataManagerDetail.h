#pragma once

// Helpers shared by the DataManager files; not for other layers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class KeyValueStore;
}

namespace jiffy {

eng::KeyValueStore& saveStore();

// Commits the writes made to the saved state, each flush a wait for the disk; while a SaveBatch is
// open, the batch's end commits them all at once instead.
void flushSave();
class SaveBatch {
  public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};

// Splits on a one-character delimiter, dropping empty pieces.
std::vector<std::string> splitList(const std::string& text, const std::string& delimiter);
std::string joinList(const std::vector<std::string>& pieces, std::string_view separator);

// The number at the start of a text (after blanks), as the C library reads it; nothing when none.
std::optional<double> leadingNumber(std::string_view text);
// The integer at the start of a text; 0 when none.
int leadingInteger(std::string_view text);
// A whole text that is a decimal number (blanks around it allowed).
std::optional<double> wholeNumber(std::string_view text);

// A float as a default-formatted stream writes it: six significant digits, no trailing zeros.
std::string shortFloatText(float value);

// The stage numbers of a pack's positions.
std::vector<int> packOrder(bool secondPack);
std::vector<int> currentPackOrder();

// A remote setting as a number; nothing when it is missing or not a number.
std::optional<float> settingNumber(const std::string& key);
std::string thresholdKey(int stage, const char* bound);  // bound: "MIN" or "MAX"

// A downloaded settings document the game can live with: a JSON object holding the version keys and
// every stage's two thresholds as numbers (texts of numbers, as the document writes them).
bool isSettingsDocument(const std::string& text);

// The game's own page in the store.
std::string storePageLink();

// Seconds since the epoch, as the saved state keeps times (32 bits).
int nowSeconds();

}  // namespace jiffy
