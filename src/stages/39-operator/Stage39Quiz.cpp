/*
 * Lays out five labels as one centred row and animates a change of the operator. setEquation
 * measures the labels and stores the row's width, while changeOperator later swaps only the
 * operator's text and leaves positions and width as they were.
 */
#include "stages/39-operator/Stage39Quiz.h"

#include <array>

#include "core/D.h"
#include "engine/action/Actions.h"
#include "engine/text/LabelBMFont.h"

namespace {

// Digits, "?", "=", "+", "-", and "x" and "u", which the font draws as the times and division signs.
constexpr const char* kFont = "Manhattan_354px.fnt";
constexpr float kGapShare = 0.01f;  // of the screen's width, between two labels

}  // namespace

bool Stage39Quiz::init() {
    if (!eng::Node::init()) return false;
    aLabel_ = eng::LabelBMFont::create("", kFont);
    operatorLabel_ = eng::LabelBMFont::create("", kFont);
    bLabel_ = eng::LabelBMFont::create("", kFont);
    equalsLabel_ = eng::LabelBMFont::create("=", kFont);
    cLabel_ = eng::LabelBMFont::create("", kFont);
    for (eng::LabelBMFont* label : {aLabel_, operatorLabel_, bLabel_, equalsLabel_, cLabel_}) addChild(label);
    return true;
}

void Stage39Quiz::setEquation(const std::string& a, const std::string& op, const std::string& b,
                              const std::string& c) {
    aLabel_->setString(a);
    operatorLabel_->setString(op);
    bLabel_->setString(b);
    cLabel_->setString(c);
    const std::array<eng::LabelBMFont*, 5> row = {aLabel_, operatorLabel_, bLabel_, equalsLabel_, cLabel_};
    const float gap = kGapShare * D::W();
    rowWidth_ = 4 * gap;
    for (const eng::LabelBMFont* label : row) rowWidth_ += label->boundingBox().size.width;
    // With a row 500 wide and a gap of 6, a first label 100 wide is centred at -250 + 50 = -200
    // and the next one starts at -250 + 106 = -144.
    float left = -rowWidth_ / 2;
    for (eng::LabelBMFont* label : row) {
        const float width = label->boundingBox().size.width;
        label->setPosition(left + width / 2, 0);
        left += width + gap;
    }
}

void Stage39Quiz::changeOperator(const std::string& sign) {
    const float half = operatorChangeTime_ / 2;
    // The text changes at scale 0, where the swap cannot be seen. The lambda copies sign because
    // the caller's string may be gone when it runs.
    operatorLabel_->runAction(eng::sequence(eng::scaleTo(half, 0),
                                            eng::call([this, sign] { changeOperatorNative(sign); }),
                                            eng::scaleTo(half, 1)));
}

void Stage39Quiz::changeOperatorNative(const std::string& sign) {
    operatorLabel_->setString(sign);
}

// Gives the stage access to the label that runs the change, since stopping the quiz node's actions
// is a separate step.
eng::Node* Stage39Quiz::operatorNode() const {
    return operatorLabel_;
}
