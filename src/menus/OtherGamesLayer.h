#pragma once

#include <array>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

// HeaderTestMode: frame statistics at launch and when the developer page switches it on.
extern bool HeaderTestMode;

// The developer page: four rows, each a button over its tap band with a switch, flip the debug
// switches. No screen opens it; a developer reaches it through playtest ("open developer").
class OtherGamesLayer : public eng::Layer {
  public:
    static eng::Scene* scene();
    static OtherGamesLayer* create() { return eng::makeAutoreleased<OtherGamesLayer>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    virtual void setFailReason(const char* reason);

    eng::Node* homeLabel() const { return homeLabel_; }
    // The value labels, top row first: fast pass, left fail right pass, no instant fail, header test.
    eng::Node* valueLabel(int row) const { return values_[std::size_t(row)]; }

  private:
    // True when the touch ended the handling of its event.
    bool handleTouchAt(eng::Vec2 location);
    void placeValue(std::size_t row);

    eng::Node* homeLabel_ = nullptr;
    float rowStep_ = 0;
    std::array<eng::Node*, 4> values_{};
    std::array<eng::Sprite*, 4> switches_{};
};
