// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

// --- stage 14: bombs

// Stops each bomb the first time its display reads under `below` seconds while it counts down.
Script::Rule stopBombsBelow(double below) {
    auto last = std::make_shared<std::array<double, 3>>();
    last->fill(-1);
    return [below, last](const Screen& seen, double now, Script& script) {
        for (const SeenNode& node : seen.nodes) {
            int whole = 0, hundredths = 0;
            if (node.text.size() != 4 || std::sscanf(node.text.c_str(), "%d:%d", &whole, &hundredths) != 2)
                continue;
            const int lane = laneOfX(node.center().x);
            const double left = whole + hundredths / 100.0;
            double& previous = (*last)[std::size_t(lane)];
            const bool counting = previous >= 0 && left < previous;
            previous = left;
            if (counting && left < below) script.tapLane(lane, now);
        }
    };
}

// --- stage 15: the power meter

// Presses the big button when the pointer's centre is seen at the target zone (inside; or at once
// when it is seen past the zone, which it can step over), at its start before it moves (start),
// or at the very top (top).
enum class PullAt { Inside, Start, Top };
Script::Rule pullAt(PullAt when) {
    auto pressed = std::make_shared<bool>(false);
    return [when, pressed](const Screen& seen, double now, Script& script) {
        const SeenNode* pointer = seen.find("15_strength06.png");
        const SeenNode* zone = seen.find("15_strength03.png");
        const SeenNode* bar = seen.find("15_strength01.png");
        if (!seen.find("15_button.png") || seen.stageState != 5) {
            *pressed = false;  // the button hides from the press until the next pull
            return;
        }
        if (!pointer || !zone || !bar || *pressed) return;
        const float y = pointer->center().y;
        const bool due = when == PullAt::Inside ? y >= zone->box.origin.y
                         : when == PullAt::Top  ? y >= bar->box.origin.y + bar->box.size.height - 0.01f
                                                : true;
        if (!due) return;
        script.hands().tap(0, {160, 40}, now, 1.0 / 60);
        *pressed = true;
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
    // Stage 14: MIN 0.50, MAX 0.11. An explosion ends a stage-mode play; in arcade mode it counts
    // 1.0 s, so twelve explosions average exactly 1.0, above MIN: no star.
    {"bombs_none_stopped_fails", 14, false, noTaps, "failed", 0, 0},
    {"bombs_all_explode_in_arcade_average_one_second", 14, true, noTaps, "result", 1.0, 0},
    // Stage 15: MIN 180, MAX 490. A pull inside the zone is 100. The last zone is 0.03 of the
    // 400-point bar, 12 points, and the pointer ends its rise at up to 1.5 / 0.6 of the bar a
    // second, 16.7 points a step: with this seed it steps over the sixth zone, and the press just
    // past it scores 0, so 5 x 100. (The zones before are at least 19.2 points.) A press while the
    // pointer waits at its start, or at the top within 0.2 s, scores 0 and avoids the time-out;
    // without a press each pull times out: the end in stage mode, 0 points in arcade mode.
    {"nose_pulls_in_the_zone_the_last_stepped_over", 15, false, [] { return pullAt(PullAt::Inside); },
     "result", 500, 6},
    {"nose_pulls_at_the_start_score_nothing", 15, false, [] { return pullAt(PullAt::Start); }, "result", 0,
     0},
    {"nose_pulls_at_the_top_score_nothing", 15, false, [] { return pullAt(PullAt::Top); }, "result", 0, 0},
    {"nose_no_pull_times_out", 15, false, noTaps, "failed", 0, 0},
    {"nose_no_pull_in_arcade_scores_nothing", 15, true, noTaps, "result", 0, 0},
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

// Stage 14: every bomb stopped when its display first reads under 0:03 leaves 0.0133 to 0.03 s on
// it (the display cuts to hundredths and counts 1/60 s a step), so the mean cut to hundredths is
// 0.01 or 0.02: at most MAX (0.11), an S, in both modes.
TEST(StageRules14, BombsStoppedAtTheLastMomentEarnAnS) {
    for (const bool arcade : {false, true}) {
        playtest::SessionOptions options;
        options.packageDir = JIFFY_PACKAGE_DIR;
        playtest::Session session(options);
        ASSERT_EQ(session.run("launch"), nlohmann::json::object());
        ASSERT_EQ(session.run(std::string("open stage 14") + (arcade ? " arcade" : "")),
                  nlohmann::json::object());
        const nlohmann::json outcome = session.playWith(std::make_unique<Script>(stopBombsBelow(0.03)));
        ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
        EXPECT_GE(outcome.value("score", -1.0), 0.0099) << outcome.dump();
        EXPECT_LE(outcome.value("score", -1.0), 0.0201) << outcome.dump();
        EXPECT_EQ(outcome.value("stars", -1), 6) << outcome.dump();
    }
}

}  // namespace
