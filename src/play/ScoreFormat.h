#pragma once

#include <string>

// How a stage's score is written: the printf format of one float, and the unit shown after it.
// Read from "ScoreFormat.plist", a dictionary keyed "Stage01" ... "Stage50" whose entries hold the
// strings "format" and "unit-zh".
namespace jiffy {

struct ScoreFormat {
    std::string format = "%.f";  // "%.f", "%.1f" or "%.2f"
    std::string unit;
};

// A stage without an entry (or without a format in it) writes "%.f" with no unit.
ScoreFormat scoreFormatOfStage(int stage);

}  // namespace jiffy
