#pragma once

#include <string>
#include <vector>

// The saved lists of an arcade run, read back as the roulette needs them. The run writes its lists
// one key after the other, so a run that ended between two writes can leave them disagreeing; they
// are mended here on reading, in the stored format.
namespace jiffy::menus {

inline constexpr int kRunEntries = 48;
inline constexpr int kTopGrade = 7;

struct ArcadeRunLists {
    std::vector<int> results;  // 48 grades by run entry, 0 unplayed
    std::vector<int> cleared;  // the played entries in order of play
    bool fresh = false;        // the results were empty or unusable: a new run
};

// Results that are not 48 grades of 0 to 7 start a new run. A cleared list that does not name
// exactly the played entries, once each, is rebuilt from the results: its valid entries keep their
// order and the played entries it lacks follow in entry order.
ArcadeRunLists readArcadeRun(const std::string& resultsText, const std::string& clearedText);

}  // namespace jiffy::menus
