// Lets `look` tell the stage on screen (the play host's stage number and the stage's state), and
// `play` the score and stars of the result screen.
#include "Look.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "play/GameScene.h"
#include "play/ResultScene.h"
#include "play/StageLayer.h"

namespace playtest {

namespace {

// The play host is the running scene's layer in stage mode, and a child of the arcade screen.
const GameScene* findPlayHost(const eng::Node* node, int depth) {
    if (!node) return nullptr;
    if (const auto* host = dynamic_cast<const GameScene*>(node)) return host;
    if (depth == 0) return nullptr;
    for (const eng::Node* child : node->children())
        if (const GameScene* host = findPlayHost(child, depth - 1)) return host;
    return nullptr;
}

StageProbe probeStage() {
    const GameScene* host = findPlayHost(eng::Director::shared().runningScene(), 2);
    if (!host) return {};
    const StageLayer* stage = host->getStage();
    return {host->getStageNumber(), stage ? int(stage->gameStatus) : -1};
}

// The result screen is the running scene's first layer.
ResultProbe probeResult() {
    const eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) return {};
    for (const eng::Node* child : scene->children())
        if (const auto* result = dynamic_cast<const ResultScene*>(child))
            return {result->outcome().score, result->outcome().stars};
    return {};
}

const bool installed = [] {
    setStageProbe(probeStage);
    setResultProbe(probeResult);
    return true;
}();

}  // namespace

}  // namespace playtest
