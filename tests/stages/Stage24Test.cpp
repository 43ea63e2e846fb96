// Stage 24 played whole: scripts that read the numbered farts and tap them back.
//
// The working. Round r has 4 + r items; an answer earns 6 points when its time (first tap to last)
// is at most 0.2 s an item, 4 at most 0.4 s an item, else 1. A script that taps every `gap`
// seconds takes (L - 1) x gap:
// - gap 0.1: 0.3 s for 4 items (<= 0.8), 0.4 for 5 (<= 1.0), 0.5 for 6 (<= 1.2): 6 + 6 + 6 = 18;
// - gap 0.3: 0.9 s for 4 (in 0.8..1.6), 1.2 for 5 (in 1.0..2.0): 4 + 4 = 8;
// - gap 0.6: 1.8 s for 4 (over 1.6): 1.
// A wrong tap ends the play with the points so far, so does the answer limit, 0.4 L + 30 s from
// the first tap (32 s for the 5 items of round 1). Stage and arcade mode score alike. Stars with
// MIN 5 and MAX 24 (step 3.8): 18 reaches 5, 8.8, 12.6 and 16.4: 4; 8 and 6 reach 5: 1; 1 and 0:
// none.
#include <map>
#include <memory>

#include "StageScript.h"
#include "engine/audio/AudioEngine.h"

namespace {

using namespace stagetest;

constexpr float kOrderY = 0.3f * 533;

// What a script knows of the round in hand.
struct Round {
    std::map<int, int> numbers;  // position -> lane, read while the watch shows
    bool watching = false;
    bool answered = false;
    int index = 0;  // rounds seen
};

void readRound(const Screen& seen, Round& round) {
    const bool watching = seen.find("24_watch.png") != nullptr;
    if (watching && !round.watching) {
        round.numbers.clear();
        round.answered = false;
        ++round.index;
    }
    round.watching = watching;
    if (!watching) return;
    for (const SeenNode& node : seen.nodes)
        if (!node.text.empty() && std::abs(node.center().y - kOrderY) < 25)
            round.numbers[std::stoi(node.text)] = laneOfX(node.center().x);
}

// Repeats each sequence, a tap every `gap` seconds, for `rightRounds` rounds; in the next round it
// taps a wrong lane at item `wrongAt`, or with a negative `wrongAt` taps the first item only and
// lets the limit run out.
Script::Rule repeatSequences(double gap, int rightRounds, int wrongAt) {
    auto round = std::make_shared<Round>();
    return [=](const Screen& seen, double now, Script& script) {
        readRound(seen, *round);
        if (round->answered || !seen.find("24_yourturn.png")) return;
        round->answered = true;
        const bool last = round->index > rightRounds;
        int item = 0;
        for (const auto& [number, lane] : round->numbers) {
            const double at = now + gap * item;
            if (last && wrongAt < 0) {
                script.tapLane(lane, at);
                return;
            }
            if (last && item == wrongAt) {
                script.tapLane((lane + 1) % 3, at);
                return;
            }
            script.tapLane(lane, at);
            ++item;
        }
    };
}

const StageCase kCases[] = {
    {"QuickRoundsThenWrong", 24, false, [] { return repeatSequences(0.1, 3, 2); }, "result", 18, 4},
    {"SteadyRoundsThenWrong", 24, false, [] { return repeatSequences(0.3, 2, 0); }, "result", 8, 1},
    {"SlowRoundThenWrong", 24, false, [] { return repeatSequences(0.6, 1, 3); }, "result", 1, 0},
    {"WrongFirstTap", 24, false, [] { return repeatSequences(0.1, 0, 0); }, "result", 0, 0},
    {"LimitRunsOut", 24, false, [] { return repeatSequences(0.1, 1, -1); }, "result", 6, 1},
    {"ArcadeScoresAlike", 24, true, [] { return repeatSequences(0.1, 3, 2); }, "result", 18, 4},
};

class Stage24Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage24Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage24, Stage24Rules, ::testing::ValuesIn(kCases), caseName);

// The music plays while the pause overlay is up and is silent again on resume; but a pause and
// resume in the last second before the grading leaves it on, as the end of play turned it on.
struct MusicHeard {
    bool inPause = false, afterResume = true, afterEnd = false;
};

class PauseTwice : public Player {
  public:
    explicit PauseTwice(std::shared_ptr<MusicHeard> heard) : Player(kExact, 1), heard_(std::move(heard)) {}

    void step(const Screen& seen, double now) override {
        const bool music = eng::AudioEngine::shared().isMusicPlaying();
        Player::step(seen, now);
        if (resumes_ == 2 && seen.stageState == GAME_STATUS_PASSED) heard_->afterEnd = music;
        if (now < busyUntil_) return;
        if (const SeenNode* resume = seen.find("bt_resume.png")) {
            if (pauses_ == 1) heard_->inPause = music;
            busyUntil_ = hands().tap(0, resume->center(), now) + 0.2;
            resumes_ = pauses_;
            return;
        }
        const bool show = seen.stageState == GAME_STATUS_PLAYING && seen.find("24_watch.png") != nullptr;
        if (pauses_ == 1 && resumes_ == 1 && show) heard_->afterResume = music;
        if ((pauses_ == 0 && show) || (pauses_ == 1 && seen.stageState == GAME_STATUS_PASSED)) {
            if (const SeenNode* pause = seen.find("stage_button01.png")) {
                busyUntil_ = hands().tap(0, pause->center(), now) + 0.2;
                ++pauses_;
            }
        }
    }

  protected:
    void playRounds(const Screen& seen, double now) override {
        // Two different lanes: one of them is wrong by the second item, which ends the play.
        if (resumes_ == 1 && seen.find("24_yourturn.png") && !tapped_) {
            tapped_ = true;
            hands().tap(1, {laneX(0), kButtonRowY}, now);
            hands().tap(2, {laneX(2), kButtonRowY}, now + 0.1);
        }
    }

  private:
    std::shared_ptr<MusicHeard> heard_;  // the session ends the player before the test reads this
    int pauses_ = 0, resumes_ = 0;
    bool tapped_ = false;
    double busyUntil_ = 0;
};

TEST(Stage24Music, SilentInPlayOnInPauseAndAfterTheEnd) {
    const auto session = openStage(24, false);
    auto heard = std::make_shared<MusicHeard>();
    const nlohmann::json outcome = session->playWith(std::make_unique<PauseTwice>(heard));
    ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
    EXPECT_TRUE(heard->inPause);
    EXPECT_FALSE(heard->afterResume);
    EXPECT_TRUE(heard->afterEnd);
}

}  // namespace
