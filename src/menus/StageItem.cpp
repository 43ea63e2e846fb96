/*
 * Builds and animates one tile of the stage-select page, from its chains and padlock to its NEW
 * badge or grade letter. initItem picks the look from the tile's public fields, so the page has to
 * fill those in first. Later the screen starts the unlock show or the S animation on the tile. An
 * unlock show ends by climbing the node tree back to the screen, which then accepts touches again.
 */
#include "menus/StageItem.h"

#include <vector>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "engine/text/LabelBMFont.h"
#include "menus/MenuKit.h"
#include "menus/StageSelectScene.h"
#include "play/StageKit.h"

namespace {

constexpr float kT = 0.03f;  // s, the beat of the unlock show
constexpr float kSFrameTime = 0.1f;
constexpr float kTagTilt = -6;
constexpr float kTagTextSize = 20;
constexpr float kTagNeedEnd = 0.42f;     // of the tag's width: where "需要" ends
constexpr float kTagCountStart = 0.65f;  // where "X%d" starts
constexpr float kTagTextHeight = 0.43f;
constexpr std::uint8_t kCoverOpacity = 100;

// Swings by -degrees and back three times, so the net turn is zero and any tilt the caller gave
// stays. With a beat of 0.03 s one swing lasts 0.06 s and the whole wobble 0.36 s.
eng::IntervalAction* wobble(float degrees, float beat) {
    return eng::repeat(eng::sequence(eng::rotateBy(2 * beat, -degrees), eng::rotateBy(2 * beat, degrees)), 3);
}

// Relative move, so each part drops a full D::H() from wherever it hangs, in 0.3 s. The node stays
// a child of the tile afterwards.
eng::IntervalAction* fallOff() {
    return eng::easeOut(eng::moveBy(10 * kT, {0, -D::H()}), 0.8f);
}

}  // namespace

// Gives null while the tile is not attached that deep or when the node found is of another type,
// so callers test the result.
StageSelectScene* StageItem::screen() const {
    eng::Node* page = parent();
    eng::Node* strip = page ? page->parent() : nullptr;
    return dynamic_cast<StageSelectScene*>(strip ? strip->parent() : nullptr);
}

void StageItem::showNewFrame() {
    jiffy::swapPicture(this, "select_stage06.png");
}

// Meant to run once per tile: it adds children without taking earlier ones away.
void StageItem::initItem(int rank) {
    lockTag_ = nullptr;
    const float w = contentSize().width, h = contentSize().height;
    // A stage that is open but not yet recorded as unlocked fails the second test, so it still
    // gets the chains and padlock that its show will drop.
    if (unlocked && DataManager::isStageUnlocked(stageId)) {
        if (rank >= RANK_TYPE_F && rank <= RANK_TYPE_S) {
            // A stage with a fresh record does not animate yet: the screen's stamp starts the
            // loop, and starting it here too would run it twice on one sprite.
            if (rank == RANK_TYPE_S && stageId != DataManager::getIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE))
                sRankAnimation();
            gradeLabel_ = eng::LabelBMFont::create(jiffy::menus::gradeLetter(rank), jiffy::menus::kGradeFont);
            gradeLabel_->setPosition(0.75f * w, 0.3f * h);
            addChild(gradeLabel_, 3);
            eng::Sprite* shadow = jiffy::menus::picture("select_shadow.png");
            shadow->setPosition(0.75f * w, 0.05f * h);
            addChild(shadow, -1);
        } else {
            newBadge_ = jiffy::menus::picture("select_new.png");
            newBadge_->setPosition(0.5f * w, 0.88f * h);
            addChild(newBadge_, 5);
            showNewFrame();
        }
        return;
    }
    leftChain_ = jiffy::menus::picture("select_lock01.png");
    leftChain_->setAnchorPoint({0, 0.5f});
    leftChain_->setPosition(0, 0.52f * h);
    addChild(leftChain_, 5);
    rightChain_ = jiffy::menus::picture("select_lock02.png");
    rightChain_->setAnchorPoint({1, 0.5f});
    rightChain_->setPosition(0.98f * w, 0.52f * h);
    addChild(rightChain_, 5);
    padlock_ = jiffy::menus::picture("select_lock03.png");
    padlock_->setPosition(0.5f * w, 0.44f * h);
    addChild(padlock_, 5);
    if (newlyUnlocked) return;
    // At -1 the cover lies over the thumbnail, which the page adds at -2, while the chains and
    // padlock at 5 stay undimmed.
    darkCover_ = eng::LayerColor::create({0, 0, 0, kCoverOpacity});
    darkCover_->setContentSize({0.8f * w, 0.8f * h});
    darkCover_->setPosition(0.1f * w, 0.1f * h);
    addChild(darkCover_, -1);
}

