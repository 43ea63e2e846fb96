#include "play/PromotionLinks.h"

#include <cstdlib>

#ifndef JIFFY_PROMO_LINK_EASY
#define JIFFY_PROMO_LINK_EASY ""
#endif
#ifndef JIFFY_PROMO_LINK_HARD
#define JIFFY_PROMO_LINK_HARD ""
#endif
#ifndef JIFFY_PROMO_LINK_INSANE
#define JIFFY_PROMO_LINK_INSANE ""
#endif

namespace jiffy {

namespace {

// Read at every call, so that a launcher or a test can point elsewhere at any time.
std::string value(const char* name, const char* builtIn) {
    const char* fromEnvironment = std::getenv(name);
    return fromEnvironment ? fromEnvironment : builtIn;
}

}  // namespace

std::string promotionLink(int difficulty) {
    switch (difficulty) {
        case 1:
            return value("JIFFY_PROMO_LINK_EASY", JIFFY_PROMO_LINK_EASY);
        case 3:
            return value("JIFFY_PROMO_LINK_HARD", JIFFY_PROMO_LINK_HARD);
        case 4:
            return value("JIFFY_PROMO_LINK_INSANE", JIFFY_PROMO_LINK_INSANE);
        default:
            return {};
    }
}

}  // namespace jiffy
