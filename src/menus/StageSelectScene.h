#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class SlidePageLayer;
class StageItem;
class StageSelectLayer;

// Stage selection: the 24 stages of the current pack as four pages of six on a strip that a finger
// drags sideways, with a dot per page. Built after a play, it first plays an unlock show for every
// newly opened stage and a stamp for the stage with a new record, and takes touches only after them.
// A tap on an unlocked stage plays it.
class StageSelectScene : public eng::Layer {
  public:
    static constexpr int kPages = 4;

    static eng::Scene* scene();
    static StageSelectScene* create() { return eng::makeAutoreleased<StageSelectScene>(); }
    StageSelectScene();
    ~StageSelectScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;
    void keyBackClicked() override;

    void checkPagePosition(bool forward, int extraPages);
    void moveToTargetPage(int index, bool thenShows);
    void checkPageUnlock();
    void canSelectStageNow();
    void randomJumpS();
    void showStageTitle(StageItem* item);
    void playStage();
    void playSoundForString(const std::string& file);

    // Set by the way into stage selection; never read.
    void setEntryFlag(bool flag) { entryFlag_ = flag; }

    int nowPageIdx() const { return nowPageIdx_; }
    int unlockPage() const { return unlockPage_; }
    eng::Node* pageContainer() const { return pageContainer_; }
    const std::vector<StageSelectLayer*>& pages() const { return pages_; }
    const std::vector<eng::Sprite*>& pageDots() const { return pageDots_; }
    eng::Sprite* backButton() const { return backButton_; }
    SlidePageLayer* swipeHint() const { return swipeHint_; }
    float pageWidth() const { return totalWidth_ / kPages; }
    eng::Vec2 basePosition() const { return basePosition_; }

  private:
    int entryPage() const;
    void showSwipeHint();
    void removeSwipeHint();
    void stampNewRecord(StageItem* item, bool firstShow);
    void endTracking();

    eng::Touch* trackedTouch_ = nullptr;
    eng::Vec2 touchStart_;
    bool tracking_ = false;
    bool dragging_ = false;
    eng::Node* pageContainer_ = nullptr;
    std::vector<StageSelectLayer*> pages_;  // children of the container, page 1 first
    std::vector<eng::Sprite*> pageDots_;
    float totalWidth_ = 0;
    eng::Vec2 basePosition_;
    eng::Sprite* backButton_ = nullptr;
    int unlockPage_ = -1;
    int jumpIndex_ = 0;
    int nowPageIdx_ = 1;
    SlidePageLayer* swipeHint_ = nullptr;
    bool entryFlag_ = false;
};
