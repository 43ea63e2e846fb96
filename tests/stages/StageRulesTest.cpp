// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <array>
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

// --- stages 26 and 27: countdown stop, cockroaches

// Stage 27: taps a column the step after its cockroach is seen to leave the foot of its column.
Script::Rule slapEachRunner() {
    auto done = std::make_shared<std::array<bool, 3>>();
    return [done](const Screen& seen, double now, Script& script) {
        if (seen.stageState != 5) {
            *done = {};
            return;
        }
        for (const char* pose : {"stage27_start01.png", "stage27_run01.png", "stage27_run02.png"})
            for (const SeenNode* roach : seen.findAll(pose)) {
                const int lane = laneOfX(roach->center().x);
                if ((*done)[std::size_t(lane)] || roach->center().y < 118) continue;  // 113 at rest
                (*done)[std::size_t(lane)] = true;
                script.tapLane(lane, now);
            }
    };
}

// Stage 27: taps all three columns over and over while no cockroach has left its place: every tap
// on an open column is a wrong one.
Script::Rule slapTooEarly() {
    return [](const Screen& seen, double now, Script& script) {
        if (seen.stageState != 5) return;
        for (const char* pose : {"stage27_run01.png", "stage27_run02.png", "stage27_start01.png"})
            for (const SeenNode* roach : seen.findAll(pose))
                if (roach->center().y >= 118) return;
        for (int lane = 0; lane < 3; ++lane)
            if (script.hands().fingerFreeAt(lane) <= now) script.tapLane(lane, now);
    };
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
    // Stage 26 (MIN 300, MAX 60): a run-out fails the play; in arcade mode it counts 60.60606
    // ticks, 60.60606 x 1000 / 99 = 612.18 ms a round, so five give 612 (floored), no star.
    {"countdown_runs_out", 26, false, noTaps, "failed", 0, 0},
    {"countdown_runs_out_five_times_in_arcade", 26, true, noTaps, "result", 612, 0},
    // Stage 27 (MIN 1700, MAX 1050). The run starts in the action phase of a step and the score
    // timer counts from that step; the cockroach first moves in the next step, is seen after it,
    // and the tap lands at the start of the step after that: 2 steps, 33.3 ms a cockroach,
    // 100 ms a round, a mean of 100 ms: S.
    {"cockroaches_slapped_at_once", 27, false, slapEachRunner, "result", 100, 6},
    {"cockroaches_slapped_at_once_in_arcade", 27, true, slapEachRunner, "result", 100, 6},
    // A tap before any runs ends the play; in arcade mode each costs a flat 0.7 s and spends the
    // cockroach due to run, so three a round: 2.1 s, a mean of 2100 ms, no star.
    {"cockroaches_slapped_too_early", 27, false, slapTooEarly, "failed", 0, 0},
    {"cockroaches_slapped_too_early_in_arcade", 27, true, slapTooEarly, "result", 2100, 0},
    // None slapped: each escapes after its 0.7 s run, a failure; in arcade mode 3 x 0.7 s a round.
    {"cockroaches_all_escape", 27, false, noTaps, "failed", 0, 0},
    {"cockroaches_all_escape_in_arcade", 27, true, noTaps, "result", 2100, 0},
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

}  // namespace
