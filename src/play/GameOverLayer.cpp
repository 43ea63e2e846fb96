/*
 * Runs a chain of slides in which the end of one action starts the next step: banner, promotion
 * text, picture, download button, then finishAnimation. showClearedBanner has to come first,
 * because it stores the difficulty by which the later steps pick their table row. Normal goes from
 * the banner straight to finishAnimation, and so does a page whose picture or download button
 * can't be made. finishAnimation turns touches on, which lead to stage selection or to the
 * promotion link.
 */
#include "play/GameOverLayer.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/D.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/text/LabelBMFont.h"
#include "host/ProjUtil.h"
#include "play/LoadingLayer.h"
#include "play/PromotionLinks.h"

namespace {

constexpr const char* kBannerFont = "Cartoonist_180px.fnt";
constexpr const char* kPromotionFont = "BigNoodleTitling_120px.fnt";
constexpr float kSlide = 0.3f;         // s for the banner to slide in or out
constexpr float kBannerHold = 3;       // s the banner stays
constexpr float kPageWait = 0.4f;      // s before each part of the promotion page comes in
constexpr float kPageSlide = 0.2f;     // s each part slides
constexpr float kGrow = 0.3f;          // s the download button grows
constexpr float kHopPause = 1.5f;      // s between the download button's hops
constexpr float kHops = 0.45f;         // s for its two hops
constexpr float kLeaveDelay = 0.1f;    // s between the close tap and stage selection
constexpr float kDownloadMargin = 10;  // points around the download button that still hit it

struct Difficulty {
    const char* bannerWord = nullptr;
    eng::Color4B ground;
    const char* promotionText = nullptr;  // three lines, each ending in a line break
    const char* promotionPicture = nullptr;
};

// Index: difficulty - 1. Normal (2) has no promotion page. The grounds are deep red, orange and
// green, hard and insane sharing the green; the banner and the promotion page stand on the plain
// colour.
constexpr std::array<Difficulty, 4> kDifficulties{{
    {"ALL EASY",
     {154, 0, 0, 255},
     "EASY WAS EASY?\nNOW TRY DOG DASH,\nOUR RUNNING GAME\n",
     "cleared_game01.png"},
    {"ALL NORMAL", {202, 95, 0, 255}, "", ""},
    {"ALL HARD",
     {31, 115, 25, 255},
     "HARD? NO PROBLEM.\nNOW TRY GRANNY GOLF,\nOUR PUTTING GAME\n",
     "cleared_game03.png"},
    {"ALL INSANE",
     {31, 115, 25, 255},
     "INSANE HANDS!\nKEEP THEM BUSY IN\nWHISTLE RUSH\n",
     "cleared_game04.png"},
}};

// Out-of-range numbers get the nearest row: 0 gives the easy row and 7 the insane one.
// hasPromotion tests the unclamped number, so it says no to both.
const Difficulty& difficultyRow(int difficulty) {
    return kDifficulties[size_t(std::clamp(difficulty, 1, 4) - 1)];
}

}  // namespace

