/*
 * Looks up how one stage's score is written; a missing table, entry, format or unit leaves that
 * default of ScoreFormat in place.
 */
#include "play/ScoreFormat.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/data/PropertyList.h"

namespace jiffy {

namespace {
constexpr const char* kAsset = "ScoreFormat.plist";
}

ScoreFormat scoreFormatOfStage(int stage) {
    ScoreFormat result;
    const auto table = eng::loadPropertyList(kAsset);
    if (!table) {
        eng::logLine(eng::LogLevel::Warning, "ScoreFormat", "cannot read ScoreFormat.plist");
        return result;
    }
    // The number is padded to two digits, so stage 7 looks for "Stage07".
    const eng::PlistValue* entry = table->find(fmt::format("Stage{:02d}", stage));
    if (!entry) return result;
    // An empty format counts as missing, while an empty unit is taken as it is.
    if (const eng::PlistValue* format = entry->find("format");
        format && format->text() && !format->text()->empty())
        result.format = *format->text();
    if (const eng::PlistValue* unit = entry->find("unit-zh"); unit && unit->text())
        result.unit = *unit->text();
    return result;
}

}  // namespace jiffy
