/*
 * Builds one page of stage tiles from the saved lock list and the order of the current pack.
 * prepareSelectStage comes first, since it sets the page index and the tiles that the other
 * methods work on. findUnlockStage then reports stages waiting for their unlock show, and
 * checkLockMethod hangs the S-count tag on a tile that is still locked. Taps arrive from the
 * screen, and a hit on an open tile goes back to it to start the stage.
 */
#include "menus/StageSelectLayer.h"

#include <algorithm>
#include <string>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/text/LabelBMFont.h"
#include "host/ProjUtil.h"
#include "menus/MenuKit.h"
#include "menus/StageItem.h"
#include "menus/StageSelectScene.h"

namespace {

constexpr float kBaseHeight = 0.12f;  // of H: the bottom row stands on it
constexpr const char* kBackgrounds[] = {"select_easy_bg.jpg", "select_normal_bg.jpg", "select_hard_bg.jpg",
                                        "select_insane_bg.jpg"};

// The S-count lock tag of a page: from which slot on it is given, its number, and the highest pack
// S count that still shows it. Page 1 has none.
struct LockRow {
    int firstSlot, lastSlot, sNeeded, sAtMost;
};
// In each row sAtMost is one less than sNeeded, so the tag goes as soon as the count is reached:
// slots 7 to 12 ask for 3 and show it up to 2.
constexpr LockRow kLockRows[] = {{19, 24, 16, 15}, {13, 18, 10, 9}, {7, 12, 3, 2}};

bool secondPack() {
    return DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK);
}

std::vector<int> lockList() {
    return jiffy::menus::readNumbers(DataManager::getStringForKey(SAVE_KEY_LOCK_LIST)->text());
}

// A position past the end of the list counts as locked, so a short or empty list is fine.
bool isOpen(const std::vector<int>& locks, int position) {
    return position < int(locks.size()) && locks[std::size_t(position)] > 0;
}

}  // namespace

StageSelectLayer::StageSelectLayer() {
    SoundManager::setVolumeMusic(SOUND_VOLUME(DataManager::getIntegerForKey(SAVE_KEY_MUSIC_LEVEL)));
}

StageSelectLayer::~StageSelectLayer() = default;

bool StageSelectLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchEnabled(false);
    return true;
}

// Pages count from 1, and the page must lie within the pack because its order is indexed directly.
// Tiles of an earlier call are removed first, so the page can be rebuilt.
void StageSelectLayer::prepareSelectStage(int page) {
    pageIndex_ = page;
    const bool second = secondPack();
    const std::vector<int>& order = jiffy::menus::packOrder(second);
    for (StageItem* item : items_) item->removeFromParent();
    items_.clear();
    const std::vector<int> locks = lockList();
    const float y0 = kBaseHeight * D::H();
    for (int i = 0; i < jiffy::menus::kPageSize; ++i) {
        // Position in the pack from 0: page 2 with i = 0 gives 6, shown as 7 in the first pack and
        // 31 in the second.
        const int p = jiffy::menus::kPageSize * (page - 1) + i;
        const int stage = order[std::size_t(p)];
        StageItem* item = Utility::createSprite<StageItem>("select_stage01.png");
        if (!item) continue;
        item->stageId = stage;
        const float w = item->contentSize().width, h = item->contentSize().height;
        eng::Sprite* thumbnail = jiffy::menus::picture(jiffy::menus::thumbnailOf(stage));
        thumbnail->setPosition(w / 2, h / 2);
        item->addChild(thumbnail, -2);
        item->unlocked = isOpen(locks, p);
        // Open in the lock list but not yet recorded as unlocked means that the show is still due.
        // This and the fields around it must be set before initItem reads them.
        item->newlyUnlocked = item->unlocked && !DataManager::isStageUnlocked(stage);
        item->setAnchorPoint({0.5f, 0});
        // Fills the left column from the top, then the right one: i = 0 gives row 2 at the top
        // left, i = 4 gives row 1 in the middle of the right column.
        const int row = 2 - i % 3;
        item->setPosition(i < 3 ? D::CX() - w / 2 : D::CX() + w / 2, y0 + float(row) * h);
        addChild(item, 5);
        if (DataManager::getCompareKeyOfStage(stage) != 0) {
            item->stars = DataManager::getStarOfStage(stage);
            // A played stage with no stars gets rank 1, an F, which keeps it apart from one never
            // played.
            item->initItem(item->stars + 1);
        } else {
            item->initItem(RANK_TYPE_NONE);
        }
        eng::Sprite* plate = jiffy::menus::picture("select_digital.png");
        plate->setAnchorPoint({0.5f, 1});
        plate->setPosition(0.1f * w, h);
        item->addChild(plate, 3);
        item->shownNumber = p + (second ? 25 : 1);
        // A bare number has no translation, so it is always drawn in the bitmap font.
        auto* number = eng::LabelBMFont::create(std::to_string(item->shownNumber), jiffy::menus::kNumberFont);
        number->setColor(eng::kWhite);
        number->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
        plate->addChild(number);
        items_.push_back(item);
    }
}

// Reads the index stored by prepareSelectStage; before that call it would take the first page's
// picture.
void StageSelectLayer::setTitle() {
    eng::Sprite* background = jiffy::menus::picture(kBackgrounds[std::clamp(pageIndex_, 1, 4) - 1]);
    background->setPosition(0.5f * D::W(), 0.5f * D::H());
    addChild(background, -1);
}

// Reads the lock list afresh and takes each tile's index as its slot on the page. It goes through
// all the tiles even after a find, so that each new one is flagged.
bool StageSelectLayer::findUnlockStage() {
    const std::vector<int> locks = lockList();
    bool found = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        StageItem* item = items_[i];
        item->unlocked = isOpen(locks, jiffy::menus::kPageSize * (pageIndex_ - 1) + int(i));
        if (item->unlocked && !DataManager::isStageUnlocked(item->stageId)) {
            item->newlyUnlocked = true;
            item->removeDarkCover();
            found = true;
        }
    }
    return found;
}

void StageSelectLayer::checkLockMethod() {
    const int sCount = ProjUtil::getTotalS();
    const int slotOffset = secondPack() ? 24 : 0;
    for (StageItem* item : items_) {
        if (item->unlocked || item->newlyUnlocked) continue;
        // Brings second-pack numbers back to 1 to 24: 31 becomes slot 7.
        const int slot = item->shownNumber - slotOffset;
        for (const LockRow& row : kLockRows) {
            if (slot < row.firstSlot || slot > row.lastSlot || sCount > row.sAtMost) continue;
            item->addLevelLockFlag(row.sNeeded);
            // One tag per page, on the first locked tile that qualifies. A repeated call replaces
            // the tag on that tile instead of stacking another.
            return;
        }
    }
}

bool StageSelectLayer::touchBegan(eng::Touch* touch) {
    eng::Node* strip = parent();
    auto* owner = dynamic_cast<StageSelectScene*>(strip ? strip->parent() : nullptr);
    // The page's own touch is off, so the screen's switch decides whether taps count.
    if (!owner || !owner->isTouchEnabled()) return false;
    for (StageItem* item : items_) {
        if (!Utility::getBoundingBox(item).containsPoint(touch->location())) continue;
        if (item->unlocked) owner->showStageTitle(item);
        // A locked tile also takes the tap, without opening anything.
        return true;
    }
    return false;
}
