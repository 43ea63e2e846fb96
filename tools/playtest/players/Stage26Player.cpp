// Stage 26: read the countdown while it shows, work out when it will reach zero, and tap the bar a
// little before that, leaving room for the hand's own unsteadiness; once the numbers vanish, keep
// counting in the head from the last reading.
#include <cctype>
#include <optional>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr eng::Vec2 kBar{160, 40};
constexpr int kTicksPerSecond = 99;
constexpr int kReadable = 128;  // opacity below which the numbers are too faint to read
// How early the tap is aimed, in deviations of the player's timing.
constexpr double kSafety = 2.5;

// The countdown's value in seconds, from its two labels ("3'" and "00"), when both are readable.
std::optional<double> readCountdown(const Screen& seen) {
    const SeenNode* seconds = nullptr;
    const SeenNode* ticks = nullptr;
    for (const SeenNode& node : seen.nodes) {
        if (node.text.empty() || node.opacity < kReadable) continue;
        if (node.text.size() >= 2 && node.text.back() == '\'' && node.text.front() != '+')
            seconds = &node;
        else if (node.text.size() == 2 && std::isdigit(static_cast<unsigned char>(node.text[0])) &&
                 std::isdigit(static_cast<unsigned char>(node.text[1])))
            ticks = &node;
    }
    if (!seconds || !ticks) return std::nullopt;
    const int whole = std::stoi(seconds->text.substr(0, seconds->text.size() - 1));
    return whole + std::stoi(ticks->text) / double(kTicksPerSecond);
}

class Stage26Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        if (seen.stageState != GAME_STATUS_PLAYING) {
            // Between rounds: the next round is a new count.
            tapped_ = false;
            zeroAt_.reset();
            last_.reset();
            return;
        }
        if (tapped_) return;
        if (const std::optional<double> value = readCountdown(seen)) {
            // The very first reading of a round may be the start value before the clock ticks:
            // trust only readings that went down since the one before.
            if (last_ && *value < *last_) {
                zeroAt_ = seen.time + *value;
                if (!error_) error_ = timingError();
            }
            last_ = value;
        }
        if (!zeroAt_ || !error_) return;
        const double at = *zeroAt_ - kSafety * limits().timingSd + *error_;
        if (now < at) return;
        hands().tap(0, kBar, now);
        tapped_ = true;
        error_.reset();
    }

  private:
    bool tapped_ = false;
    std::optional<double> last_;
    std::optional<double> zeroAt_;
    std::optional<double> error_;
};

const StrategyRegistrar registrar(26, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage26Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
