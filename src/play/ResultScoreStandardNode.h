#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The result screen's grade scale: a row of seven cells S A B C D E F (S leftmost), lit from F up
// to the grade reached so far, a highlight over the current grade's letter and a pointer within
// its cell. Its parent is the result layer.
class ResultScoreStandardNode : public eng::Node {
  public:
    static constexpr const char* kLetters = "SABCDEF";  // letter i is grade 6 - i

    static ResultScoreStandardNode* create() { return eng::makeAutoreleased<ResultScoreStandardNode>(); }
    bool init() override;

    // Lights F up to the grade (0 to 6) and moves the highlight onto it.
    void setCurrLightIndex(int grade);
    // The pointer at a fraction of the grade's cell: 0 its right part, 1 its left edge.
    void setCurrTargetPosForScore(int grade, float fraction);
    // Its part of the new-best show: a stamp and two bursts; then the result layer shakes.
    void showHighScore();

    struct Cell {
        eng::Sprite* lit = nullptr;
        eng::Node* letter = nullptr;
    };
    const Cell& cell(int letterIndex) const { return cells_[size_t(letterIndex)]; }
    eng::Sprite* highlight() const { return highlight_; }
    eng::Sprite* pointer() const { return pointer_; }
    bool isNewBestMode() const { return newBestMode_; }

  private:
    void buildCells();

    std::array<Cell, 7> cells_{};
    eng::Sprite* highlight_ = nullptr;
    eng::Sprite* pointer_ = nullptr;
    bool newBestMode_ = false;
};
