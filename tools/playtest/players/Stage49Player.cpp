// Stage 49: as each guest steps in from the right, tell a man from a woman at a glance and press
// left to push a man away, right to give a woman a rose. One press a guest.
#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kMan = "stage49_handsome01.png";
constexpr const char* kWomen[] = {"stage49_beauty01.png", "stage49_beauty02.png"};
constexpr float kButtonRowY = 40;
constexpr float kPushX = 80, kGiveX = 240;
constexpr float kOffStage = 319;  // points: a guest whose left edge is here waits beyond the edge
constexpr float kInView = 300;    // points: a guest whose left edge is here has stepped in
constexpr double kTellApart = 0.2;

class Stage49Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* guest = nullptr;
        bool man = false;
        bool offStage = true;
        for (const SeenNode* node : seen.findAll(kMan)) consider(node, true, guest, man, offStage);
        for (const char* woman : kWomen)
            for (const SeenNode* node : seen.findAll(woman)) consider(node, false, guest, man, offStage);
        if (offStage) {  // between guests: the next one is still to be answered
            answered_ = false;
            decideAt_ = -1;
            return;
        }
        if (answered_ || !guest) return;
        if (decideAt_ < 0) decideAt_ = now + think(kTellApart);
        if (now < decideAt_) return;
        hands().tap(0, {man ? kPushX : kGiveX, kButtonRowY}, now);
        answered_ = true;
    }

  private:
    static void consider(const SeenNode* node, bool isMan, const SeenNode*& guest, bool& man,
                         bool& offStage) {
        if (node->box.origin.x < kOffStage) offStage = false;
        if (node->box.origin.x < kInView && node->rotation == 0) {
            guest = node;
            man = isMan;
        }
    }

    bool answered_ = false;
    double decideAt_ = -1;
};

const StrategyRegistrar registrar(49, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage49Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
