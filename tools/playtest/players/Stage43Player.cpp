// Stage 43: watch the three columns. When a waiting customer's arrow shows, tap her column to
// lower the dryer; when it has finished (her new hairdo and the badge show), tap again to let her
// go. Never tap a column again before the screen shows the last tap's effect.
#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kArrow = "stage43_up.png";
constexpr const char* kWaiting = "stage43_01woman_normal.png";
constexpr const char* kDone = "stage43_03woman_successful.png";
constexpr const char* kBadge = "stage43_finish.png";
constexpr float kButtonRowY = 40;
constexpr float kRisen = 79;  // points: the foot of a customer who has risen into view

class Stage43Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        std::array<bool, 3> arrow{}, waiting{}, done{}, badge{};
        for (const SeenNode* node : seen.findAll(kArrow))
            arrow[std::size_t(laneOfX(node->center().x))] = true;
        for (const SeenNode* node : seen.findAll(kWaiting))
            if (node->box.origin.y >= kRisen) waiting[std::size_t(laneOfX(node->center().x))] = true;
        for (const SeenNode* node : seen.findAll(kDone)) done[std::size_t(laneOfX(node->center().x))] = true;
        for (const SeenNode* node : seen.findAll(kBadge))
            badge[std::size_t(laneOfX(node->center().x))] = true;
        for (std::size_t c = 0; c < 3; ++c) {
            if (seen.time <= landed_[c] || !arrow[c]) continue;  // the last tap is not on screen yet
            if (!waiting[c] && !(done[c] && badge[c])) continue;
            if (now < noticed_[c]) continue;
            if (noticed_[c] == 0) {  // a glance to see it
                noticed_[c] = now + think(0);
                continue;
            }
            landed_[c] = hands().tap(int(c), {laneX(int(c)), kButtonRowY}, now) + 0.05;
            noticed_[c] = 0;
        }
    }

  private:
    std::array<double, 3> landed_{};   // game time after which the screen shows a column's tap
    std::array<double, 3> noticed_{};  // when the player has taken in a column's call, 0 if not yet
};

const StrategyRegistrar registrar(43, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage43Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
