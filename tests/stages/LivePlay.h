// A stage brought to a moment of live play on the real package: the expert player takes it through
// the card, the demonstration and the count-in (and, where a round waits for the player, into the
// round) and stops in the first step in which the stage is playing, its fingers left as they are (a
// round held by the fingers, as stage 48's, stays live).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Session.h"
#include "StageScript.h"
#include "engine/director/Director.h"
#include "play/GameScene.h"
#include "play/StageTypes.h"
#include "players/Player.h"

namespace stagetest {

// The play host on screen, or null.
inline GameScene* playHostOnScreen() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    return scene && !scene->children().empty() ? dynamic_cast<GameScene*>(scene->children().front())
                                               : nullptr;
}

// A fresh session on the stage, in live play; null (with a failure) when the stage never got there.
inline std::unique_ptr<playtest::Session> openInLivePlay(int stage, bool arcade) {
    auto session = openStage(stage, arcade);
    const nlohmann::json reached =
        session->playWith(playtest::makePlayer("expert", stage, 1), int(GAME_STATUS_PLAYING), false);
    if (reached.value("outcome", "") != "reached") {
        ADD_FAILURE() << "stage " << stage << (arcade ? " arcade" : "")
                      << " never played: " << reached.dump();
        return nullptr;
    }
    return session;
}

}  // namespace stagetest
