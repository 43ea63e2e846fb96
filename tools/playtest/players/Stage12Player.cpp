// Stage 12: watch each window as the bus goes by and keep what sits in it; when the kids appear
// on the buttons, tap each one as often as its like was on the bus, one finger a button.
#include <array>
#include <string>
#include <vector>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kFigures[] = {"12_Bboy.png", "12_Rgirl.png", "12_Yboy.png"};
constexpr const char* kKinds[] = {"12_bus_Bboy.png", "12_bus_Rgirl.png", "12_bus_Yboy.png"};
constexpr const char* kWindowPrefix = "12_bus_";
constexpr const char* kBus = "12_bus.png";
constexpr float kButtonRowY = 40;
constexpr float kScreenW = 320;
constexpr int kWindows = 5;

class Stage12Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (!seen.find(kFigures[0])) {
            if (answered_) seen_.fill(-1);
            answered_ = false;
            watchWindows(seen);
            return;
        }
        if (answered_ || seen.stageState != GAME_STATUS_PLAYING) return;
        answered_ = true;
        std::array<int, 3> counts{};
        for (int kind : seen_)
            if (kind >= 0) ++counts[std::size_t(kind)];
        const double start = now + think(0.4);
        for (int lane = 0; lane < 3; ++lane)
            for (int n = 0; n < counts[std::size_t(lane)]; ++n)
                hands().tap(lane, {laneX(lane), kButtonRowY}, start);
    }

  private:
    // The windows in drawing order are the bus's windows 0 to 4; what shows on screen is kept.
    void watchWindows(const Screen& seen) {
        if (!seen.find(kBus)) return;
        int index = 0;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture.rfind(kWindowPrefix, 0) != 0 || node.picture == kBus) continue;
            if (index >= kWindows) break;
            const float from = node.box.origin.x, to = from + node.box.size.width;
            if (to > 0 && from < kScreenW) {
                int kind = -2;  // an empty window
                for (int k = 0; k < 3; ++k)
                    if (node.picture == kKinds[k]) kind = k;
                if (seen_[std::size_t(index)] == -1 || kind >= 0) seen_[std::size_t(index)] = kind;
            }
            ++index;
        }
    }

    std::array<int, kWindows> seen_{-1, -1, -1, -1, -1};
    bool answered_ = false;
};

const StrategyRegistrar registrar(12, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage12Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
