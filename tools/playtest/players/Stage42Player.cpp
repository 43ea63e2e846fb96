// Stage 42: keep a finger on the screen and slide the table under the next ball to come down. What
// is seen is late, so each ball's fall is carried forward at the speed it was seen falling: once
// the lowest one must be on the table by the time the hand moves, the next one is the target. The
// finger slides at a hand's pace and stops a little off, by its timing error at half that pace.
#include <algorithm>
#include <cmath>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr int kFinger = 0;
constexpr float kFingerY = 200;
constexpr int kPlaying = 5, kBetweenLevels = 4;
constexpr double kFingerSpeed = 800;  // points a second across the glass
constexpr double kStep = 1.0 / 60;

class Stage42Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* table = seen.find("stage42_table.png");
        if (!table) return;
        const double dt = seen.time - lastSeenAt_;
        const double handAt = now + think(0);
        // A ball that gets this low has reached the table's playing surface.
        const float surface = table->box.origin.y + 0.43f * table->box.size.height;
        std::vector<eng::Vec2> balls;  // x and bottom of each ball in view
        float targetX = -1, lowest = 1e9f;
        for (const SeenNode* ball : seen.findAll("stage42_ball.png")) {
            const eng::Rect& box = ball->box;
            if (box.size.height > 2 * box.size.width || box.origin.y >= 532)
                continue;  // a streak, or not in yet
            const float x = ball->center().x, bottom = box.origin.y;
            balls.push_back({x, bottom});
            const float before = heightBefore(x, bottom);
            if (before < 0 || dt <= 0) continue;  // not seen falling
            const double speed = (before - bottom) / dt;
            const double bottomThen = bottom - speed * (handAt - seen.time);
            if (bottomThen < surface || bottom > lowest) continue;
            lowest = bottom;
            targetX = x;
        }
        lastBalls_ = balls;
        lastSeenAt_ = seen.time;
        if (seen.stageState != kPlaying && seen.stageState != kBetweenLevels) return;
        if (!pressed_) {
            fingerX_ = aimX_ = table->center().x;
            hands().press(kFinger, {fingerX_, kFingerY}, handAt);
            pressed_ = true;
            return;
        }
        if (targetX >= 0 && targetX != targetX_) {
            targetX_ = targetX;
            nextAimX_ = targetX + timingError() * kFingerSpeed / 2;
            nextAimAt_ = handAt;
        }
        if (nextAimAt_ >= 0 && now >= nextAimAt_) {
            aimX_ = nextAimX_;
            nextAimAt_ = -1;
        }
        slideFinger(now);
    }

    void slideFinger(double now) {
        const double reach = kFingerSpeed * kStep;
        const double gap = aimX_ - fingerX_;
        if (std::abs(gap) < 0.5) return;
        fingerX_ += float(std::clamp(gap, -reach, reach));
        hands().move(kFinger, {fingerX_, kFingerY}, now);
    }

    void waitBetween(const Screen&, double now) override {
        if (!pressed_) return;
        hands().release(kFinger, now);
        pressed_ = false;
    }

  private:
    // Where a ball falling at x stood a frame ago: just above `bottom`; -1 if none was there.
    float heightBefore(float x, float bottom) const {
        constexpr float kMostInAFrame = 30;
        for (const eng::Vec2& ball : lastBalls_)
            if (ball.x == x && ball.y > bottom && ball.y <= bottom + kMostInAFrame) return ball.y;
        return -1;
    }

    std::vector<eng::Vec2> lastBalls_;
    double lastSeenAt_ = 0;
    bool pressed_ = false;
    float fingerX_ = 0;      // where the finger is
    float aimX_ = 0;         // where it is heading
    float targetX_ = -1;     // the ball it is heading for
    float nextAimX_ = 0;     // the next heading, from ...
    double nextAimAt_ = -1;  // ... this moment
};

const StrategyRegistrar registrar(42, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage42Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
