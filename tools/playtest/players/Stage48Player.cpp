// Stage 48: two fingers hold the two buttons, as the desktop's A and D keys hold their lanes. The
// player keeps both down through the feints and lets go of one only when the rattan rises over
// it (the raised rattan is the only warning); once the round has passed, it holds again.
#include <array>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kRaised = "stage48_ruler02.png";
constexpr const char* kPrompt = "stage35_prompt.png";
constexpr std::array<eng::Vec2, 2> kHolds = {{{320.0f / 6, 40}, {320.0f * 5 / 6, 40}}};  // A and D
constexpr std::array kFingers = {0, 2};

class Stage48Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* raised = seen.find(kRaised);
        if (raised && !dodged_) {
            const int side = raised->center().x < 160 ? 0 : 1;
            if (hands().isHeld(kFingers[std::size_t(side)]))
                hands().release(kFingers[std::size_t(side)], now + think(0));
            dodged_ = true;
            return;
        }
        if (raised) return;
        // A round waits for both hands (the prompt rises); a new strike can come after it.
        if (seen.find(kPrompt) || seen.stageState == GAME_STATUS_READY) {
            dodged_ = false;
            holdBoth(now);
        }
    }

    // Holds both buttons from the count-in on, so that the first round starts at once.
    void waitBetween(const Screen& seen, double now) override {
        if (seen.stageState == GAME_STATUS_COUNT_IN) {
            dodged_ = false;
            holdBoth(now);
        }
    }

  private:
    void holdBoth(double now) {
        for (std::size_t side = 0; side < 2; ++side)
            if (!hands().isHeld(kFingers[side]) && now >= hands().fingerFreeAt(kFingers[side]))
                hands().press(kFingers[side], kHolds[side], now + think(0));
    }

    bool dodged_ = false;
};

const StrategyRegistrar registrar(48, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage48Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
