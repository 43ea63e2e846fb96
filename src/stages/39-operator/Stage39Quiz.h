#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {
class LabelBMFont;
}

// The equation row "a ? b = c": five labels laid out left to right, centred on the node's origin.
class Stage39Quiz : public eng::Node {
  public:
    bool init() override;
    static Stage39Quiz* create() { return eng::makeAutoreleased<Stage39Quiz>(); }

    // New texts for a, the operator, b and c; lays the row out again ("=" stays).
    void setEquation(const std::string& a, const std::string& op, const std::string& b, const std::string& c);
    // The operator shrinks away, takes the new sign and grows back, in operatorChangeTime.
    void changeOperator(const std::string& sign);
    void changeOperatorNative(const std::string& sign);
    // The operator's own animation, which a pause of the stage does not reach.
    eng::Node* operatorNode() const;

    float rowWidth() const { return rowWidth_; }
    float operatorChangeTime() const { return operatorChangeTime_; }

  private:
    eng::LabelBMFont* aLabel_ = nullptr;
    eng::LabelBMFont* bLabel_ = nullptr;
    eng::LabelBMFont* operatorLabel_ = nullptr;
    eng::LabelBMFont* equalsLabel_ = nullptr;
    eng::LabelBMFont* cLabel_ = nullptr;
    float rowWidth_ = 0;
    float operatorChangeTime_ = 0.1f;  // seconds
};
