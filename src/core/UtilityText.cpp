// The language tables of Utility: one property list a language, one loaded at a time.
#include <array>
#include <map>
#include <optional>
#include <set>

#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/base/Events.h"
#include "engine/data/PropertyList.h"

namespace {

constexpr int kNoLanguage = -1;

struct Language {
    int code;
    const char* table;
    int next;  // in the cycle of setToNextLanguage
};

// Codes of the engine's language list; 5 (Spanish) has no table.
constexpr std::array<Language, 8> kLanguages = {{
    {0, "EN.plist", 1},
    {1, "ZH.plist", 8},
    {8, "JA.plist", 4},
    {4, "DE.plist", 2},
    {2, "FR.plist", 3},
    {3, "IT.plist", 6},
    {6, "RU.plist", 7},
    {7, "KR.plist", 0},
}};

using Table = std::map<std::string, std::string, std::less<>>;

int currentLanguage = kNoLanguage;
std::optional<Table> currentTable;  // empty until a table is loaded
std::set<std::string, std::less<>> reportedKeys;

const Language* findLanguage(int code) {
    for (const Language& language : kLanguages)
        if (language.code == code) return &language;
    return nullptr;
}

// The texts of the table; a table that is missing or holds no dictionary has none.
Table loadTable(const char* file) {
    Table table;
    const auto document = eng::loadPropertyList(file);
    if (!document || !document->dict()) {
        eng::reportEvent(eng::EventKind::Missing, file);
        return table;
    }
    for (const auto& [key, value] : *document->dict())
        if (const std::string* text = value.text()) table.emplace(key, *text);
    return table;
}

const std::string* textOf(std::string_view key) {
    if (!currentTable) return nullptr;
    const auto found = currentTable->find(key);
    return found == currentTable->end() ? nullptr : &found->second;
}

// Each occurrence of the two characters backslash and n becomes one line feed.
std::string withLineBreaks(std::string text) {
    for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos; ++at)
        text.replace(at, 2, "\n");
    return text;
}

// Keys are upper-case ASCII ("STAGE_07_TITLE", "HEADER TEST MODE"). Labels also pass numbers,
// names and ready-made words through the tables; those are shown as they are and are no missing key.
bool looksLikeKey(std::string_view text) {
    bool letter = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z')) return false;
        letter = letter || (c >= 'A' && c <= 'Z');
    }
    return letter;
}

void reportMissingOnce(std::string_view key) {
    if (!looksLikeKey(key)) return;
    if (reportedKeys.insert(std::string(key)).second)
        eng::reportEvent(eng::EventKind::Missing, "text " + std::string(key));
}

}  // namespace

std::string Utility::localizeString(std::string_view key) {
    if (currentLanguage == kNoLanguage) setCurrentLanguage(DataManager::getIntegerForKey(SAVE_KEY_LANGUAGE));
    const std::string* text = textOf(key);
    if (!text || text->empty()) {
        if (key.empty())
            return {};  // a label that is filled in later (the loading overlay's) asks for no text
        reportMissingOnce(key);
        return std::string(key);
    }
    return withLineBreaks(*text);
}

int Utility::getCurrenLanguage() {
    return currentLanguage;
}

void Utility::setCurrentLanguage(int code) {
    if (code == currentLanguage) return;
    currentLanguage = code;
    if (code == kNoLanguage) return;
    currentTable.reset();
    if (const Language* language = findLanguage(code)) currentTable = loadTable(language->table);
    DataManager::setIntegerForKey(SAVE_KEY_LANGUAGE, code);
}

void Utility::forgetThisRun() {
    currentLanguage = kNoLanguage;
    currentTable.reset();
    reportedKeys.clear();
}

void Utility::setToNextLanguage() {
    const Language* language = findLanguage(currentLanguage);
    setCurrentLanguage(language ? language->next : kLanguages.front().code);
}

eng::String* Utility::getValueForDic(std::string_view key) {
    if (!currentTable) return nullptr;
    const std::string* text = textOf(key);
    return eng::String::create(text ? *text : std::string());
}
