// Each stage played whole, with the real package, by small scripted players that know exactly what
// to do; the scores they must get are worked out by hand from the stage's rules. A new stage joins
// by adding its scripts and rows to the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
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

// --- stage 2: curtain photos

// Photographs each girl `perGirl` times in every ordinary round and the left girl `finalLeft`
// times in the last one (three girls). With `robotsToo` every robot is photographed once a round;
// with `oneRobot`, a single robot once in the whole play, after the first round's girls.
Script::Rule photograph(int perGirl, int finalLeft, bool robotsToo, bool oneRobot) {
    struct Round {
        std::array<int, 3> taps{};
        bool robotDone = false;
    };
    auto round = std::make_shared<Round>();
    auto rounds = std::make_shared<int>(0);
    return [=](const Screen& seen, double now, Script& script) {
        std::array<int, 3> kind{-1, -1, -1};  // 1 a girl, 0 a robot, -1 hidden
        const SeenNode* left = seen.find("02_drapes_left.png");
        const SeenNode* right = seen.find("02_drapes_right.png");
        const bool open =
            left && right && left->box.origin.x + left->box.size.width <= 0 && right->box.origin.x >= 320;
        if (!open || seen.stageState != 5) {
            if (round->taps != std::array<int, 3>{} || round->robotDone) ++*rounds;
            *round = {};
            return;
        }
        for (const SeenNode& node : seen.nodes) {
            const bool girl = node.picture.rfind("02_girl", 0) == 0;
            if (girl || node.picture.rfind("02_robot", 0) == 0)
                kind[std::size_t(laneOfX(node.center().x))] = girl;
        }
        const bool last = kind == std::array<int, 3>{1, 1, 1};
        for (int lane = 0; lane < 3; ++lane) {
            int& taps = round->taps[std::size_t(lane)];
            const int wanted = kind[std::size_t(lane)] == 1 ? (last ? (lane == 0 ? finalLeft : 0) : perGirl)
                                                            : (robotsToo ? 1 : 0);
            if (taps < wanted && script.hands().fingerFreeAt(lane) <= now) {
                script.tapLane(lane, now);
                ++taps;
            }
        }
        if (oneRobot && *rounds == 0 && !round->robotDone) {
            int girlTaps = 0, girls = 0;
            for (int lane = 0; lane < 3; ++lane)
                if (kind[std::size_t(lane)] == 1) ++girls, girlTaps += round->taps[std::size_t(lane)];
            for (int lane = 0; lane < 3 && girlTaps == girls * perGirl; ++lane)
                if (kind[std::size_t(lane)] == 0 && script.hands().fingerFreeAt(lane) <= now) {
                    script.tapLane(lane, now);
                    round->robotDone = true;
                    break;
                }
        }
    };
}

// --- stage 3: ice-cream cones

