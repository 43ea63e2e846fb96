// Stage 20: watch the three top cards; once all three have landed, read their corner numbers and,
// when two (or three) agree, press the buttons under those columns together.
#include <array>
#include <cmath>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr float kLandingY = 0.45f * 533;
constexpr float kLanded = 2;            // points from the landing place
constexpr double kCompareThree = 0.25;  // a glance at three numbers

struct TopCard {
    bool landed = false;
    std::string number;
    float rotation = 0;
};

class Stage20Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const std::array<TopCard, 3> top = topCards(seen);
        std::string deal;
        for (const TopCard& card : top) {
            if (!card.landed || card.number.empty()) return;  // still dealing
            deal += card.number + "@" + std::to_string(int(std::lround(card.rotation))) + " ";
        }
        if (deal == lastDeal_) return;
        lastDeal_ = deal;
        const double at = now + think(kCompareThree);
        for (int lane = 0; lane < 3; ++lane) {
            int same = 0;
            for (const TopCard& other : top) same += other.number == top[std::size_t(lane)].number;
            if (same > 1) hands().tap(lane, {laneX(lane), kButtonRowY}, at);
        }
    }

    void waitBetween(const Screen&, double) override {
        lastDeal_.clear();
        hands().clear();
    }

  private:
    // The newest card of each column (drawn last) and the number written in its corner: the first
    // text drawn inside it after it.
    static std::array<TopCard, 3> topCards(const Screen& seen) {
        std::array<TopCard, 3> top{};
        int current = -1;
        eng::Rect box;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture == "20_card.png") {
                const eng::Vec2 centre = node.center();
                current = centre.x < 320.0f / 3 ? 0 : centre.x < 640.0f / 3 ? 1 : 2;
                TopCard& card = top[std::size_t(current)];
                card = {};
                card.landed =
                    std::abs(centre.x - laneX(current)) < kLanded && std::abs(centre.y - kLandingY) < kLanded;
                card.rotation = node.rotation;
                box = node.box;
                continue;
            }
            if (current < 0 || node.text.empty()) continue;
            TopCard& card = top[std::size_t(current)];
            if (card.number.empty() && box.containsPoint(node.center())) card.number = node.text;
        }
        return top;
    }

    std::string lastDeal_;
};

const StrategyRegistrar registrar(20, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage20Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
