#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// One row of the result screen's friend list: a place, a head picture, a name and a score.
class ResultRankFrame : public eng::Sprite {
  public:
    // place: "1", "2", ... or empty for a row without one; name empty means "Friend".
    void setInitDate(const std::string& place, const std::string& name, const std::string& title,
                     const std::string& score, bool ownRow);
    void changeRankNum(int place);

    eng::Node* placeLabel() const { return placeLabel_; }

  private:
    eng::Node* placeLabel_ = nullptr;
    eng::Sprite* headCover_ = nullptr;
};
