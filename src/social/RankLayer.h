#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "play/ScoreFormat.h"

class RankFrame;
class RankScene;
namespace eng {
class Sprite;
}

// The content of one page of the ranking screen: the overview's 48 tiles with the player's place
// among friends, or a stage page with the world record, the ranked rows of the player and friends,
// and the log-in, invite and play buttons. It replaces the screen's header band, sets the scroll
// bounds, starts scrolled so the player's row shows, and fetches missing photos one at a time.
class RankLayer : public eng::Layer {
  public:
    static RankLayer* create();
    ~RankLayer() override;

    // Both need the layer added to its screen first.
    void initRankLayerForOverview();
    void initRankLayerForStage(int stage, bool locked);
    // Asks for the first queued row's photo.
    void downloadPhoto();
    // The photo's outcome ("814").
    void callbackListener(eng::Object* result);

    RankFrame* worldRow = nullptr;
    std::vector<eng::Ref<RankFrame>> photoQueue;
    eng::Sprite* inviteButton = nullptr;
    eng::Sprite* loginButton = nullptr;
    eng::Sprite* playButton = nullptr;
    std::vector<eng::Ref<RankFrame>> overviewTiles;
    std::vector<eng::Ref<eng::Sprite>> overviewPlayButtons;

  private:
    RankScene* screen() const;
    // Cuts the band of the background over the list: its bottom edge is at (0.5 + k) H. Returns
    // the list's top.
    float replaceHeaderBand(float k);
    void setScrollBounds(eng::Node* lastEntry, eng::Node* buttonAfter);
    void addLoggedInRows(int stage, bool locked, const jiffy::ScoreFormat& score, float top);
    void addLoggedOutRows(int stage, const jiffy::ScoreFormat& score, float top);
    void placeAtPlayersRow(int playerIndex);
    void loadCachedPhotos();
    eng::Sprite* addButton(const char* picture, eng::Vec2 anchor, eng::Vec2 at);
};
