#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class RankLayer;
namespace eng {
class Scene;
class Sprite;
class Touch;
}  // namespace eng

// The ranking screen: page 0 is the overview of the 48 pack stages with the player's place among
// friends; pages 1 to 48 show one stage each (first pack, then second). Header with back, title and
// page arrows; the list scrolls by drag with inertia. Taps start the Facebook login and invite
// prompts or play a stage. No menu opens it.
class RankScene : public eng::Layer {
  public:
    RankScene();
    static eng::Scene* scene();
    static RankScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void registerWithTouchDispatcher() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void changeToStage(int page);
    void resumeTouch(float dt = 0);
    void touchSpeedDecelerate(float dt);
    void callbackListener(eng::Object* object);

    // What the list layer reads and writes.
    std::vector<std::string> pageStages;     // stage numbers of pages 1 to 48
    std::vector<std::string> pageLockFlags;  // "1" open, "0" locked
    eng::Sprite* headerBand = nullptr;
    eng::Vec2 scrollMaxPoint, scrollMinPoint;

    RankLayer* listLayer = nullptr;
    eng::Sprite* backButton = nullptr;
    eng::Node* titleLabel = nullptr;
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;
    eng::Sprite* stageThumbnail = nullptr;
    int currentPage = 0;
    float scrollSpeed = 0;
    bool isInputEnabled = false;

  private:
    void layOutHeader();
    bool pressHeaderButton(eng::Vec2 at);
    void tapAt(eng::Vec2 at);
    void clicked();
    void playStage(int stage, bool secondPack);
    void startInertia();
    void answerAlert(const std::string& tag, int button);
    void facebookOutcome(const std::string& text);
    void leaveTo(eng::Scene* next);

    eng::Touch* dragTouch_ = nullptr;
    eng::Vec2 lastTouchPoint_;
    bool hasMoved_ = false;
};
