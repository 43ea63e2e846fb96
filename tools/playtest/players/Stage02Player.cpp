// Stage 2: when the curtains part, tell the girls from the robots at a glance and snap the girls
// with both thumbs until the curtains close again.
#include <array>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;

int laneOfTap(float x) {
    return jiffy::laneBetween(x, 0.33f * 320, 0.67f * 320, jiffy::OnBorder::Middle);
}
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

class Stage02Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        // Only what the curtains leave uncovered can be seen.
        float stageLeft = 0, stageRight = 320;
        if (const SeenNode* left = seen.find("02_drapes_left.png"))
            stageLeft = left->box.origin.x + left->box.size.width;
        if (const SeenNode* right = seen.find("02_drapes_right.png")) stageRight = right->box.origin.x;
        std::array<int, 3> girls{};  // 1 a girl in view, 0 nothing or a robot
        int inView = 0;
        for (const SeenNode& node : seen.nodes) {
            const bool girl = startsWith(node.picture, "02_girl");
            if (!girl && !startsWith(node.picture, "02_robot")) continue;
            const float x = node.center().x;
            if (x < stageLeft + 10 || x > stageRight - 10) continue;
            ++inView;
            if (girl) girls[std::size_t(laneOfTap(x))] = 1;
        }
        // Curtains coming together end the round: photos now would only risk the next one.
        const bool closing = stageLeft > lastLeftEdge_ + 0.5f;
        lastLeftEdge_ = stageLeft;
        if (inView == 0) {
            open_ = false;
            closed_ = false;
            return;
        }
        if (closing) closed_ = true;
        if (!open_) {  // the curtains part: a glance to tell who is who
            open_ = true;
            from_ = now + think(0.2);
        }
        if (now < from_ || closed_) return;
        // Thumbs take turns over the girls in view.
        if (!thumbReady(now)) return;
        for (int tries = 0; tries < 3; ++tries) {
            nextLane_ = (nextLane_ + 1) % 3;
            if (girls[std::size_t(nextLane_)] == 0) continue;
            tapNextThumb({laneX(nextLane_), kButtonRowY}, now);
            return;
        }
    }

  private:
    bool open_ = false;
    bool closed_ = false;
    float lastLeftEdge_ = 0;
    double from_ = 0;
    int nextLane_ = 0;
};

const StrategyRegistrar registrar(2, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage02Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