// Fills each cone from its dashed rings: all scoops but the last of each cone at once, and the
// last of every cone together, `lastAfter` seconds after the round was first seen, so that every
// round lasts the same. `extra` scoops more go on the left cone; with `leftOnly` only the left
// cone is filled.
Script::Rule fillCones(double lastAfter, int extra, bool leftOnly) {
    struct Round {
        bool planned = false;
        bool sawScoops = false;
    };
    auto state = std::make_shared<Round>();
    return [=](const Screen& seen, double now, Script& script) {
        std::array<int, 3> rings{};
        int scoops = 0, ringCount = 0;
        for (const SeenNode& node : seen.nodes) {
            if (node.picture.rfind("03_dashed", 0) == 0)
                ++rings[std::size_t(laneOfX(node.center().x))], ++ringCount;
            if (node.picture.rfind("03_ice", 0) == 0) ++scoops;
        }
        if (scoops > 0) state->sawScoops = true;
        if (seen.stageState != 5 || ringCount == 0 || scoops > 0 || (state->planned && !state->sawScoops))
            return;
        state->planned = true;
        state->sawScoops = false;
        for (int lane = 0; lane < (leftOnly ? 1 : 3); ++lane) {
            const int count = rings[std::size_t(lane)] + (lane == 0 ? extra : 0);
            for (int i = 0; i + 1 < count; ++i) script.tapLane(lane, now);  // each finger keeps its pace
            script.hands().tap(lane, {laneX(lane), kButtonRowY}, now + lastAfter, 1.0 / 60);
        }
    };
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

// --- stage 16

// Holds the phone tilted by `x` g from the first moment of the play, before the bone lands.
Script::Rule holdTilt(double x) {
    auto held = std::make_shared<bool>(false);
    return [held, x](const Screen&, double now, Script& script) {
        if (*held) return;
        *held = true;
        script.hands().tilt(x, 0, -1, now);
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
    // Stage 2: 15 girls in the ordinary rounds, then three in the last, whose photos count a
    // third each; MIN 35, MAX 140, so the stars start at 35, 56, 77, 98, 119, 140.
    // Five of each girl: 15 x 5 = 75 points, and 5 of the left girl at the end: 5/3, cut to 76.
    {"photos_five_a_girl", 2, false, [] { return photograph(5, 5, false, false); }, "result", 76, 2},
    // One of each, and the left girl once at the end: 15 + 1/3, cut to 15.
    {"photos_one_a_girl", 2, false, [] { return photograph(1, 1, false, false); }, "result", 15, 0},
    {"photos_robot_fails", 2, false, [] { return photograph(1, 1, true, false); }, "failed", 0, 0},
    // Arcade: a robot costs a point but never goes below 0 ...
    {"photos_only_robots_in_arcade", 2, true, [] { return photograph(0, 0, true, false); }, "result", 0, 0},
    // ... and after the first round's girls it costs exactly one: 75 - 1 + 5/3, cut to 75.
    {"photos_one_robot_in_arcade", 2, true, [] { return photograph(5, 5, false, true); }, "result", 75, 2},
    // Stage 3: eight rounds (the seven triples, then one of three last ones); MIN 26 s, MAX 12 s.
    // The script's last scoops land 30 steps (0.5 s) after its first, which lands one step into
    // the round; the judge ticks every 3 steps from the tap that armed it and runs at the fifth
    // tick after that tap, 0.2 s and up to one tick later: the round's timer stops at 46 steps
    // (47 in the first round, whose timer starts in the count-in's last step). 47 + 7 x 46 = 369
    // steps = 6.15 s, which the timer's float steps sum to just under: cut to 6.14, six stars.
    {"cones_filled_exactly", 3, false, [] { return fillCones(0.5, 0, false); }, "result", 6.14f, 6},
    // One scoop too many on the left cone while the others are still empty: the judge fails it.
    {"cones_over_full_fails", 3, false, [] { return fillCones(0.5, 1, true); }, "failed", 0, 0},
    // Arcade: every round over-full on the left, each 2 s dearer and never repeated: the same
    // 6.15 s plus 8 x 2 s = 22.15 s (summed in another order, this time not under), two stars
    // (23.2 s and 26 s reached). Scores are the game's floats.
    {"cones_over_full_in_arcade", 3, true, [] { return fillCones(0.5, 1, false); }, "result", 22.15f, 2},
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
    // Stage 16: MIN 6, MAX 16 seconds. A tilt of 0.7 g held from the start, the head still at 0
    // (it first moves 1.5 s after the landing): the filtered tilt runs -0.07, -0.133, -0.1897,
    // -0.24073, -0.28666; at 80 degrees a g, cut to hundredths, the targets are -5.6, -10.64,
    // -15.17, -19.25, -22.93 (clamped to -20). The lean, with 8 x lean / 75 added each step:
    // -5.6, -16.84, -33.80, -56.66, then -56.66 - 20 - 6.04 = -82.70, past 75: it falls on the
    // fifth used sample, 0.4 s after the first. The last step before the landing (two frames
    // before it) keeps the newest timestamp, so the first used sample comes 0.1 s after that:
    // 1/15 + 0.4 = 0.4667 s, kept at hundredths as 0.46. No star; the other way round alike.
    {"bone_tilted_hard_falls_on_the_fifth_step", 16, false, [] { return holdTilt(0.7); }, "result",
     double(0.46f), 0},
    {"bone_tilted_hard_in_arcade_falls_alike", 16, true, [] { return holdTilt(-0.7); }, "result",
     double(0.46f), 0},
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
                         [](const auto& row) { return std::string(row.param.name); });

// --- stages 8 and 9

// Stage 8: what the wheels' pointers show, by each wheel's turn in 60-degree steps.
constexpr std::array<std::array<bool, 3>, 6> kWheelLanes = {{{false, true, false},
                                                             {false, false, true},
                                                             {false, true, true},
                                                             {true, false, true},
                                                             {true, true, false},
                                                             {true, false, false}}};
constexpr std::array<int, 6> kWheelCounts = {5, 6, 1, 2, 3, 4};

int wheelTurn(float degrees) {
    return ((int(std::lround(degrees / 60)) % 6) + 6) % 6;
}

enum class WheelTaps { Exact, OneTooMany, WrongLane, TwoLanes };

// Once the wheels stop, taps one lane one tap a step, two fingers taking turns: the count, one more,
// or the first tap in a lane the colour does not allow (or the count split over two lanes, where the
// colour allows two; until such a sector comes, the count in one lane).
Script::Rule tapTheWheels(WheelTaps how) {
    auto read = std::make_shared<bool>(false);
    return [how, read](const Screen& seen, double now, Script& script) {
        if (seen.stageState == 4) *read = false;
        if (seen.stageState != 5 || *read) return;
        const SeenNode* colours = seen.find("08_left.png");
        const SeenNode* numbers = seen.find("08_right.png");
        if (!colours || !numbers) return;
        *read = true;
        const auto& allowed = kWheelLanes[std::size_t(wheelTurn(colours->rotation))];
        const int count = kWheelCounts[std::size_t(wheelTurn(-numbers->rotation))];
        std::vector<int> lanes;
        for (int lane = 0; lane < 3; ++lane)
            if (allowed[std::size_t(lane)] != (how == WheelTaps::WrongLane)) lanes.push_back(lane);
        std::vector<int> taps(std::size_t(count + (how == WheelTaps::OneTooMany ? 1 : 0)), lanes.front());
        if (how == WheelTaps::WrongLane) taps.resize(1);
        if (how == WheelTaps::TwoLanes && lanes.size() > 1) taps = {lanes[0], lanes[1]};
        // A hair early, so that no rounding of the clock puts a tap into the following step.
        for (std::size_t i = 0; i < taps.size(); ++i)
            script.hands().tap(int(i % 2), {laneX(taps[i]), kButtonRowY}, now + double(i) / 60 - 1e-4,
                               1.0 / 60);
    };
}

// Stage 9: waits for the hands to come to rest after their pumps (two still looks, or a shape
// other than the resting fist), then presses the lane `pick` chooses from the right one and the
// throw's number, `delay` seconds later.
Script::Rule callTheThrows(std::function<int(int rightLane, int throwIndex)> pick, double delay) {
    struct State {
        bool pumping = false;
        int still = 0;
        int throwIndex = 0;
    };
    auto state = std::make_shared<State>();
    return [pick, delay, state](const Screen& seen, double now, Script& script) {
        const std::array<std::string, 3> shapes = {"09_hand02.png", "09_hand01.png", "09_hand03.png"};
        auto shapeOf = [&shapes](const std::string& picture) {
            for (int i = 0; i < 3; ++i)
                if (picture == shapes[std::size_t(i)]) return i;
            return -1;
        };
        const SeenNode* red = nullptr;
        const SeenNode* blue = nullptr;
        for (const SeenNode& node : seen.nodes)
            if (shapeOf(node.picture) >= 0) (node.center().x < 160 ? red : blue) = &node;
        if (!red || !blue) return;
        if (red->rotation != 0 || blue->rotation != 0) {
            state->pumping = true;
            state->still = 0;
            return;
        }
        if (!state->pumping) return;
        const int r = shapeOf(red->picture), b = shapeOf(blue->picture);
        if (++state->still < 2 && r == 0 && b == 0) return;
        state->pumping = false;
        const int right = (r + 1) % 3 == b ? 0 : (b + 1) % 3 == r ? 2 : 1;
        const int lane = pick(right, state->throwIndex++);
        if (lane >= 0) script.hands().tap(lane, {laneX(lane), kButtonRowY}, now + delay, 1.0 / 60);
    };
}

Script::Rule callRightAtOnce() {
    return callTheThrows([](int right, int) { return right; }, 0);
}

// Stage 8: each wheel shows 0 to 2 twice and 3 to 5 once, so a play asks for 1, 2, 3, 1, 2, 3, 4, 5
// and 6 taps: 27 taps. The count is reached in the step that takes the last tap; the clock ran from
// the step in which the right wheel stopped, one step of 1/60 s for each tap: 27 / 60 = 0.45 s, cut
// to 0.45 (MAX 8: S). A tap too many, a wrong lane or two lanes in the first round end a stage-mode
// play; in arcade mode a wrong first tap costs 3 s plus its one step: 9 x 3.0167 = 27.15 s, no star.
// (The scores are the float sums the game keeps, so the table holds them as floats.)
// Stage 9: twenty throws; a call one step after the reveal is under 0.4 s: 20 x 6 = 120 (MAX 75: S).
// Called 0.5 s late, each is +4: 80. All wrong: -3 each, never below 0: 0. Wrong on the first throw
// only: 0, then 19 x 6 = 114. No call: the time-out ends a stage-mode play; in arcade mode each of
// the twenty throws scores nothing, 0.
const StageCase kWheelsAndThrowsCases[] = {
    {"wheels_exact_count_at_once", 8, false, [] { return tapTheWheels(WheelTaps::Exact); }, "result", 0.45f,
     6},
    {"wheels_one_tap_too_many_fails", 8, false, [] { return tapTheWheels(WheelTaps::OneTooMany); }, "failed",
     0, 0},
    {"wheels_wrong_lane_fails", 8, false, [] { return tapTheWheels(WheelTaps::WrongLane); }, "failed", 0, 0},
    {"wheels_two_lanes_fail", 8, false, [] { return tapTheWheels(WheelTaps::TwoLanes); }, "failed", 0, 0},
    {"wheels_exact_count_in_arcade", 8, true, [] { return tapTheWheels(WheelTaps::Exact); }, "result", 0.45f,
     6},
    {"wheels_wrong_lane_in_arcade_costs_3_s", 8, true, [] { return tapTheWheels(WheelTaps::WrongLane); },
     "result", 27.15f, 0},
    {"throws_called_right_at_once", 9, false, callRightAtOnce, "result", 120, 6},
    {"throws_called_right_half_a_second_late", 9, false,
     [] { return callTheThrows([](int right, int) { return right; }, 0.5); }, "result", 80, 6},
    {"throws_all_called_wrong_never_below_zero", 9, false,
     [] { return callTheThrows([](int right, int) { return (right + 1) % 3; }, 0); }, "result", 0, 0},
    {"throws_first_call_wrong_costs_nothing", 9, false,
     [] { return callTheThrows([](int right, int i) { return i == 0 ? (right + 1) % 3 : right; }, 0); },
     "result", 114, 6},
    {"throws_no_call_times_out", 9, false, noTaps, "failed", 0, 0},
    {"throws_no_call_in_arcade_scores_nothing", 9, true, noTaps, "result", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(WheelsAndThrows, StageRules, ::testing::ValuesIn(kWheelsAndThrowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
