// Stage 18: read the rafts that show ahead of the boy, tap their columns in turn with both thumbs,
// then look again once the hops have shown.
#include <algorithm>
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kPoses[] = {"18_hold.png", "18_jump.png", "18_jumpL.png", "18_jumpR.png"};
constexpr const char* kRafts[] = {"18_Rwood.png",      "18_Ywood.png",      "18_Bwood.png",
                                  "18_Rwood_down.png", "18_Ywood_down.png", "18_Bwood_down.png"};
constexpr const char* kSplashes[] = {"18_water1.png", "18_water2.png"};
constexpr float kButtonRowY = 40;   // points: the middle of the colour buttons
constexpr float kHiddenBelow = 80;  // points: a raft centred lower is under the buttons

class Stage18Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            plan_.clear();
            return;
        }
        for (const char* splash : kSplashes)
            if (const SeenNode* node = seen.find(splash); node && node->opacity > 0) {
                plan_.clear();
                return;
            }
        if (plan_.empty()) {
            // Plan only from a screen that already shows the last tap's hop.
            if (seen.time <= lastTapAt_ + 0.02 || !readRafts(seen)) return;
            tapFrom_ = now + think(0.2);
        }
        if (now < tapFrom_ || plan_.empty()) return;
        if (!thumbReady(now)) return;
        lastTapAt_ = tapNextThumb({laneX(plan_.front()), kButtonRowY}, now);
        plan_.pop_front();
    }

  private:
    // The columns of the rafts ahead, nearest first; false when the boy is not in sight.
    bool readRafts(const Screen& seen) {
        const SeenNode* boy = nullptr;
        for (const char* pose : kPoses)
            if (const SeenNode* node = seen.find(pose); node && node->opacity > 0) boy = node;
        if (!boy) return false;
        const float feet = boy->box.origin.y;
        std::vector<const SeenNode*> ahead;
        for (const char* raft : kRafts)
            for (const SeenNode* node : seen.findAll(raft)) {
                const float y = node->center().y;
                if (node->opacity > 0 && y < feet - 30 && y > kHiddenBelow) ahead.push_back(node);
            }
        std::sort(ahead.begin(), ahead.end(),
                  [](const SeenNode* a, const SeenNode* b) { return a->center().y > b->center().y; });
        for (const SeenNode* raft : ahead) plan_.push_back(laneOfX(raft->center().x));
        return !plan_.empty();
    }

    std::deque<int> plan_;
    double tapFrom_ = 0;
    double lastTapAt_ = -1;
};

const StrategyRegistrar registrar(18, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage18Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
