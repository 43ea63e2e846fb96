/*
 * Holds the helpers beneath the saved state: access to the store, flushing, list and number text,
 * pack orders and setting lookups. Writers call flushSave, which does nothing while a SaveBatch is
 * open, because the batch flushes once at its end. The number parsers read a leading number and
 * differ in what they do with the rest and on failure.
 */
#include "core/DataManagerDetail.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/base/Clock.h"
#include "engine/store/KeyValueStore.h"

namespace jiffy {

namespace {

std::string_view trimmedFront(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')))
        text.remove_prefix(1);
    return text;
}

// from_chars takes neither a '+' sign nor leading blanks; strtod takes both.
std::optional<double> parseFront(std::string_view text, std::size_t* used) {
    text = trimmedFront(text);
    // A '+' before a '-' is left in place, so "+-5" fails to parse instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as numbers; the finite check turns them away.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    if (used) *used = std::size_t(end - text.data());
    return value;
}

}  // namespace

eng::KeyValueStore& saveStore() {
    return eng::KeyValueStore::shared();
}

namespace {
// Counts the open batches, so that nested ones flush only when the outermost closes.
int openBatches = 0;
}

void flushSave() {
    if (openBatches == 0) saveStore().flush();
}

SaveBatch::SaveBatch() {
    ++openBatches;
}

SaveBatch::~SaveBatch() {
    if (--openBatches == 0) saveStore().flush();
}

std::vector<std::string> splitList(const std::string& text, const std::string& delimiter) {
    return Utility::split(text, delimiter);
}

std::string joinList(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::optional<double> leadingNumber(std::string_view text) {
    return parseFront(text, nullptr);
}

int leadingInteger(std::string_view text) {
    text = trimmedFront(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Parsing stops at the first character that doesn't fit: "12.7" gives 12. Text without a
    // number, or one too large for an int such as "3000000000", gives 0.
    return error == std::errc() ? value : 0;
}

std::optional<double> wholeNumber(std::string_view text) {
    text = trimmedFront(text);
    std::size_t used = 0;
    const std::optional<double> value = parseFront(text, &used);
    if (!value) return std::nullopt;
    // Only blanks may follow the number: "3.5 " gives 3.5 and "12a" gives nothing. Fractions are
    // allowed.
    return trimmedFront(text.substr(used)).empty() ? value : std::nullopt;
}

std::string shortFloatText(float value) {
    // Keeps six significant digits and drops trailing zeros: 12.50 becomes "12.5".
    return fmt::format("{:g}", value);
}

std::vector<int> packOrder(bool secondPack) {
    std::vector<int> order;
    for (const std::string& piece : splitList(secondPack ? STAGE_ORDER_PACK1 : STAGE_ORDER_PACK0, ","))
        order.push_back(leadingInteger(piece));
    return order;
}

std::vector<int> currentPackOrder() {
    return packOrder(DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK));
}

std::optional<float> settingNumber(const std::string& key) {
    const eng::String* text = DataManager::getSettingForKey(key.c_str());
    if (!text) return std::nullopt;
    const std::optional<double> value = leadingNumber(text->text());
    // Text that doesn't start with a number counts the same as an absent setting.
    if (!value) return std::nullopt;
    return float(*value);
}

std::string thresholdKey(int stage, const char* bound) {
    // Stage 7 with bound "X" gives "STAGE_07_X".
    return fmt::format("STAGE_{:02d}_{}", stage, bound);
}

std::string storePageLink() {
    return fmt::format("market://details?id={}", "org.tarnivelle.games");
}

int nowSeconds() {
    return int(std::int64_t(eng::Clock::current().now()));
}

}  // namespace jiffy
