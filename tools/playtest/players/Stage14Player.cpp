// Stage 14: read each bomb's countdown once it runs, work out when it will reach zero, and press
// its lane's button just before, leaving room for the hand's own unsteadiness.
#include <array>
#include <cstdio>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;
// How far from the bang the press is aimed, in deviations of the player's timing, plus one frame
// for the press to land.
constexpr double kSafety = 3.0;
constexpr double kFrame = 1.0 / 60;

// "5:23" is 5.23 s left; anything else is not a bomb's display.
bool readCountdown(const std::string& text, double& seconds) {
    int whole = 0, hundredths = 0;
    char tail = 0;
    if (text.size() < 4 || std::sscanf(text.c_str(), "%d:%2d%c", &whole, &hundredths, &tail) != 2)
        return false;
    seconds = whole + hundredths / 100.0;
    return true;
}

class Stage14Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        std::array<bool, 3> present{};
        for (const SeenNode& node : seen.nodes) {
            double left = 0;
            if (node.text.empty() || !readCountdown(node.text, left)) continue;
            const int lane = laneOfX(node.center().x);
            present[std::size_t(lane)] = true;
            follow(lanes_[std::size_t(lane)], lane, left, seen.time, now);
        }
        for (int lane = 0; lane < 3; ++lane)
            if (!present[std::size_t(lane)]) lanes_[std::size_t(lane)] = {};
    }

    // A count-in means a new attempt: what was planned for the last one is dropped.
    void waitBetween(const Screen&, double) override {
        lanes_ = {};
        hands().clear();
    }

  private:
    struct Lane {
        double lastLeft = -1;
        bool planned = false;
        bool stopped = false;  // planned, and the display has since stood still
    };

    void follow(Lane& lane, int index, double left, double seenAt, double now) {
        const bool changed = lane.lastLeft >= 0 && left != lane.lastLeft;
        const bool counting = changed && left < lane.lastLeft;
        // A stopped display that changes again belongs to the next bomb.
        if (lane.planned && lane.stopped && changed) lane = {};
        if (lane.planned && lane.lastLeft >= 0 && !changed) lane.stopped = true;
        lane.lastLeft = left;
        if (lane.planned || !counting) return;
        const double aim = kSafety * limits().timingSd + kFrame;
        const double at = seenAt + left - aim + timingError();
        if (at < now) return;
        hands().tap(index, {laneX(index), kButtonRowY}, at);
        lane.planned = true;
    }

    std::array<Lane, 3> lanes_;
};

const StrategyRegistrar registrar(14, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage14Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
