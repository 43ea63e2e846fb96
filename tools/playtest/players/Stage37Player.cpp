// Stage 37: drum on the one column without a padlock, with both thumbs, as fast as they go; when
// the padlocks move, glance and follow.
#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kLock = "stage37_lock.png";
constexpr float kButtonRowY = 40;
constexpr int kThumbs = 2;

class Stage37Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != 5) return;
        std::array<bool, 3> locked{};
        int locks = 0;
        for (const SeenNode* lock : seen.findAll(kLock)) {
            locked[std::size_t(laneOfX(lock->center().x))] = true;
            ++locks;
        }
        if (locks != 2) return;  // all covered before the round, none after the strike
        int open = 0;
        while (locked[std::size_t(open)]) ++open;
        if (open != seenOpen_) {
            seenOpen_ = open;
            followFrom_ = now + think(0);
        }
        if (now >= followFrom_) lane_ = seenOpen_;
        if (lane_ < 0) return;
        const int thumb = nextThumb_;
        if (hands().fingerFreeAt(thumb) > now) return;
        hands().tap(thumb, {laneX(lane_), kButtonRowY}, now);
        nextThumb_ = (nextThumb_ + 1) % kThumbs;
    }

  private:
    int seenOpen_ = -1;
    int lane_ = -1;
    double followFrom_ = 0;
    int nextThumb_ = 0;
};

const StrategyRegistrar registrar(37, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage37Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
