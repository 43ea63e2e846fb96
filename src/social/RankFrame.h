#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// One entry of the ranking screen. Made from "select_stage01.png" it is a stage tile of the
// overview (stage picture, page number, lock or place, play button); made from a row picture it is
// a row of a stage page (place, photo, name, score and unit) or the world record.
class RankFrame : public eng::Sprite {
  public:
    // Fills an overview tile. `place`: -1 none, 1 the champion, 2 and more "N<place>".
    void setInitDataForOverView(int page, int stage, bool locked, int place);
    // Fills a row. No place: the world record's layout. No name: "Friend" in black; an empty name
    // stays an empty white label.
    void setInitDateForStage(const std::string* place, const std::string* name, const std::string& unit,
                             const std::string& score, bool isPlayer);
    void setAccountID(const std::string& id) { accountId_ = id; }
    const std::string& accountId() const { return accountId_; }

    eng::Node* placeLabel() const { return placeLabel_; }
    eng::Sprite* photoSprite() const { return photoSprite_; }
    eng::Sprite* tilePlayButton() const { return tilePlayButton_; }
    eng::Node* scoreLabel() const { return scoreLabel_; }
    eng::Node* unitLabel() const { return unitLabel_; }
    eng::Node* nameLabel() const { return nameLabel_; }

    // The picture of a stage for tiles and headers: "select_imageNN.png", or "select_image24.png"
    // when the stage has none.
    static std::string stagePicture(int stage);

  private:
    void addPhoto(float w, float h, bool isPlayer);

    eng::Node* placeLabel_ = nullptr;
    eng::Sprite* photoSprite_ = nullptr;
    eng::Sprite* tilePlayButton_ = nullptr;
    eng::Node* scoreLabel_ = nullptr;
    eng::Node* unitLabel_ = nullptr;
    eng::Node* nameLabel_ = nullptr;
    std::string accountId_;
};
