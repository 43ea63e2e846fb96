#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class StageSelectScene;

// A stage-select item's badge: 0 never played, else the stage's stars + 1 (1 F to 7 S).
enum RANK_TYPE : int {
    RANK_TYPE_NONE = 0,
    RANK_TYPE_F = 1,
    RANK_TYPE_S = 7,
};

// One tile of a stage-select page: the stage's picture in a frame, its number on a plate, and one
// of four looks: locked (chains, padlock, dark cover, maybe a lock tag), newly unlocked (chains and
// padlock, waiting for its unlock show), never played (new-stage frame and NEW badge) and played
// (grade letter, with a frame animation for S). It carries the unlock show and the S animation.
class StageItem : public eng::Sprite {
  public:
    ~StageItem() override = default;

    void initItem(int rank);
    // Puts (or replaces) the lock tag that asks for `sNeeded` S grades.
    void addLevelLockFlag(int sNeeded);
    // Only an item with six stars animates.
    void sRankAnimation();
    // "0" is the first show of a pass: only it plays the sounds.
    void startDisplayUnlock(const std::string& order);
    void finishDisplayUnlock();
    void finishUpdateRankLB();
    void playSoundForString(const std::string& file);

    int stars = 0;
    int shownNumber = 0;
    int stageId = 0;
    bool unlocked = false;
    bool newlyUnlocked = false;

    eng::Sprite* newBadge() const { return newBadge_; }
    eng::Sprite* padlock() const { return padlock_; }
    eng::Sprite* leftChain() const { return leftChain_; }
    eng::Sprite* rightChain() const { return rightChain_; }
    eng::Sprite* lockTag() const { return lockTag_; }
    eng::LayerColor* darkCover() const { return darkCover_; }
    eng::Node* gradeLabel() const { return gradeLabel_; }
    void removeDarkCover();

  private:
    // Item, page, strip, screen.
    StageSelectScene* screen() const;
    void showNewFrame();

    eng::Sprite* newBadge_ = nullptr;
    eng::Sprite* padlock_ = nullptr;
    eng::Sprite* leftChain_ = nullptr;
    eng::Sprite* rightChain_ = nullptr;
    eng::Sprite* lockTag_ = nullptr;
    eng::LayerColor* darkCover_ = nullptr;
    eng::Node* gradeLabel_ = nullptr;
};
