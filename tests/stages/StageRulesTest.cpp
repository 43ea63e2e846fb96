// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// --- stage 39: the missing operator

// Reads the equation row "a ? b = c" and taps a lane as soon as the round's clock has moved (a
// score digit other than 0): the true sign's, or with `wrongOnLeft` a wrong one (the middle) in
// the rounds of the left button.
Script::Rule answerEquations(bool wrongOnLeft) {
    auto answered = std::make_shared<bool>(false);
    return [answered, wrongOnLeft](const Screen& seen, double now, Script& script) {
        std::vector<const SeenNode*> row;
        bool clockMoved = false;
        for (const SeenNode& node : seen.nodes) {
            if (node.text.empty()) continue;
            if (std::abs(node.center().y - 0.55f * 533) < 20) row.push_back(&node);
            if (node.center().y > 400 && node.text.size() == 1 && node.text[0] > '0' && node.text[0] <= '9')
                clockMoved = true;
        }
        std::sort(row.begin(), row.end(), [](auto* l, auto* r) { return l->center().x < r->center().x; });
        if (row.size() != 5 || row[1]->text != "?") {
            *answered = false;
            return;
        }
        if (*answered || !clockMoved) return;
        const int a = std::stoi(row[0]->text), b = std::stoi(row[2]->text), c = std::stoi(row[4]->text);
        const int lane = a + b == c ? 1 : a - b == c ? 2 : 0;
        script.tapLane(lane == 0 && wrongOnLeft ? 1 : lane, now);
        *answered = true;
    };
}

// --- stage 40: smiles or frowns

// Once a round's faces are up (state 5; every round after the first begins in state 4, the
// first opens in the step its faces appear), taps the side of the majority, or of the minority in
// the rounds of three faces (`wrongOnThrees`) or of six.
Script::Rule answerFaces(bool wrongOnThrees, bool wrongOnSixes) {
    auto armed = std::make_shared<bool>(true);
    return [armed, wrongOnThrees, wrongOnSixes](const Screen& seen, double now, Script& script) {
        if (seen.stageState == 4) *armed = true;
        if (seen.stageState != 5 || !*armed) return;
        const auto smiles = seen.findAll("stage40_face01.png").size();
        const auto frowns = seen.findAll("stage40_face02.png").size();
        if (smiles + frowns == 0) return;
        *armed = false;
        const bool wrong = smiles + frowns == 3 ? wrongOnThrees : wrongOnSixes;
        script.tapLane((smiles > frowns) != wrong ? 2 : 0, now);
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
    // Stage 39 (MIN 2000, MAX 850 ms): the round's clock starts when the row stops and first
    // moves in the next step, by one step; a tap seen then lands before the clock moves again, so
    // each answer takes 1/60 s: ten of them are a mean of 16.7 ms, cut to 16 by the format. A
    // time-out counts exactly 5 s: ten of them in arcade mode are 50 s / 10 = 5000 ms. A wrong
    // answer in arcade mode adds 1.5 MIN = 3 s: wrong in the four left-button rounds is
    // (4 x 3 s + 10 / 60 s) / 10 = 1216.7 ms, cut to 1216: 4 stars (step (850 - 2000) / 5 = -230,
    // so 2000, 1770, 1540 and 1310 are reached, 1080 is not).
    {"operator_all_right_at_once", 39, false, [] { return answerEquations(false); }, "result", 16, 6},
    {"operator_wrong_sign_fails", 39, false, [] { return answerEquations(true); }, "failed", 0, 0},
    {"operator_time_out_fails", 39, false, noTaps, "failed", 0, 0},
    {"operator_time_outs_in_arcade_count_5_s", 39, true, noTaps, "result", 5000, 0},
    {"operator_wrong_in_arcade_costs_1_5_min", 39, true, [] { return answerEquations(true); }, "result", 1216,
     4},
    // Stage 40 (MIN 1400, MAX 680 ms): the faces appear in state 4 and the round opens in the next
    // step (state 5), when its timer is started; a tap seen then reaches the game before that timer
    // first counts, so an answer at once is 0 s. A wrong side or a time-out in arcade mode counts
    // 8 s: all eight rounds left alone give 64 s / 8 = 8000 ms; the five rounds of three faces
    // answered wrongly and the three of six right give 40 s / 8 = 5000 ms. No star either way.
    {"faces_all_right_at_once", 40, false, [] { return answerFaces(false, false); }, "result", 0, 6},
    {"faces_minority_fails", 40, false, [] { return answerFaces(true, true); }, "failed", 0, 0},
    {"faces_time_out_fails", 40, false, noTaps, "failed", 0, 0},
    {"faces_time_outs_in_arcade_count_8_s", 40, true, noTaps, "result", 8000, 0},
    {"faces_wrong_threes_in_arcade", 40, true, [] { return answerFaces(true, false); }, "result", 5000, 0},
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
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
