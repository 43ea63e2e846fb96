/*
 * Turns a sprite that already has its picture into a roulette tile by adding children and, for the
 * top grade, a picture cycle. initItem has to run first: it places the children by the sprite's
 * size and creates the highlight that beSelected and deSelected switch. hasFinished closes a tile,
 * from initItem or on its own.
 */
#include "menus/SelectStageItem.h"

#include <fmt/format.h>

#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"
#include "menus/ArcadeRunLists.h"
#include "menus/MenuKit.h"
#include "play/StageKit.h"

namespace {
constexpr int kFirstSFrame = 3, kLastSFrame = 5;
constexpr float kSFrameTime = 0.1f;
constexpr std::uint8_t kDimOpacity = 70;
}  // namespace

void SelectStageItem::initItem(int grade, bool isAvailable) {
    available = isAvailable;
    const float w = contentSize().width, h = contentSize().height;
    highlight_ = jiffy::menus::picture("select_stage02.png");
    highlight_->setPosition(w / 2, h / 2);
    highlight_->setVisible(false);
    addChild(highlight_, 2);
    if (grade != 0) {
        if (grade == jiffy::menus::kTopGrade) {
            // The random start, 3 to 5, lets S tiles run out of step. sRankAnimation counts up
            // first, so a start of 5 shows picture 3.
            frameIndex_ = eng::Random::shared().below(3) + kFirstSFrame;
            sRankAnimation();
        }
        // The cast also fails on null, so the first letter creates label and shadow, and a later
        // one only changes the text.
        if (auto* label = dynamic_cast<eng::LabelBMFont*>(gradeLabel_)) {
            label->setString(jiffy::menus::gradeLetter(grade));
        } else {
            gradeLabel_ =
                eng::LabelBMFont::create(jiffy::menus::gradeLetter(grade), jiffy::menus::kGradeFont);
            gradeLabel_->setPosition(0.75f * w, 0.3f * h);
            addChild(gradeLabel_, 3);
            eng::Sprite* shadow = jiffy::menus::picture("select_shadow.png");
            shadow->setPosition(0.75f * w, 0.05f * h);
            addChild(shadow, -1);
        }
    }
    if (!available) hasFinished();
}

// Each call queues the next one 0.1 s later, so a round of three pictures takes 0.3 s. Another
// call from outside would start a second chain beside the first.
void SelectStageItem::sRankAnimation() {
    if (++frameIndex_ > kLastSFrame) frameIndex_ = kFirstSFrame;
    jiffy::swapPicture(this, fmt::format("select_stage{:02d}.png", frameIndex_));
    runAction(eng::sequence(eng::delay(kSFrameTime), eng::call([this] { sRankAnimation(); })));
}

void SelectStageItem::beSelected() {
    if (highlight_) highlight_->setVisible(true);
}

void SelectStageItem::deSelected() {
    if (highlight_) highlight_->setVisible(false);
}

// Each call adds one more cover, so close a tile only once. On a tile 200 wide the cover is 160
// wide and starts 20 from the left.
void SelectStageItem::hasFinished() {
    available = false;
    deSelected();
    eng::LayerColor* cover = eng::LayerColor::create({0, 0, 0, kDimOpacity});
    const float w = contentSize().width, h = contentSize().height;
    cover->setContentSize({0.8f * w, 0.8f * h});
    cover->setPosition(0.1f * w, 0.1f * h);
    addChild(cover, -1);
}
