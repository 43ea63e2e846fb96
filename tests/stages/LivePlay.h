// A stage brought to a moment of live play on the real package, for tests that look at what a round
// does while it runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Look.h"
#include "Session.h"
#include "StageScript.h"
#include "engine/director/Director.h"
#include "play/GameScene.h"
#include "play/StageTypes.h"
#include "players/Player.h"

namespace stagetest {

// The play host on screen: the running scene's layer, or a layer's child (inside the arcade screen).
inline GameScene* playHostOnScreen() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->children()) {
        if (auto* host = dynamic_cast<GameScene*>(child)) return host;
        for (eng::Node* grandchild : child->children())
            if (auto* host = dynamic_cast<GameScene*>(grandchild)) return host;
    }
    return nullptr;
}

// Taps the middle of the first node on screen that shows `picture`.
inline void tapPicture(playtest::Session& session, const char* picture) {
    const playtest::Screen seen = playtest::captureScreen();
    const playtest::SeenNode* node = seen.find(picture);
    ASSERT_NE(node, nullptr) << picture << " is not on screen";
    session.run("tap " + std::to_string(node->center().x) + " " + std::to_string(node->center().y));
}

// Opens the stage, gets through card and demonstration and waits out the count-in. A first round
// that waits before it goes live (for a ring, say) is waited for up to `patience` seconds; one that
// waits for the player stays waiting. The stage is then between the count-in and the first round's
// end: ready (4) or playing (5).
inline std::unique_ptr<playtest::Session> openLivePlay(int stage, bool arcade, double patience = 8) {
    auto session = openStage(stage, arcade);
    EXPECT_EQ(session->run("begin"), nlohmann::json::object()) << "stage " << stage;
    const double start = session->time();
    while (playtest::stageOnScreen().state == GAME_STATUS_READY && session->time() - start < patience)
        session->steps(1);
    return session;
}

// As openLivePlay, but the expert player takes the stage on, also into a round that waits for the
// player, and stops in the first step in which the stage is playing, its fingers left as they are (a
// round held by the fingers, as stage 48's, stays live). Null (with a failure) when the stage never
// got there.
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