eng::Scene* GameOverLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (GameOverLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool GameOverLayer::init() {
    if (!eng::Layer::init()) return false;
    closeButton_ = Utility::createSprite<eng::Sprite>("bt_close.png");
    if (closeButton_) {
        closeButton_->setAnchorPoint({1, 1});
        closeButton_->setVisible(false);
        // The margin serves twice: as the button's distance from the top and right edges, and as
        // the gap between the button and the promotion text. It stays 0 without the picture.
        margin_ = closeButton_->boundingBox().size.width / 2;
        closeButton_->setPosition(D::W() - margin_, D::H() - margin_);
        addChild(closeButton_, 1);
    }
    return true;
}

void GameOverLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

// Decides both whether the banner is followed by the promotion page and whether a tap on the
// download button looks up a link.
bool GameOverLayer::hasPromotion() const {
    const int d = int(difficulty_);
    return d == 1 || d == 3 || d == 4;
}

void GameOverLayer::showClearedBanner(int difficulty) {
    difficulty_ = float(difficulty);
    const Difficulty& row = difficultyRow(difficulty);
    addChild(eng::LayerColor::create(row.ground), 0);
    eng::Node* banner = eng::Node::create();
    addChild(banner, 0);
    float y = 0, width = 0, height = 0;
    for (const char* line : {"WELL DONE.", row.bannerWord, "STAGES", "CLEARED."}) {
        auto* label = eng::LabelBMFont::create(line, kBannerFont);
        label->setAnchorPoint({0.5f, 1});
        label->setPosition(0, y);
        banner->addChild(label);
        const eng::Size size = label->boundingBox().size;
        y -= size.height;
        height += size.height;
        width = std::max(width, size.width);
    }
    // The origin is the top centre of the block. Half the width past the right edge hides it
    // entirely, and half the height above the centre puts its middle at mid-screen.
    banner->setPosition(D::W() + width / 2, D::CY() + height / 2);
    const float bannerY = banner->y();
    // Normal has no promotion page: the close button comes straight after the banner.
    eng::Action* next = hasPromotion()
                            ? eng::callWithNode([this](eng::Node* node) { freeTitle1WordOut(node); })
                            : eng::call([this] { finishAnimation(); });
    // The slide out ends half a width left of the screen, so the widest line is gone too. The next
    // step starts after 0.3 + 3 + 0.3 = 3.6 s.
    banner->runAction(eng::sequence(eng::moveTo(kSlide, {D::CX(), bannerY}), eng::delay(kBannerHold),
                                    eng::moveTo(kSlide, {-width / 2, bannerY}), next));
}

void GameOverLayer::freeTitle1WordOut(eng::Node* banner) {
    // The banner may be freed by this, so nothing below uses it.
    banner->removeFromParent(true);
    auto* text = eng::LabelBMFont::create(difficultyRow(int(difficulty_)).promotionText, kPromotionFont, 0,
                                          eng::TextAlignment::Center);
    text->setAnchorPoint({0.5f, 1});
    // The scale is set before the box is measured, since the start position depends on the
    // enlarged width: 200 points become 250, and the text starts at x = -125.
    text->setScale(1.25f);
    // The close button is anchored at its top, so its bottom is y less its height. On a screen 480
    // high with a 40-point square button, the margin is 20, the button's bottom 420 and the text's
    // top 400.
    const float closeBottom =
        closeButton_ ? closeButton_->y() - closeButton_->boundingBox().size.height : D::H();
    const float y = closeBottom - margin_;
    text->setPosition(-text->boundingBox().size.width / 2, y);
    addChild(text, 0);
    text->runAction(eng::sequence(eng::delay(kPageWait), eng::moveTo(kPageSlide, {D::CX(), y}),
                                  eng::callWithNode([this](eng::Node* node) { freeTitle2MoveIn(node); })));
}

void GameOverLayer::freeTitle2MoveIn(eng::Node* text) {
    eng::Sprite* picture =
        Utility::createSprite<eng::Sprite>(difficultyRow(int(difficulty_)).promotionPicture);
    // Ending here still brings up touches and the close button; a bare return would leave the
    // player without a way out.
    if (!picture) return finishAnimation();
    // The text's y is its top edge. With the top at 400 and a height of 160 its bottom is 240, and
    // the picture's centre goes to 120.
    const float y = (text->y() - text->boundingBox().size.height) / 2;  // midway below the text
    picture->setPosition(D::W() + picture->boundingBox().size.width / 2, y);
    addChild(picture, 0);
    picture->runAction(eng::sequence(eng::delay(kPageWait), eng::moveTo(kPageSlide, {D::CX(), y}),
                                     eng::callWithNode([this](eng::Node* node) { freeImgMoveIn(node); })));
}

void GameOverLayer::freeImgMoveIn(eng::Node* picture) {
    downloadButton_ = Utility::createSprite<eng::Sprite>("bt_download.png");
    if (!downloadButton_) return finishAnimation();
    const eng::Size pictureSize = picture->boundingBox().size;
    // Measured before the button is shrunk to 0.01 below, as the placement needs its full width.
    const float buttonWidth = downloadButton_->boundingBox().size.width;
    // Flush with the picture's right edge; on the hard page with its left edge.
    const float x = int(difficulty_) == 3 ? D::W() / 2 - pictureSize.width / 2 + buttonWidth / 2
                                          : D::W() / 2 + pictureSize.width / 2 - buttonWidth / 2;
    downloadButton_->setAnchorPoint({0.5f, 0.5f});
    downloadButton_->setPosition(x, picture->y() - 0.4f * pictureSize.height);
    downloadButton_->setScale(0.01f);
    addChild(downloadButton_, 0);
    // finishAnimation waits for the growth to end, because it takes the hop's height from the
    // button's current size.
    downloadButton_->runAction(eng::sequence(eng::delay(kPageWait),
                                             eng::easeBackInOut(eng::scaleTo(kGrow, 1)),
                                             eng::call([this] { finishAnimation(); })));
}

void GameOverLayer::finishAnimation() {
    setTouchEnabled(true);
    if (closeButton_) closeButton_->setVisible(true);
    // There is no download button after the normal banner or when a picture was missing, so
    // nothing hops.
    if (!downloadButton_) return;
    const float hop = downloadButton_->boundingBox().size.height / 2;
    // The jump has no offset, so the button lands where it started and doesn't drift over the
    // repeats.
    downloadButton_->runAction(
        eng::repeatForever(eng::sequence(eng::delay(kHopPause), eng::jumpBy(kHops, {0, 0}, hop, 2))));
}

void GameOverLayer::touchesBegan(const eng::TouchSet& touches) {
    setTouchEnabled(false);
    for (eng::Touch* touch : touches) {
        const eng::Vec2 at = touch->location();
        if (closeButton_) {
            const eng::Size size = closeButton_->boundingBox().size;
            // The margins are twice the button's own size, so taps well away from the small
            // picture still close. For a given touch this test comes first and wins where the two
            // areas overlap.
            if (Utility::getBoundingBox(closeButton_, 2 * size.width, 2 * size.height).containsPoint(at)) {
                addChild(LoadingLayer::create(), 0);
                runAction(eng::sequence(eng::delay(kLeaveDelay), eng::call([] {
                                            Utility::getInstance()->delayToGotoStageSelectScene(0);
                                        })));
                // Touches stay off here, so the leave can't be started twice while the delay runs.
                return;
            }
        }
        if (downloadButton_ &&
            Utility::getBoundingBox(downloadButton_, kDownloadMargin, kDownloadMargin).containsPoint(at)) {
            if (hasPromotion()) {
                const std::string link = jiffy::promotionLink(int(difficulty_));
                if (!link.empty()) ProjUtil::openURL(link);
            }
            // One event opens at most one link. Touches then come back on, since the player stays
            // on this screen.
            break;
        }
    }
    setTouchEnabled(true);
}
