// Stage 7: tap the lane where the feet are, with both thumbs, as fast as they go.
#include <cmath>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kFeet[] = {"07_feet01.png", "07_feet02.png", "07_feet03.png"};
constexpr float kButtonRowY = 40;  // points: the middle of the colour buttons
constexpr int kThumbs = 2;

class Stage07Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        for (const char* pose : kFeet)
            if (const SeenNode* feet = seen.find(pose)) {
                const int lane = laneOfX(feet->center().x);
                // Seeing the feet somewhere new takes a glance before the thumbs follow.
                if (lane != seenLane_) {
                    seenLane_ = lane;
                    followFrom_ = now + think(0);
                }
                break;
            }
        if (now >= followFrom_) lane_ = seenLane_;
        if (lane_ < 0) return;
        // Thumbs take turns; each keeps to its own tap rate.
        const int thumb = nextThumb_;
        if (hands().fingerFreeAt(thumb) > now) return;
        hands().tap(thumb, {laneX(lane_), kButtonRowY}, now);
        nextThumb_ = (nextThumb_ + 1) % kThumbs;
    }

  private:
    int seenLane_ = -1;
    int lane_ = -1;
    double followFrom_ = 0;
    int nextThumb_ = 0;
};

const StrategyRegistrar registrar(7, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage07Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
