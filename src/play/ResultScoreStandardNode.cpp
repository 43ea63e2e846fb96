/*
 * Draws the grade scale and keeps it in step with the score's count. The cells are built once,
 * with index i standing for grade 6 - i, and the setters then only show, hide or move what is
 * there. The new-best show switches the scale to a mode in which the highlight stays hidden, and
 * ends by shaking the parent layer. Pictures that can't be made leave null pointers, which the
 * methods check before use.
 */
#include "play/ResultScoreStandardNode.h"

#include <algorithm>
#include <string>

#include "core/D.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/text/LabelBMFont.h"
#include "play/ResultRules.h"
#include "play/ResultScene.h"

namespace {

constexpr float kCellSpacing = 0.85f;  // cell widths between neighbouring cells
constexpr eng::Vec2 kLetterInCell{0.42f, 0.524f};

void showAfter(eng::Node* node, float seconds) {
    node->runAction(
        eng::sequence(eng::delay(seconds), eng::callWithNode([](eng::Node* n) { n->setOpacity(255); })));
}

// Expects a burst that is already transparent. It appears after the wait, grows to 1.5 in 0.3 s
// and turns transparent again, but stays a child of the scale.
void burstAfter(eng::Node* burst, float seconds) {
    burst->runAction(eng::sequence(eng::delay(seconds),
                                   eng::callWithNode([](eng::Node* n) { n->setOpacity(255); }),
                                   eng::scaleTo(0.3f, 1.5f), eng::fadeOut(0)));
}

}  // namespace

bool ResultScoreStandardNode::init() {
    if (!eng::Node::init()) return false;
    buildCells();
    highlight_ = Utility::createSprite<eng::Sprite>("Result_Scene_score03.png");
    if (highlight_) {
        highlight_->setVisible(false);
        addChild(highlight_, 1);
    }
    pointer_ = Utility::createSprite<eng::Sprite>("Result_Scene_score04.png");
    if (pointer_) addChild(pointer_, 2);
    // Needs the cells and the pointer, so it comes after both are made.
    setCurrTargetPosForScore(0, 0);
    newBestMode_ = false;
    return true;
}

void ResultScoreStandardNode::buildCells() {
    float rowWidth = 0;
    for (int i = 0; i < 7; ++i) {
        eng::Sprite* frame = Utility::createSprite<eng::Sprite>("Result_Scene_score02.png");
        if (!frame) continue;
        const eng::Size size = frame->boundingBox().size;
        // The cells overlap by 15 percent. With frames 100 wide, the centres lie at 50, 135 and so
        // on up to 560, and the row ends at 610.
        frame->setPosition(size.width * (kCellSpacing * float(i) + 0.5f), 0);
        addChild(frame, 0);
        Cell& cell = cells_[size_t(i)];
        cell.lit = Utility::createSprite<eng::Sprite>("Result_Scene_score01.png");
        if (cell.lit) {
            cell.lit->setPosition(frame->position());
            cell.lit->setVisible(false);
            addChild(cell.lit, frame->zOrder());
        }
        const eng::Rect box = frame->boundingBox();
        auto* letter = eng::LabelBMFont::create(std::string(1, kLetters[i]), "WhiteRabbit_210px.fnt");
        letter->setPosition(box.minX() + kLetterInCell.x * box.size.width,
                            box.minY() + kLetterInCell.y * box.size.height);
        addChild(letter, frame->zOrder());
        cell.letter = letter;
        rowWidth = std::max(rowWidth, box.maxX());
    }
    // The row's extent, so that the new-best stamp can be placed along it.
    if (cells_[0].lit) setContentSize({rowWidth, cells_[0].lit->contentSize().height});
}

void ResultScoreStandardNode::setCurrLightIndex(int grade) {
    // Grade 2 lights indices 4 to 6, which are D, E and F. A grade of -1 lights none, while the
    // clamp below still puts the highlight on F.
    for (int i = 0; i < 7; ++i)
        if (cells_[size_t(i)].lit) cells_[size_t(i)].lit->setVisible(i >= 6 - grade);
    const int current = std::clamp(6 - grade, 0, 6);
    if (highlight_ && cells_[size_t(current)].letter) {
        highlight_->setPosition(cells_[size_t(current)].letter->position());
        highlight_->setVisible(!newBestMode_);
    }
}

void ResultScoreStandardNode::setCurrTargetPosForScore(int grade, float fraction) {
    const int i = std::clamp(6 - grade, 0, 6);
    if (!pointer_ || !cells_[size_t(i)].lit) return;
    pointer_->setPosition(jiffy::result::pointerPosition(cells_[size_t(i)].lit->boundingBox(), fraction));
}

// The stamp shrinks from five times its size in 0.1 s. The backing and the first burst appear as
// it lands, and the second burst follows 0.15 s later.
void ResultScoreStandardNode::showHighScore() {
    newBestMode_ = true;
    if (highlight_) highlight_->setVisible(false);
    if (pointer_) pointer_->setVisible(false);
    const float width = contentSize().width;
    if (eng::Sprite* back = Utility::createSprite<eng::Sprite>("Result_Scene_new02.png")) {
        back->setPosition(width * 0.38f, -0.03925f * D::H());
        back->setOpacity(0);
        addChild(back, 2);
        showAfter(back, 0.1f);
    }
    eng::Sprite* stamp = Utility::createSprite<eng::Sprite>("Result_Scene_new01.png");
    // Without the stamp there are no bursts and no shake, as both hang on it.
    if (!stamp) return;
    stamp->setPosition(width * 0.438f, 0.0087f * D::H());
    stamp->setScale(5);
    addChild(stamp, 2);
    for (float wait : {0.1f, 0.1f + 0.15f}) {
        if (eng::Sprite* burst = Utility::createSprite<eng::Sprite>("Result_Scene_light01.png")) {
            burst->setPosition(stamp->position());
            burst->setOpacity(0);
            addChild(burst, 2);
            burstAfter(burst, wait);
        }
    }
    stamp->runAction(eng::sequence(eng::scaleTo(0.1f, 1), eng::call([this] {
                                       // Under a parent of another type the cast gives null and
                                       // the shake is left out.
                                       if (auto* result = dynamic_cast<ResultScene*>(parent()))
                                           result->hightScoreShake();
                                   })));
}
