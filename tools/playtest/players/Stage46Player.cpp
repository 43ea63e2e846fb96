// Stage 46: learn where each card lies while the faces show, then follow the backs with the eyes
// as they jump; when the prompt shows a card, a glance later press its column. Following takes a
// tracking look (think(0.5)) between one swap and the next: when the swaps come faster than that,
// the eyes may slip, and the two cards of that swap are mixed up half of the time. Having never
// seen the faces, it guesses.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kBack = "stage46_backcard.png";
constexpr std::array<const char*, 3> kFaces = {"stage46_card01.png", "stage46_card02.png",
                                               "stage46_card03.png"};
// The prompt's icons go the other way round.
constexpr std::array<const char*, 3> kIcons = {"stage46_icon03.png", "stage46_icon02.png",
                                               "stage46_icon01.png"};
constexpr float kShownWidth = 60;  // points: a face this wide can be recognised
constexpr float kStill = 0.5f;     // points a step: less is standing still
constexpr float kButtonRowY = 40;
constexpr int kFinger = 0;

float columnX(float x) {
    return laneX(laneOfX(x));
}

class Stage46Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        learnFaces(seen);
        followBacks(seen, now);
        answer(seen, now);
    }

  private:
    using Places = std::array<eng::Vec2, 3>;  // by card identity

    void learnFaces(const Screen& seen) {
        for (std::size_t id = 0; id < kFaces.size(); ++id)
            if (const SeenNode* face = seen.find(kFaces[id]); face && face->box.size.width >= kShownWidth) {
                places_[id] = face->center();
                known_ = true;
            }
    }

    // Each step the three backs are matched to the cards' last places, the nearest way round.
    void followBacks(const Screen& seen, double now) {
        const auto backs = seen.findAll(kBack);
        if (!known_ || backs.size() != 3) return;
        std::array<int, 3> order = {0, 1, 2}, best = order;
        float bestCost = std::numeric_limits<float>::max();
        do {
            float cost = 0;
            for (std::size_t id = 0; id < 3; ++id)
                cost += distance(backs[std::size_t(order[id])]->center(), places_[id]);
            if (cost < bestCost) bestCost = cost, best = order;
        } while (std::next_permutation(order.begin(), order.end()));
        Places next{};
        std::array<float, 3> moved{};
        for (std::size_t id = 0; id < 3; ++id) {
            next[id] = backs[std::size_t(best[id])]->center();
            moved[id] = distance(next[id], places_[id]);
        }
        const bool moving = *std::max_element(moved.begin(), moved.end()) > kStill;
        if (moving && !wasMoving_) startSwap(moved, now);
        if (!moving && wasMoving_) endSwap(next);
        wasMoving_ = moving;
        places_ = next;
    }

    void startSwap(const std::array<float, 3>& moved, double now) {
        // The two cards that move; the slower the swaps follow each other, the surer the eyes.
        const auto still = std::min_element(moved.begin(), moved.end()) - moved.begin();
        pair_ = {int((still + 1) % 3), int((still + 2) % 3)};
        const double look = think(0.5);
        const double gap = now - lastSwapAt_;
        lastSwapAt_ = now;
        slipped_ = gap < look && uniform(0, 1) < (look - gap) / look;
    }

    // A slip mixes up the two cards of the swap that just landed, half of the time.
    void endSwap(Places& landed) {
        if (slipped_ && uniform(0, 1) < 0.5)
            std::swap(landed[std::size_t(pair_[0])], landed[std::size_t(pair_[1])]);
        slipped_ = false;
    }

    void answer(const Screen& seen, double now) {
        int asked = -1;
        for (std::size_t id = 0; id < kIcons.size(); ++id)
            if (seen.find(kIcons[id])) asked = int(id);
        if (asked < 0) {
            answered_ = false;
            return;
        }
        if (answered_) return;
        answered_ = true;
        // Come in after the faces were shown (an arcade play handed over), a person guesses.
        const float x = known_ ? columnX(places_[std::size_t(asked)].x) : laneX(int(uniform(0, 3)));
        hands().tap(kFinger, {x, kButtonRowY}, now + think(0.2));
    }

    static float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    Places places_{};
    bool known_ = false;
    bool wasMoving_ = false;
    bool slipped_ = false;
    bool answered_ = false;
    std::array<int, 2> pair_{};
    double lastSwapAt_ = -10;
};

const StrategyRegistrar registrar(46, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage46Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
