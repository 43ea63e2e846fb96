// Stage 25: watch the doors settle, and as soon as the front kid sets off, swipe a thumb toward
// its door: right when the boys' door (or, for a girl, the girls' door) stands on the right. A kid
// sent back from a wrong door gets a new swipe once it stands still again.
#include <cmath>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kQueueFront = 0.6f * 533;  // points: the front kid waits here
constexpr float kSettled = 1.5f;           // points from a door place: the door stands still
constexpr float kSwipeY = 260;             // points: where the thumb swipes
constexpr float kSwipeLength = 60;         // points, over three steps
constexpr double kStep = 1.0 / 60;
constexpr double kDecision = 0.1;    // a glance: which side
constexpr double kRetryAfter = 0.9;  // seconds at the door line before swiping again
constexpr int kThumb = 0;

const SeenNode* findAny(const Screen& seen, std::initializer_list<const char*> pictures) {
    for (const char* picture : pictures)
        if (const SeenNode* node = seen.find(picture)) return node;
    return nullptr;
}

class Stage25Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* front = frontKid(seen);
        if (seen.stageState != GAME_STATUS_PLAYING || !front) return;
        const float y = front->center().y;
        if (y >= kQueueFront - 0.5f) {  // waiting at the front: the next walk is a new one
            swiped_ = false;
            return;
        }
        if (std::abs(front->center().x - 160) > 2) return;  // going through a door, or sent back
        const bool still = std::abs(y - lastY_) < 0.01f;
        lastY_ = y;
        if (swiped_ && !(still && now - swipedAt_ > kRetryAfter)) return;
        const SeenNode* boys = findAny(seen, {"stage25_door01.png", "stage25_door02.png"});
        if (!boys || !settled(boys->center().x)) return;
        const bool boy = front->picture.find("boy") != std::string::npos;
        const bool boysRight = boys->center().x > 160;
        swipe(boy == boysRight, now + think(kDecision));
        swiped_ = true;
        swipedAt_ = now;
    }

  private:
    // The lowest kid in the middle column is the front one.
    static const SeenNode* frontKid(const Screen& seen) {
        const SeenNode* front = nullptr;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture.rfind("stage25_boy", 0) != 0 && node.picture.rfind("stage25_girl", 0) != 0)
                continue;
            if (!front || node.center().y < front->center().y) front = &node;
        }
        return front;
    }

    static bool settled(float x) {
        return std::abs(x - 320.0f / 6) < kSettled || std::abs(x - 5 * 320.0f / 6) < kSettled;
    }

    void swipe(bool right, double at) {
        const float direction = right ? 1.0f : -1.0f;
        const double from = std::max(at, hands().fingerFreeAt(kThumb));
        hands().press(kThumb, {160, kSwipeY}, from);
        for (int i = 1; i <= 3; ++i)
            hands().move(kThumb, {160 + direction * kSwipeLength * float(i) / 3, kSwipeY}, from + kStep * i);
        hands().release(kThumb, from + 4 * kStep);
    }

    bool swiped_ = false;
    double swipedAt_ = 0;
    float lastY_ = 0;
};

const StrategyRegistrar registrar(25, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage25Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
