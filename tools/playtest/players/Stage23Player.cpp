// Stage 23: two thumbs on the big buttons. Tap against the boy's tilt, judged a moment ahead from
// how fast the head turns: the left button pushes the head left, the right one right. Taps made
// since the moment seen have yet to show, so count what they will take back before adding more.
#include <cmath>
#include <deque>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr const char* kHead = "23_boyhead.png";
constexpr float kButtonRowY = 40;  // points: the middle of the big buttons
constexpr float kLeftX = 80, kRightX = 240;
constexpr double kRateSpan = 0.1;    // seconds over which the head's turn is judged
constexpr double kLookAhead = 0.05;  // seconds the turn is judged ahead
constexpr double kDeadBand = 4;      // degrees left alone
constexpr double kTapWorth = 5;      // degrees a tap is reckoned to take back
constexpr double kTapShows = 0.05;   // seconds a tap takes to show, past the lag

class Stage23Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const SeenNode* head = seen.find(kHead);
        if (!head || seen.stageState != GAME_STATUS_PLAYING) return;
        history_.emplace_back(seen.time, head->rotation);
        while (history_.size() > 2 && history_[1].first <= seen.time - kRateSpan) history_.pop_front();
        const double span = seen.time - history_.front().first;
        const double rate = span > 0 ? (head->rotation - history_.front().second) / span : 0;
        while (!sent_.empty() && sent_.front().first < now - limits().lag - kTapShows) sent_.pop_front();
        double coming = 0;  // degrees the taps not yet seen will take back (right is +)
        for (const auto& [at, side] : sent_) coming += side * kTapWorth;
        const double ahead = head->rotation + rate * kLookAhead + coming;
        if (std::abs(ahead) <= kDeadBand) return;
        if (!thumbReady(now)) return;
        const int side = ahead > 0 ? -1 : 1;  // tipped right: push left
        tapNextThumb({side < 0 ? kLeftX : kRightX, kButtonRowY}, now);
        sent_.emplace_back(now, side);
    }

    void waitBetween(const Screen&, double) override {
        history_.clear();
        sent_.clear();
    }

  private:
    std::deque<std::pair<double, double>> history_;  // seen time, head rotation
    std::deque<std::pair<double, int>> sent_;        // when a tap went, and its push (+1 right)
};

const StrategyRegistrar registrar(23, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage23Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
