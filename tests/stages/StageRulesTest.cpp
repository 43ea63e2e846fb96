// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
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

// --- stage 10: dice columns

// Each column's total as the pips of its faces; none while a die still rolls.
std::optional<std::array<int, 3>> columnTotals(const Screen& seen) {
    std::array<int, 3> totals{};
    for (const SeenNode& node : seen.nodes) {
        if (node.picture.rfind("10_dice_ad", 0) == 0) return std::nullopt;
        if (node.picture.rfind("10_dice0", 0) == 0)
            totals[std::size_t(laneOfX(node.center().x))] += node.picture[8] - '0';
    }
    return totals;
}

// Once the dice stop, taps the highest column; with `missFirst` the lowest one a step before.
Script::Rule pickColumn(bool missFirst, bool lowestOnly) {
    auto state = std::make_shared<int>(0);  // 0 rolling, 1 missed, 2 answered
    return [state, missFirst, lowestOnly](const Screen& seen, double now, Script& script) {
        const auto totals = columnTotals(seen);
        if (!totals || seen.stageState != 5) {
            *state = 0;
            return;
        }
        const auto [low, high] = std::minmax_element(totals->begin(), totals->end());
        const int lowest = int(low - totals->begin()), highest = int(high - totals->begin());
        if ((missFirst || lowestOnly) && *state == 0) {
            script.tapLane(lowest, now);
            *state = 1;
        } else if (!lowestOnly && *state < 2) {
            script.tapLane(highest, now);
            *state = 2;
        }
    };
}

// --- stage 11: family dash

// Whenever the slit is open, taps the lane of every member on show, once a round; with
// `wrongLane` the lane of someone who is hidden instead (there is one in every round but the last).
Script::Rule tapRunners(bool wrongLane) {
    auto tapped = std::make_shared<std::array<bool, 3>>();
    return [tapped, wrongLane](const Screen& seen, double now, Script& script) {
        const auto hands = seen.findAll("11_hand.png");
        if (hands.size() != 2 || seen.stageState != 5) return;
        const float slit = std::abs(hands[0]->center().x - hands[1]->center().x) - hands[0]->box.size.width;
        if (slit < 1) *tapped = {};  // closed: the next round
        if (slit < 1 || slit > 70) return;
        std::array<bool, 3> shown{};
        const char* members[] = {"11_dad.png", "11_boy.png", "11_grandma.png"};
        for (int m = 0; m < 3; ++m) shown[std::size_t(m)] = seen.find(members[m]) != nullptr;
        for (int m = 0; m < 3; ++m)
            if (shown[std::size_t(m)] != wrongLane && !(*tapped)[std::size_t(m)]) {
                script.tapLane(m, now);
                (*tapped)[std::size_t(m)] = true;
                if (wrongLane) break;
            }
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
    // Stage 10: MIN 1800, MAX 800 (stars at 1800, 1600, ... 800). A roll ends in a timer call,
    // so a tap seen then lands before the reaction timer's first tick: 0 ms a round, total 0.
    // Missing first in arcade: the right tap comes a step later (1/60 s a round, 0.2 s in all);
    // twelve misses cost 0.5 x (2 + 3 x 2 + 3 x 3 + 3 x 4 + 5) = 17 s, so floor(17 200 / 12) =
    // 1433, two stars.
    {"dice_highest_at_once", 10, false, [] { return pickColumn(false, false); }, "result", 0, 6},
    {"dice_lowest_fails", 10, false, [] { return pickColumn(false, true); }, "failed", 0, 0},
    {"dice_a_miss_a_round_in_arcade", 10, true, [] { return pickColumn(true, false); }, "result", 1433, 2},
    // Stage 11: MIN 1300, MAX 600; eleven rounds. The first round opens straight after the count-in
    // (an action), so its timer ticks once before a tap: 1/60 s; the others open from a timer
    // call and take 0. Tapping every runner at once: 1000 / 60 / 11 = 1.5, cut to 1. Tapping a
    // hidden member in arcade: ten rounds of 1.5 s plus that 1/60 s, and a last round where
    // nobody hides, left to time out at 3 s: 18.0167 / 11 = 1637.9, cut to 1637, no star. Doing
    // nothing: eleven time-outs, 3000.
    {"dash_every_runner_at_once", 11, false, [] { return tapRunners(false); }, "result", 1, 6},
    {"dash_wrong_member_fails", 11, false, [] { return tapRunners(true); }, "failed", 0, 0},
    {"dash_wrong_members_in_arcade", 11, true, [] { return tapRunners(true); }, "result", 1637, 0},
    {"dash_nothing_times_out", 11, false, noTaps, "result", 3000, 0},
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
