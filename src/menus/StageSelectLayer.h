#pragma once

#include <vector>

#include "engine/scene/Layer.h"

class StageItem;

// One page of stage selection: six consecutive positions of the current pack as two columns of
// three items over the page's difficulty background, with the S-count lock tag. Its own touch stays
// off; the screen hands it taps.
class StageSelectLayer : public eng::Layer {
  public:
    static StageSelectLayer* create() { return eng::makeAutoreleased<StageSelectLayer>(); }
    StageSelectLayer();
    ~StageSelectLayer() override;
    bool init() override;
    // The tap handler: true when the point lies on an item; an unlocked one has opened its play.
    bool touchBegan(eng::Touch* touch) override;

    void prepareSelectStage(int page);
    void setTitle();
    bool findUnlockStage();
    void checkLockMethod();

    int pageIndex() const { return pageIndex_; }
    const std::vector<StageItem*>& items() const { return items_; }

  private:
    std::vector<StageItem*> items_;  // children of the page
    int pageIndex_ = 1;
};
