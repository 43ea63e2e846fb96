// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Session.h"
#include "players/Player.h"

namespace {

using playtest::Hands;
using playtest::Player;
using playtest::Screen;
using playtest::SeenNode;

// A script sees the screen at once and taps on time: it measures the rules, not a person.
constexpr playtest::Limits kExact{0, 0, 60, 0};
constexpr float kButtonRowY = 40;

int laneOfX(float x) {
    return x < 320.0f / 3 ? 0 : x < 640.0f / 3 ? 1 : 2;
}
float laneX(int lane) {
    return 320.0f * float(2 * lane + 1) / 6;
}

// Taps a lane's button whenever `when` says so for what is on screen.
class Script : public Player {
  public:
    using Rule = std::function<void(const Screen&, double now, Script&)>;
    explicit Script(Rule rule) : Player(kExact, 1), rule_(std::move(rule)) {}
    void tapLane(int lane, double now) { hands().tap(lane, {laneX(lane), kButtonRowY}, now, 1.0 / 60); }

  protected:
    void playRounds(const Screen& seen, double now) override { rule_(seen, now, *this); }

  private:
    Rule rule_;
};

// --- stage 1: eggs

// Taps each egg's lane once, as soon as the egg's centre is at or below `height(catchLine,
// eggHeight)`. The tap reaches the game at the start of the next step, before the egg moves on, so
// the egg is caught where it was seen.
Script::Rule catchEggsAt(std::function<float(float catchLine, float eggHeight)> height) {
    struct Lane {
        float lastY = -1;
        bool tapped = false;
    };
    auto lanes = std::make_shared<std::array<Lane, 3>>();
    return [height, lanes](const Screen& seen, double now, Script& script) {
        const SeenNode* line = seen.find("01_line.png");
        std::array<const SeenNode*, 3> eggs{};
        for (const SeenNode* egg : seen.findAll("01_egg.png"))
            eggs[std::size_t(laneOfX(egg->center().x))] = egg;
        for (int i = 0; i < 3; ++i) {
            Lane& lane = (*lanes)[std::size_t(i)];
            const SeenNode* egg = eggs[std::size_t(i)];
            if (!egg || !line || egg->center().y > lane.lastY + 1e-3f) lane.tapped = false;  // a new drop
            if (!egg || !line) {
                lane.lastY = -1;
                continue;
            }
            const float y = egg->center().y;
            lane.lastY = y;
            const float catchLine = line->center().y + egg->box.size.height / 2;
            if (!lane.tapped && y <= height(catchLine, egg->box.size.height)) {
                script.tapLane(i, now);
                lane.tapped = true;
            }
        }
    };
}

// On the line: 10 points from 0.5 units (0.55 points) above it down to the face, 12.8 points
// lower; no egg falls more than 6.5 points a step, so none skips that band.
Script::Rule catchOnTheLine() {
    return catchEggsAt([](float catchLine, float) { return catchLine + 0.5f; });
}

// As soon as an egg is wholly on screen: far above the line, 1 point each.
Script::Rule catchAtTheTop() {
    return catchEggsAt([](float, float eggHeight) { return 533 - 1.5f * eggHeight; });
}

// --- stage 7: tickling

// One tap each time the feet appear in a lane; with `wrongLane`, always in the lane to the right.
Script::Rule tapEachHop(bool wrongLane) {
    auto lastLane = std::make_shared<int>(-1);
    return [lastLane, wrongLane](const Screen& seen, double now, Script& script) {
        const SeenNode* feet = nullptr;
        for (const char* pose : {"07_feet01.png", "07_feet02.png", "07_feet03.png"})
            if ((feet = seen.find(pose))) break;
        if (!feet) {
            *lastLane = -1;  // hidden between two hops
            return;
        }
        const int lane = laneOfX(feet->center().x);
        if (lane == *lastLane) return;  // the same hop; a squirm only turns the picture
        *lastLane = lane;
        script.tapLane(wrongLane ? (lane + 1) % 3 : lane, now);
    };
}

Script::Rule noTaps() {
    return [](const Screen&, double, Script&) {};
}

struct StageCase {
    const char* name;
    int stage;
    bool arcade;
    std::function<Script::Rule()> rule;
    const char* outcome;
    double score;  // checked when the outcome is "result"
    int stars;
};

// Stage 1: 19 eggs (one, eight random waves of 15, then three); MIN 70, MAX 160.
// Stage 7: hops every 0.8 s plus one hidden step, 7 of them before the feet stop at 1.5 s left.
const StageCase kCases[] = {
    {"eggs_all_on_the_line", 1, false, catchOnTheLine, "result", 190, 6},
    {"eggs_all_at_the_top", 1, false, catchAtTheTop, "result", 19, 0},
    {"eggs_none_caught_fails_at_the_first_face", 1, false, noTaps, "failed", 0, 0},
    {"eggs_none_caught_in_arcade_never_below_zero", 1, true, noTaps, "result", 0, 0},
    {"eggs_all_on_the_line_in_arcade", 1, true, catchOnTheLine, "result", 190, 6},
    {"tickle_once_a_hop", 7, false, [] { return tapEachHop(false); }, "result", 7, 0},
    {"tickle_misses_are_free", 7, false, [] { return tapEachHop(true); }, "result", 0, 0},
    {"tickle_nothing", 7, false, noTaps, "result", 0, 0},
};

class StageRules : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageRules, ScriptEarnsWhatTheRulesSay) {
    const StageCase& c = GetParam();
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    playtest::Session session(options);
    ASSERT_EQ(session.run("launch"), nlohmann::json::object());
    ASSERT_EQ(session.run(std::string("open stage ") + std::to_string(c.stage) + (c.arcade ? " arcade" : "")),
              nlohmann::json::object());
    const nlohmann::json outcome = session.playWith(std::make_unique<Script>(c.rule()));
    ASSERT_EQ(outcome.value("outcome", ""), c.outcome) << outcome.dump();
    if (std::string(c.outcome) == "result") {
        EXPECT_DOUBLE_EQ(outcome.value("score", -1.0), c.score) << outcome.dump();
        EXPECT_EQ(outcome.value("stars", -1), c.stars) << outcome.dump();
    }
    EXPECT_EQ(session.run("events").dump().find("\"missing\""), std::string::npos)
        << "a needed asset is missing";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- stages 4 (cup shooting) and 5 (stairs)

// One finger taps every two steps of 1/60 s, half a step after a step begins, so that the i-th tap
// (from 0) of a round reaches the game in step 2i + 2 after the one in which the round began.
// Stage 5 starts a round from an action and its timer ticks in that step already: a press in step
// k stops it at k steps. Stage 4 starts a round from a timer, so its timer first ticks in the
// next step (k - 1), except in the first round, which begins at the end of the count-in's action.
constexpr double kStep = 1.0 / 60;

double tapTime(double now, int i) {
    return now + (2 * i + 0.5) * kStep;
}

// Shoots every new stack with `extra` shots more than it has cups, the extra ones `lateBy`
// seconds after the last cup; with `firstRoundOnly`, only the first stack gets them.
Script::Rule shootCups(int extra, double lateBy, bool firstRoundOnly) {
    auto planned = std::make_shared<bool>(false);
    auto rounds = std::make_shared<int>(0);
    return [=](const Screen& seen, double now, Script& script) {
        const int cups = int(seen.findAll("04_cup01.png").size());
        if (cups == 0) *planned = false;
        if (cups == 0 || *planned || seen.stageState != 5) return;
        *planned = true;
        for (int i = 0; i < cups; ++i) script.hands().tap(0, {laneX(1), kButtonRowY}, tapTime(now, i), kStep);
        if (firstRoundOnly && ++*rounds > 1) return;
        for (int i = 0; i < extra; ++i)
            script.hands().tap(0, {laneX(1), kButtonRowY}, tapTime(now, cups + i) + lateBy, kStep);
    };
}

// Climbs every new staircase: `pressesPerStair` presses on one side before the other (the second
// is out of turn and free), and `extra` accepted presses past the top.
Script::Rule climbStairs(int pressesPerStair, int extra) {
    auto plannedFor = std::make_shared<int>(-1);
    return [plannedFor, pressesPerStair, extra](const Screen& seen, double now, Script& script) {
        int stairs = 0;
        for (const SeenNode* stair : seen.findAll("05_stair.png")) stairs += stair->opacity > 0;
        // Every round has another number of stairs, so a new count is a new round.
        if (seen.stageState != 5 || stairs == *plannedFor) return;
        *plannedFor = stairs;
        int tap = 0;
        for (int step = 0; step < stairs + extra; ++step)
            for (int press = 0; press < (step == 0 ? 1 : pressesPerStair); ++press)
                script.hands().tap(0, {step % 2 ? 240.0f : 80.0f, kButtonRowY}, tapTime(now, tap++), kStep);
    };
}

// Scores are floats, so the expected ones are too.
// Stage 4: twelve rounds of 11, 8, 5, 5, 2, 10, 7, 4, 4, 11, 6, 9 cups, 82 in all: the last shot
// of n lands in step 2n, so the rounds take 2 x 82 - 12 + 1 = 153 steps, 2.55 s; MIN 29 and MAX
// 13.5 give 6 stars. A shot more in arcade mode costs 2 s a round: 26.55, which reaches MIN 29
// but not 25.9 (step 3.1): one star. A shot 0.6 s after the last cup of the first round comes
// after the judge (0.3 s, checked every 0.05 s) and before the next stack (1.0 s): it is free.
// Stage 5: seven rounds of 1, 3, 4, 5, 8, 9, 10 stairs and a last of 20, 60 in all: 2 x 60 = 120
// steps, a mean of 120 / 8 / 60 s = 250 ms. A second press on the same side is nothing: with two
// presses a stair after the first, the last accepted press is tap 2n - 3, in step 4n - 4 (2 for
// the single stair): 4 x 60 - 4 x 8 + 2 = 210 steps, 437.5 ms, cut to 437. One press past the
// top falls in stage mode; in arcade mode it adds 2 s to each round's frozen time: 2250, which
// reaches MIN 2600 and 2340 (step 260 to MAX 1300): 2 stars.
const StageCase kStairsAndCupsCases[] = {
    {"cups_exact_shots", 4, false, [] { return shootCups(0, 0, false); }, "result", double(2.55f), 6},
    {"cups_a_shot_too_many_fails", 4, false, [] { return shootCups(1, 0, false); }, "failed", 0, 0},
    {"cups_a_shot_too_many_in_arcade_costs_two_seconds", 4, true, [] { return shootCups(1, 0, false); },
     "result", double(26.55f), 1},
    {"cups_a_late_shot_is_free", 4, false, [] { return shootCups(1, 0.6, true); }, "result", double(2.55f),
     6},
    {"stairs_in_turn", 5, false, [] { return climbStairs(1, 0); }, "result", 250, 6},
    {"stairs_out_of_turn_presses_are_free", 5, false, [] { return climbStairs(2, 0); }, "result", 437, 6},
    {"stairs_a_step_too_far_falls", 5, false, [] { return climbStairs(1, 1); }, "failed", 0, 0},
    {"stairs_a_step_too_far_in_arcade_costs_two_seconds", 5, true, [] { return climbStairs(1, 1); }, "result",
     2250, 2},
};

INSTANTIATE_TEST_SUITE_P(StairsAndCups, StageRules, ::testing::ValuesIn(kStairsAndCupsCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The man is held with the stage: a press past the top followed at once by the pause button leaves
// him in mid-fall, with no splash and no fail, until the play resumes.
TEST(StairsPause, AFallWaitsUnderThePauseMenu) {
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    playtest::Session session(options);
    session.run("launch");
    session.run("open stage 5");
    session.run("begin");
    int stairs = 0;
    const nlohmann::json first = session.run("look");
    for (const auto& node : first["nodes"])
        stairs += node.value("picture", "") == "05_stair.png" && node.value("opacity", 0) > 0;
    ASSERT_GT(stairs, 0);
    for (int press = 0; press <= stairs; ++press) session.run(press % 2 ? "tap 240 40" : "tap 80 40");
    session.run("events");
    session.run("tap 310 453");  // the pause button
    session.run("wait 3");
    nlohmann::json seen = session.run("look");
    EXPECT_EQ(seen["screen"], "GameScene");
    EXPECT_EQ(seen["stage"]["state"], 5);
    EXPECT_EQ(session.run("events").dump().find("22_inTheOcean.mp3"), std::string::npos);
    for (const auto& node : seen["nodes"])
        if (node.value("picture", "") == "bt_resume.png") {
            const auto& box = node["box"];
            session.run("tap " + std::to_string(box[0].get<float>() + box[2].get<float>() / 2) + " " +
                        std::to_string(box[1].get<float>() + box[3].get<float>() / 2));
        }
    session.run("wait 4");
    EXPECT_NE(session.run("events").dump().find("22_inTheOcean.mp3"), std::string::npos);
    EXPECT_EQ(session.run("look")["screen"], "FailLayer");
}

}  // namespace