void StageItem::removeDarkCover() {
    if (!darkCover_) return;
    darkCover_->removeFromParent();
    darkCover_ = nullptr;
}

void StageItem::addLevelLockFlag(int sNeeded) {
    if (lockTag_) lockTag_->removeFromParent();
    lockTag_ = jiffy::menus::picture("select_stage07.png");
    lockTag_->setPosition(0.5f * contentSize().width, 0.5f * contentSize().height);
    lockTag_->setRotation(kTagTilt);
    addChild(lockTag_, 7);
    const eng::Size tag = lockTag_->contentSize();

    // Half the label's width is taken off so that its right end, not its centre, meets the 0.42
    // mark.
    eng::Node* need = Utility::createLabelNode("需要", "Arial-BoldMT", kTagTextSize, "");
    need->setPosition(kTagNeedEnd * tag.width - need->contentSize().width / 2, kTagTextHeight * tag.height);
    lockTag_->addChild(need);
    eng::Node* count = Utility::createLabelNode("X%d", "Arial-BoldMT", kTagTextSize, "");
    // The number goes into the text the label really holds, read back from it. This has to come
    // before the positioning below, which uses the final width.
    Utility::setLabelNodeString(count, jiffy::menus::withNumber(Utility::getLabelNodeString(count), sNeeded));
    count->setPosition(kTagCountStart * tag.width + count->contentSize().width / 2,
                       kTagTextHeight * tag.height);
    lockTag_->addChild(count);
}

void StageItem::sRankAnimation() {
    if (stars < 6) return;
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    // A picture that does not load is left out. With all three, one loop lasts 0.3 s.
    for (const char* name : {"select_stage03.png", "select_stage04.png", "select_stage05.png"})
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(name)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    if (frames.empty()) return;
    eng::Animation* animation = eng::Animation::create(std::move(frames), kSFrameTime, 1);
    animation->setRestoreOriginalFrame(false);
    runAction(eng::repeatForever(eng::animate(animation)));
}

void StageItem::playSoundForString(const std::string& file) {
    SoundManager::playEffect(file);
}

void StageItem::startDisplayUnlock(const std::string& order) {
    // Text that does not start with a number also gives 0 and so counts as the first show.
    const bool first = std::atoi(order.c_str()) == 0;
    const auto sound = [this, first](const char* file) -> eng::Action* {
        // A zero delay takes the sound's place, so silent shows keep the same steps and timing.
        if (!first) return eng::delay(0);
        return eng::call([this, file] { playSoundForString(file); });
    };
    // The tile tilts to 10 degrees, swings between -10 and 10, and ends upright.
    runAction(eng::sequence(eng::rotateBy(kT, 10), wobble(20, kT), eng::rotateBy(kT, -10)));
    if (padlock_)
        padlock_->runAction(
            eng::sequence(eng::rotateBy(kT, 15), sound("unlock.mp3"), wobble(30, kT), fallOff()));
    if (leftChain_)
        leftChain_->runAction(eng::sequence(eng::rotateBy(kT, 10), sound("chainDrop.mp3"), wobble(20, kT),
                                            eng::rotateTo(2 * kT, 40), fallOff()));
    if (rightChain_)
        rightChain_->runAction(
            eng::sequence(eng::rotateBy(kT, 10), wobble(20, kT), eng::rotateTo(4 * kT, -40), fallOff()));

    newBadge_ = jiffy::menus::picture("select_new.png");
    newBadge_->setPosition(0.5f * contentSize().width, 0.88f * contentSize().height);
    newBadge_->setRotation(10);
    addChild(newBadge_);
    // The badge waits 0.75 s, when the left chain has just finished falling. It grows for 0.4 s
    // while rocking between 10 and -10 degrees, then settles at 0 degrees and scale 1 in 0.06 s,
    // so the show ends after about 1.21 s.
    newBadge_->runAction(eng::sequence(
        eng::delay(25 * kT), sound("newPop.mp3"),
        eng::spawn(eng::easeBounceOut(eng::scaleTo(0.4f, 1.4f)),
                   eng::repeat(eng::sequence(eng::rotateBy(0.06f, -20), eng::rotateBy(0.06f, 20)), 3)),
        eng::spawn(eng::rotateBy(0.06f, -10), eng::scaleTo(0.06f, 1)),
        eng::call([this] { finishDisplayUnlock(); })));

    if (lockTag_) {
        lockTag_->removeFromParent();
        lockTag_ = nullptr;
    }
}

// Runs at the end of each unlock show, so with several shows the screen gets this call several
// times.
void StageItem::finishDisplayUnlock() {
    showNewFrame();
    if (StageSelectScene* owner = screen()) owner->canSelectStageNow();
}

void StageItem::finishUpdateRankLB() {
    if (StageSelectScene* owner = screen()) owner->canSelectStageNow();
}
