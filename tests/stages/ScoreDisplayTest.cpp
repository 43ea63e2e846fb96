// The score display in live play, on every stage in both modes: no picture of the stage's scene is
// drawn over it. A background added after the display at the same z hid a stage's round timer for
// the whole play, with nothing missing and every rule still kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "LivePlay.h"
#include "core/D.h"
#include "engine/base/Object.h"
#include "play/StageLayer.h"

namespace {

using namespace stagetest;

// The word with its digits and unit, as far as it lies on the screen.
eng::Rect displayBox(const eng::Node& word) {
    eng::Rect box = word.worldBoundingBox();
    float left = box.minX(), bottom = box.minY(), right = box.maxX(), top = box.maxY();
    for (const eng::Node* part : word.children()) {
        if (!part->isVisible()) continue;
        box = part->worldBoundingBox();
        left = std::min(left, box.minX());
        bottom = std::min(bottom, box.minY());
        right = std::max(right, box.maxX());
        top = std::max(top, box.maxY());
    }
    left = std::max(left, 0.0f);
    bottom = std::max(bottom, 0.0f);
    right = std::min(right, D::W());
    top = std::min(top, D::H());
    return {left, bottom, right - left, top - bottom};
}

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX()) &&
           std::min(a.maxY(), b.maxY()) > std::max(a.minY(), b.minY());
}

// The pictures shown at and under `node` whose boxes overlap `box`.
void picturesOver(const eng::Node& node, const eng::Rect& box, std::vector<std::string>& found) {
    if (!node.isVisible()) return;
    std::string picture, text;
    node.describe(picture, text);
    if (!picture.empty() && node.opacity() > 0 && overlaps(node.worldBoundingBox(), box))
        found.push_back(picture);
    for (const eng::Node* child : node.children()) picturesOver(*child, box, found);
}

// What the stage draws after its score word and below its button row, over the display's box. From
// the button row's z up lie the controls and the shows that a stage puts over the whole play (stage
// 19's cry before the slaps, stage 48's mocking boy).
std::vector<std::string> sceneOverDisplay(const StageLayer& stage) {
    std::vector<const eng::Node*> drawn(stage.children().begin(), stage.children().end());
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->zOrder() < b->zOrder(); });
    const auto* row = static_cast<const eng::Node*>(stage.colorButtons->at(stage.colorButtons->size() - 1));
    const eng::Rect box = displayBox(*stage.scoreWord);
    std::vector<std::string> found;
    auto it = std::find(drawn.begin(), drawn.end(), stage.scoreWord.get());
    for (++it; it != drawn.end() && (*it)->zOrder() < row->zOrder(); ++it) picturesOver(**it, box, found);
    return found;
}

struct Play {
    int stage;
    bool arcade;
};

void PrintTo(const Play& play, std::ostream* out) {
    *out << "stage " << play.stage << (play.arcade ? " arcade" : "");
}

std::vector<Play> everyPlay() {
    std::vector<Play> plays;
    for (int stage = 1; stage <= 50; ++stage)
        for (bool arcade : {false, true}) plays.push_back({stage, arcade});
    return plays;
}

class ScoreDisplay : public ::testing::TestWithParam<Play> {};

TEST_P(ScoreDisplay, InLivePlayNoPictureOfTheSceneCoversIt) {
    const Play play = GetParam();
    const auto session = openInLivePlay(play.stage, play.arcade);
    ASSERT_NE(session, nullptr);
    const GameScene* host = playHostOnScreen();
    ASSERT_NE(host, nullptr);
    const StageLayer* stage = host->getStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->gameStatus, GAME_STATUS_PLAYING);
    if (stage->scoreMode == SCORE_MODE_NONE) return;  // no display to keep in view
    ASSERT_NE(stage->scoreWord, nullptr);
    ASSERT_EQ(stage->scoreWord->parent(), stage);
    if (!stage->scoreWord->isVisible()) return;  // stage 47 shows the time only once a card is answered
    const std::vector<std::string> over = sceneOverDisplay(*stage);
    EXPECT_TRUE(over.empty()) << "drawn over the score display: " << ::testing::PrintToString(over);
}

std::string playName(const ::testing::TestParamInfo<Play>& info) {
    return fmt::format("Stage{:02d}{}", info.param.stage, info.param.arcade ? "Arcade" : "");
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ScoreDisplay, ::testing::ValuesIn(everyPlay()), playName);

}  // namespace
