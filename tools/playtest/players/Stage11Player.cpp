// Stage 11: watch the slit between the two hands; whoever flashes through it gets their button,
// once each, after a glance to tell the colour.
#include <algorithm>
#include <array>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kMembers[] = {"11_dad.png", "11_boy.png", "11_grandma.png"};
constexpr const char* kHand = "11_hand.png";
constexpr float kButtonRowY = 40;
constexpr float kWidestSlit = 70;  // points: hands further apart mean the round is over

class Stage11Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const std::vector<const SeenNode*> pair = seen.findAll(kHand);
        if (pair.size() != 2 || seen.stageState != GAME_STATUS_PLAYING) return;
        const SeenNode* left = pair[0]->center().x < pair[1]->center().x ? pair[0] : pair[1];
        const SeenNode* right = left == pair[0] ? pair[1] : pair[0];
        const float slitLeft = left->box.origin.x + left->box.size.width;
        const float slitRight = right->box.origin.x;
        if (slitRight - slitLeft < 1) {
            tapped_ = {};  // the hands have closed: a new round
            return;
        }
        if (slitRight - slitLeft > kWidestSlit) return;
        for (int member = 0; member < 3; ++member) {
            if (tapped_[std::size_t(member)]) continue;
            for (const SeenNode* runner : seen.findAll(kMembers[member])) {
                const float from = runner->box.origin.x, to = from + runner->box.size.width;
                if (runner->opacity == 0 || to <= slitLeft + 1 || from >= slitRight - 1) continue;
                hands().tap(member, {laneX(member), kButtonRowY}, now + think(0.2));
                tapped_[std::size_t(member)] = true;
            }
        }
    }

  private:
    std::array<bool, 3> tapped_{};
};

const StrategyRegistrar registrar(11, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage11Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
