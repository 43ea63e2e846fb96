// Stage 3: count the dashed rings on each cone, then drop exactly that many scoops on it, the two
// thumbs taking turns.
#include <array>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
constexpr int kThumbs = 2;
constexpr double kCounting = 0.6;  // up to five rings on three cones: close to a sum

int laneOfTap(float x) {
    return jiffy::laneBetween(x, 0.33f * 320, 0.67f * 320, jiffy::OnBorder::Right);
}
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

class Stage03Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        std::array<int, 3> rings{}, scoopsOn{};
        int scoops = 0, ringCount = 0;
        for (const SeenNode& node : seen.nodes) {
            const std::size_t lane = std::size_t(laneOfTap(node.center().x));
            if (startsWith(node.picture, "03_dashed")) {
                ++rings[lane];
                ++ringCount;
            } else if (startsWith(node.picture, "03_ice")) {
                ++scoopsOn[lane];
                ++scoops;
            }
        }
        if (scoops > 0) sawScoops_ = true;
        // A plan whose scoops never came (a retry or a pause swallowed the taps) is made again.
        const bool lost = planned_ && !sawScoops_ && hands().idle() && now > lastTap_ + limits().lag + 0.3;
        // Empty cones start a round; a round already begun when the player takes over is finished.
        if (ringCount == 0 || (planned_ && (scoops > 0 || (!sawScoops_ && !lost)))) return;
        planned_ = true;
        sawScoops_ = false;
        const double halfGap = 0.5 / limits().tapsPerSecond;
        double at = now + think(kCounting);
        int k = 0;
        for (int lane = 0; lane < 3; ++lane)
            for (int i = scoopsOn[std::size_t(lane)]; i < rings[std::size_t(lane)]; ++i, ++k)
                lastTap_ = hands().tap(k % kThumbs, {laneX(lane), kButtonRowY}, at + double(k) * halfGap);
    }

  private:
    bool planned_ = false;
    bool sawScoops_ = false;
    double lastTap_ = 0;
};

const StrategyRegistrar registrar(3, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage03Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
