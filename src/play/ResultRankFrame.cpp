/*
 * Fills a row with pictures and labels placed as fractions of the row's own content size, so the
 * row must have its size before setInitDate is called. That method adds children without removing
 * earlier ones and is meant for one call per row. It keeps the place label, which changeRankNum
 * rewrites later.
 */
#include "play/ResultRankFrame.h"

#include <fmt/format.h>

#include "core/Utility.h"
#include "engine/text/LabelBMFont.h"

namespace {

constexpr const char* kRowFont = "Cartoonist_180px.fnt";

// The position is in the row's coordinates. Returns null when the picture cannot be loaded.
eng::Sprite* addPicture(eng::Node* row, const char* picture, eng::Vec2 at, int z = 0) {
    eng::Sprite* sprite = Utility::createSprite<eng::Sprite>(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    row->addChild(sprite, z);
    return sprite;
}

}  // namespace

void ResultRankFrame::setInitDate(const std::string& place, const std::string& name, const std::string& title,
                                  const std::string& score, bool ownRow) {
    const eng::Size size = contentSize();
    const bool placed = !place.empty();
    if (placed) {
        const eng::Vec2 head{0.28f * size.width, 0.5f * size.height};
        addPicture(this, "FBrank_head01.png", head);
        headCover_ = addPicture(this, "FBrank_head02.png", head);
        if (headCover_) headCover_->setScale(0.95f);
        auto* label = eng::LabelBMFont::create(place, kRowFont);
        label->setPosition(0.1f * size.width, 0.52f * size.height);
        addChild(label);
        placeLabel_ = label;
        // The marks of the player's own row go behind the head picture (-1) and over the row's
        // other children (1). They belong to placed rows: without a place ownRow has no effect.
        if (ownRow) {
            addPicture(this, "FBrank_me.png", {0.28f * size.width, 0.5f * size.height}, -1);
            addPicture(this, "FBrank_ranked05.png", {0.5f * size.width, 0.5f * size.height}, 1);
        }
    }
    // Rows without a place carry their texts further left.
    const float textX = placed ? 0.4f : 0.1f;
    auto* upper = eng::LabelBMFont::create(Utility::toUpper(title), kRowFont);
    upper->setScale(0.5f);
    upper->setAnchorPoint({0, 0.5f});
    upper->setPosition(textX * size.width, 0.3f * size.height);
    addChild(upper);
    auto* points = eng::LabelBMFont::create(score, kRowFont);
    // Anchored at its right edge, so longer scores grow to the left.
    points->setAnchorPoint({1, 0.5f});
    points->setPosition(0.95f * size.width, 0.5f * size.height);
    addChild(points);
    eng::Node* who = Utility::createLabelNode(name.empty() ? "Friend" : name, "Arial-BoldMT", 16, "");
    if (!who) return;
    // The substitute "Friend" is black, a real name white.
    Utility::setLabelNodeColor(who, name.empty() ? eng::kBlack : eng::kWhite);
    who->setAnchorPoint({0, 0.5f});
    who->setPosition(textX * size.width, 0.65f * size.height);
    addChild(who);
}

// The label exists only after setInitDate was given a place, so this is for placed rows.
void ResultRankFrame::changeRankNum(int place) {
    Utility::setLabelNodeString(placeLabel_, fmt::format("{}", place));
}
