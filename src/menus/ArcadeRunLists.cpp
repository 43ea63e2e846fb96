/*
 * Reads the saved texts of an arcade run into two lists that agree. The results are the authority
 * on which entries were played; the cleared text only supplies their order.
 */
#include "menus/ArcadeRunLists.h"

#include <algorithm>

#include "menus/MenuKit.h"

namespace jiffy::menus {

ArcadeRunLists readArcadeRun(const std::string& resultsText, const std::string& clearedText) {
    ArcadeRunLists run;
    run.results = readNumbers(resultsText);
    const bool usable = run.results.size() == std::size_t(kRunEntries) &&
                        std::all_of(run.results.begin(), run.results.end(),
                                    [](int grade) { return grade >= 0 && grade <= kTopGrade; });
    if (!usable) {
        run.results.assign(std::size_t(kRunEntries), 0);
        run.fresh = true;
    }
    std::vector<bool> named(std::size_t(kRunEntries), false);
    for (int entry : readNumbers(clearedText)) {
        // The range checks come first because they guard the indexing. With entries 2, 5 and 9
        // graded, a cleared text of 5,5,7,2 gives 5,2, and the loop below appends 9.
        if (entry < 0 || entry >= kRunEntries || named[std::size_t(entry)] ||
            run.results[std::size_t(entry)] == 0)
            continue;
        named[std::size_t(entry)] = true;
        run.cleared.push_back(entry);
    }
    for (int entry = 0; entry < kRunEntries; ++entry)
        if (run.results[std::size_t(entry)] != 0 && !named[std::size_t(entry)]) run.cleared.push_back(entry);
    return run;
}

}  // namespace jiffy::menus
