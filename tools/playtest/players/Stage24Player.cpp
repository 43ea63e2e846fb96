// Stage 24: while the watch shows, note which lane each number lights up in; when it is your turn,
// tap the lanes back in that order with both thumbs, recalling each item in a glance. Like anyone,
// the player holds only so many items: past its span for the round it loses the thread and taps a
// wrong lane. A quicker thinker holds a few more. Having missed the watch, it guesses.
#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>

#include "players/Player.h"

namespace playtest {

namespace {

constexpr float kButtonRowY = 40;                   // points: the middle of the colour buttons
constexpr float kOrderY = 0.3f * 533;               // points: the numbers stand here
constexpr double kRecallDifficulty = 0.0;           // one item is a glance
constexpr double kSpanBase = 5.0, kSpanGain = 3.0;  // items held: 5 + 3 / think scale, give or take one
constexpr int kThumbs = 2;
constexpr int kGuesses = 10;          // lanes tapped at a guess; a wrong one ends the round
constexpr double kLateSeconds = 0.5;  // playing this long without a watch: it came and went unseen

class Stage24Player : public Player {
  public:
    using Player::Player;

  protected:
    void playRounds(const Screen& seen, double now) override {
        const bool watching = seen.find("24_watch.png") != nullptr;
        if (watching && !wasWatching_) startRound();
        wasWatching_ = watching;
        if (watching) {
            noteNumbers(seen);
            return;
        }
        if (seen.stageState != GAME_STATUS_PLAYING || planned_) {
            playingSince_ = -1;
            return;
        }
        if (playingSince_ < 0) playingSince_ = now;
        // Come in after the watch (an arcade play handed over), a person guesses: on the mark,
        // or a moment later if that went by unseen too.
        if (seen.find("24_yourturn.png") || (!sawWatch_ && now - playingSince_ >= kLateSeconds)) {
            if (seen_.empty()) guessNumbers();  // or saw the watch too late to note a number
            planTaps(now);
        }
    }

  private:
    void startRound() {
        sawWatch_ = true;
        seen_.clear();
        planned_ = false;
    }

    // A number over a lane is the position of that lane's fart in the sequence.
    void noteNumbers(const Screen& seen) {
        for (const SeenNode& node : seen.nodes) {
            if (node.text.empty() || std::abs(node.center().y - kOrderY) > 25) continue;
            if (!std::all_of(node.text.begin(), node.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            seen_[std::stoi(node.text)] = laneOfX(node.center().x);
        }
    }

    void guessNumbers() {
        for (int number = 1; number <= kGuesses; ++number) seen_[number] = int(random()() % 3);
    }

    void planTaps(double now) {
        planned_ = true;
        std::normal_distribution<double> spread(0, 1);
        const double span = kSpanBase + kSpanGain / limits().thinkScale + spread(random());
        double at = now + think(0.2);  // the mark is seen; recall the first item
        int item = 0;
        for (const auto& [number, lane] : seen_) {
            int tapped = lane;
            if (item >= int(span)) tapped = (lane + 1 + int(random()() % 2)) % 3;  // the thread is lost
            const int thumb = item % kThumbs;
            at = hands().tap(thumb, {laneX(tapped), kButtonRowY}, std::max(at, hands().fingerFreeAt(thumb)));
            at += think(kRecallDifficulty);
            if (tapped != lane) return;
            ++item;
        }
    }

    std::map<int, int> seen_;  // number -> lane
    bool wasWatching_ = false;
    bool planned_ = false;
    bool sawWatch_ = false;
    double playingSince_ = -1;
};

const StrategyRegistrar registrar(24, [](Limits limits, std::uint64_t seed) {
    return std::make_unique<Stage24Player>(limits, seed);
});

}  // namespace

}  // namespace playtest
