// playtest's `begin` stops where the count-in ends, also in stages whose first round starts by
// waiting (ready) rather than live (playing): there it once ran on to the ring (stage 33) or, where
// the round waits for the player, gave up after a minute (stage 48).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StageScript.h"
#include "play/StageTypes.h"

namespace {

using namespace stagetest;

TEST(Begin, StopsWhereTheCountInEnds) {
    struct Case {
        int stage;
        int stateAfter;
    };
    const Case cases[] = {
        {1, GAME_STATUS_PLAYING},  // live at once
        {33, GAME_STATUS_READY},   // the clocks wait 3 to 7 s for a ring
        {48, GAME_STATUS_READY},   // the round waits for both hands on the buttons
    };
    for (const Case& c : cases) {
        const auto session = openStage(c.stage, false);
        EXPECT_EQ(session->run("begin"), nlohmann::json::object()) << "stage " << c.stage;
        EXPECT_EQ(session->run("look")["stage"].value("state", -1), c.stateAfter) << "stage " << c.stage;
    }
}

}  // namespace
