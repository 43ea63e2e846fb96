#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// The card over a stage between its title banner and the start of play: the stage's picture,
// number and instruction, and in stage mode for a stage finished before, a bar of its six grade
// marks with a marker at the best score. A loading word shows until the stage below has entered;
// then a play button appears somewhere along the top edge, and a tap on it starts play. The card
// swallows every touch meanwhile, so the stage below gets none. Its parent is the play host.
class InstructionLayer : public eng::Layer {
  public:
    static InstructionLayer* create() { return eng::makeAutoreleased<InstructionLayer>(); }
    ~InstructionLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool touchBegan(eng::Touch* touch) override;

    // On "888": the stage has entered; shows the play button (once).
    void lodingFinishListener(eng::Object* unused);
    // The grade bar: the stage's MAX and MIN thresholds and its stars (not shown).
    void showScoreGaps(float max, float min, int stars);
    using eng::Node::setVisible;  // the layer's own, beside the call-back below
    // Action call-back: shows the node.
    void setVisible(eng::Node* node);

    bool isPlayShown() const { return playShown_; }
    eng::Sprite* playButton() const { return playButton_; }
    eng::Sprite* wordSprite() const { return wordSprite_; }
    eng::Sprite* card() const { return card_; }
    eng::Node* numberLabel() const { return numberLabel_; }
    eng::Sprite* gradeBar() const { return gradeBar_; }
    eng::Sprite* bestMarker() const { return bestMarker_; }

  private:
    void buildButtonRow();
    void buildCard(eng::Node* ground);
    void addStagePicture(int stage);
    void addInstruction(int stage);
    void placeWordBesidePlayButton();

    bool playShown_ = false;
    eng::Sprite* wordSprite_ = nullptr;
    eng::Sprite* playButton_ = nullptr;
    eng::Sprite* card_ = nullptr;
    eng::Node* numberLabel_ = nullptr;
    eng::Sprite* gradeBar_ = nullptr;
    eng::Sprite* bestMarker_ = nullptr;
};
