#pragma once

#include <string>

// The store page of the game promoted after all stages of a difficulty (1 easy, 3 hard, 4 insane)
// are cleared. Compiled in from the build option JIFFY_PROMO_LINK_EASY, _HARD or _INSANE (empty
// unless given) and replaced at run time by an environment variable of that name. Empty for
// difficulty 2 and any other: nothing is promoted there.
namespace jiffy {
std::string promotionLink(int difficulty);
}
