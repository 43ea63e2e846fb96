/*
 * Builds the child nodes of a ranking frame in one of two layouts: a stage tile for an overview,
 * or a row with a score. Both setup methods place nodes by fractions of the frame's current size,
 * so its picture and scale must be settled beforehand. They only add children and remove none, so
 * a second call on the same frame would stack a second set over the first.
 */
#include "social/RankFrame.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/Utility.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/LabelBMFont.h"

namespace {

constexpr const char* kPlaceFont = "Cartoonist_308px.fnt";
constexpr const char* kRowFont = "Cartoonist_180px.fnt";

eng::Node* bitmapLabel(const std::string& text, const char* font) {
    return eng::LabelBMFont::create(text, font);
}

// Returns null and adds nothing when the sprite cannot be created, so a caller must test the
// result before using it.
template <class T = eng::Sprite>
T* addPicture(eng::Node* parent, const char* picture, eng::Vec2 at, int z = 0) {
    T* sprite = Utility::createSprite<T>(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

std::string RankFrame::stagePicture(int stage) {
    const std::string name = fmt::format("select_image{:02d}.png", stage);
    // Stage 3 gives "select_image03.png". The existence test needs the suffixed name, but the
    // plain one is returned.
    return eng::FileUtils::shared().isFileExist(Utility::addSuffix(name)) ? name : "select_image24.png";
}

void RankFrame::setInitDataForOverView(int page, int stage, bool locked, int place) {
    const float w = contentSize().width, h = contentSize().height;
    // Children inherit the frame's scale. At a scale of 0.5 the factor 2 brings the marker and the
    // play button back to their own size; a scale of 0 has no inverse, so 1 is used.
    const float unscale = scale() != 0 ? 1 / scale() : 1;
    eng::Sprite* picture = addPicture(this, stagePicture(stage).c_str(), {w * 0.5f, h * 0.5f}, -1);
    if (eng::Sprite* digital = Utility::createSprite<eng::Sprite>("select_digital.png")) {
        digital->setAnchorPoint({0.5f, 1});
        digital->setPosition(w * 0.1f, h);
        addChild(digital, 3);
        eng::Node* number = Utility::createLabelNode(std::to_string(page), "ArialMT", 32, "Hiruko_110px.fnt");
        Utility::setLabelNodeColor(number, {255, 255, 255});
        number->setPosition(digital->contentSize().width / 2, digital->contentSize().height / 2);
        digital->addChild(number);
    }
    const eng::Vec2 markerAt{w * 1.4f, h * 0.5f};
    eng::Node* marker = nullptr;
    if (locked) {
        if (picture) picture->setColor({150, 150, 150});
        if (eng::Sprite* lock = addPicture(this, "select_lock03.png", {w * 0.825f, h * 0.3f})) {
            lock->setScale(0.86f);
            lock->setRotation(-20);
        }
    }
    // The lock outranks the place. A place below 1 also shows "L" but, unlike a locked stage,
    // still gets the play button further down. Place 1 is a picture, and place 7 reads "N7".
    if (locked || place < 1) {
        marker = bitmapLabel("L", kPlaceFont);
    } else if (place == 1) {
        marker = Utility::createSprite<eng::Sprite>("ranking_champion.png");
    } else {
        marker = bitmapLabel(fmt::format("N{}", place), kPlaceFont);
    }
    if (marker) {
        marker->setPosition(markerAt);
        marker->setScale(unscale);
        addChild(marker, 1);
    }
    if (locked) return;
    tilePlayButton_ = addPicture(this, "FBrank_button06.png", {w * 2.12f, h * 0.5f}, 1);
    if (tilePlayButton_) tilePlayButton_->setScale(unscale);
}

void RankFrame::addPhoto(float w, float h, bool isPlayer) {
    eng::Sprite* frame = addPicture(this, "FBrank_head01.png", {w * 0.28f, h * 0.5f});
    photoSprite_ = addPicture(this, "FBrank_head02.png", {w * 0.28f, h * 0.5f}, 1);
    if (photoSprite_) photoSprite_->setScale(0.95f);
    if (!isPlayer) return;
    if (frame)
        if (eng::Sprite* me = Utility::createSprite<eng::Sprite>("FBrank_me.png")) {
            me->setPosition(frame->contentSize().width + me->contentSize().width * 0.3f,
                            frame->contentSize().height * 0.5f);
            frame->addChild(me, -1);
        }
    // z 2 lies above the photo (1) and below the labels (3) that setInitDateForStage adds.
    addPicture(this, "FBrank_ranked05.png", {w * 0.5f, h * 0.5f}, 2);
}

void RankFrame::setInitDateForStage(const std::string* place, const std::string* name,
                                    const std::string& unit, const std::string& score, bool isPlayer) {
    const eng::Size size = boundingBox().size;
    const float w = size.width, h = size.height, W = D::W();
    if (place) {
        addPhoto(w, h, isPlayer);
        placeLabel_ = bitmapLabel(*place, kRowFont);
        placeLabel_->setAnchorPoint({0.5f, 0.5f});
        placeLabel_->setPosition(w * 0.1f, h * 0.52f);
        addChild(placeLabel_, 3);
    }
    unitLabel_ = bitmapLabel(Utility::toUpper(unit), kRowFont);
    unitLabel_->setScale(0.5f);
    unitLabel_->setAnchorPoint({0, 0});
    scoreLabel_ = bitmapLabel(score, kRowFont);
    scoreLabel_->setAnchorPoint({1, 0.5f});
    nameLabel_ = Utility::createLabelNode(name ? *name : std::string("Friend"), "Arial-BoldMT", 16, "");
    Utility::setLabelNodeColor(nameLabel_, name ? eng::Color3B{255, 255, 255} : eng::Color3B{0, 0, 0});
    nameLabel_->setAnchorPoint({1, 0});
    // The score is right-aligned and leaves room for the unit behind it, so the unit needs its
    // text and its 0.5 scale before it is measured here. With a place, w = 600, W = 640 and a unit
    // 40 wide, the score ends at 600 - 40 - 19.2 = 540.8 and the unit runs from there to 580.8.
    const float unitWidth = unitLabel_->boundingBox().size.width;
    scoreLabel_->setPosition(place ? eng::Vec2{w - unitWidth - 0.03f * W, h * 0.52f}
                                   : eng::Vec2{w - unitWidth - 0.07f * W, h * 0.54f});
    const eng::Rect scoreBox = scoreLabel_->boundingBox();
    unitLabel_->setPosition(scoreBox.maxX(), scoreBox.minY() + unitLabel_->boundingBox().size.height * 0.1f);
    nameLabel_->setPosition(place ? eng::Vec2{w * 0.92f, h * 0.05f} : eng::Vec2{w * 0.89f, h * 0.13f});
    addChild(scoreLabel_, 3);
    addChild(unitLabel_, 3);
    addChild(nameLabel_, 3);
}
