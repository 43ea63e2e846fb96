// The first stages played whole, with the real package, by small scripted players that know exactly
// what to do; the scores they must get are worked out by hand from the stage's rules. A newer stage
// keeps its scripts and rows in its own StageNNTest.cpp, on the shared ground of StageScript.h.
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
#include "StageScript.h"
#include "players/Player.h"

namespace {

using namespace stagetest;

// --- stage 1: eggs

// Taps each egg's lane once, as soon as the egg's centre is at or below `height(catchLine,
// eggHeight)`. The tap reaches the game at the start of the next step, before the egg moves on, so
// the egg is caught where it was seen.
Script::Rule catchEggsAt(const std::function<float(float catchLine, float eggHeight)>& height) {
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
        if (seen.stageState == GAME_STATUS_READY) *armed = true;
        if (seen.stageState != GAME_STATUS_PLAYING || !*armed) return;
        const auto smiles = seen.findAll("stage40_face01.png").size();
        const auto frowns = seen.findAll("stage40_face02.png").size();
        if (smiles + frowns == 0) return;
        *armed = false;
        const bool wrong = smiles + frowns == 3 ? wrongOnThrees : wrongOnSixes;
        script.tapLane((smiles > frowns) != wrong ? 2 : 0, now);
    };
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
        if (!open || seen.stageState != GAME_STATUS_PLAYING) {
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
        if (seen.stageState != GAME_STATUS_PLAYING || ringCount == 0 || scoops > 0 ||
            (state->planned && !state->sawScoops))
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
        if (seen.stageState != GAME_STATUS_PLAYING) {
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
        if (seen.stageState != GAME_STATUS_PLAYING) return;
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
        if (!seen.find("15_button.png") || seen.stageState != GAME_STATUS_PLAYING) {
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
        if (!totals || seen.stageState != GAME_STATUS_PLAYING) {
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
        if (hands.size() != 2 || seen.stageState != GAME_STATUS_PLAYING) return;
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

// --- stage 18: the river

// Reads the whole course from the first screen of the play (every raft is in the scene from the
// start, most of them below the screen's edge) and taps the thirty columns in order, one every
// `gap` seconds from the next step on; with `wrongFirst`, a wrong column first and the course
// `wait` seconds later. Without a splash it also watches the boy: whenever he shows, he stands in
// the column of the last tap that has reached the game (or the one before, in the step a tap
// lands), never back where an earlier hop's dip left him.
Script::Rule hopTheRafts(double gap, bool wrongFirst, double wait) {
    auto planned = std::make_shared<bool>(false);
    auto landings = std::make_shared<std::vector<std::pair<double, int>>>();
    return [=](const Screen& seen, double now, Script& script) {
        if (*planned && !wrongFirst) {
            for (const char* pose : {"18_hold.png", "18_jump.png", "18_jumpL.png", "18_jumpR.png"}) {
                const SeenNode* boy = seen.find(pose);
                if (!boy || boy->opacity == 0) continue;
                int latest = 1, before = 1;
                for (const auto& [at, column] : *landings)
                    if (at <= seen.time) {
                        before = latest;
                        latest = column;
                    }
                const int column = laneOfX(boy->center().x);
                EXPECT_TRUE(column == latest || column == before)
                    << "boy in column " << column << " at " << seen.time;
            }
        }
        if (*planned || seen.stageState != GAME_STATUS_PLAYING) return;
        const SeenNode* boy = seen.find("18_hold.png");
        if (!boy) return;
        std::vector<const SeenNode*> rafts;
        for (const char* name : {"18_Rwood.png", "18_Ywood.png", "18_Bwood.png"})
            for (const SeenNode* raft : seen.findAll(name))
                if (raft->center().y < boy->box.origin.y - 30) rafts.push_back(raft);
        std::sort(rafts.begin(), rafts.end(), [](auto* a, auto* b) { return a->center().y > b->center().y; });
        if (rafts.size() != 30) return;
        *planned = true;
        double at = now;
        int finger = 0;
        if (wrongFirst) {
            const int wrong = (laneOfX(rafts.front()->center().x) + 1) % 3;
            script.hands().tap(finger++, {laneX(wrong), kButtonRowY}, at, 1.0 / 60);
            at += wait;
        }
        for (const SeenNode* raft : rafts) {
            const int column = laneOfX(raft->center().x);
            landings->emplace_back(script.hands().tap(finger++, {laneX(column), kButtonRowY}, at, 1.0 / 60),
                                   column);
            at += gap;
        }
    };
}

// --- stage 12: bus passengers

// The passengers of each kind in the bus's windows (the windows are on the screen's list even
// after the bus has left it).
std::array<int, 3> passengersOnBoard(const Screen& seen) {
    std::array<int, 3> counts{};
    const char* kinds[] = {"12_bus_Bboy.png", "12_bus_Rgirl.png", "12_bus_Yboy.png"};
    for (const SeenNode& node : seen.nodes)
        for (int k = 0; k < 3; ++k)
            if (node.picture == kinds[k]) ++counts[std::size_t(k)];
    return counts;
}

// Once the kids stand on the buttons, taps each lane its count, a finger a lane, a tap every 2
// steps, all lanes starting together. With `Over` only the lane with the fewest gets its count and
// one more; with `ExtraAfter` one more tap follows on that lane 2 steps after the last right tap;
// `MissLast` counts right but leaves the ninth round alone.
enum class Count { Right, Over, ExtraAfter, MissLast };
Script::Rule countPassengers(Count how) {
    auto answered = std::make_shared<bool>(false);
    auto rounds = std::make_shared<int>(0);
    return [answered, rounds, how](const Screen& seen, double now, Script& script) {
        if (!seen.find("12_Bboy.png")) {
            *answered = false;
            return;
        }
        if (*answered || seen.stageState != GAME_STATUS_PLAYING) return;
        *answered = true;
        if (how == Count::MissLast && ++*rounds == 9) return;
        std::array<int, 3> taps = passengersOnBoard(seen);
        const int fewest = int(std::min_element(taps.begin(), taps.end()) - taps.begin());
        const int most = *std::max_element(taps.begin(), taps.end());
        const double gap = 2.0 / 60;
        if (how == Count::Over) {
            for (int n = 0; n <= taps[std::size_t(fewest)]; ++n) script.tapLane(fewest, now + n * gap);
            return;
        }
        for (int lane = 0; lane < 3; ++lane)
            for (int n = 0; n < taps[std::size_t(lane)]; ++n) script.tapLane(lane, now + n * gap);
        if (how == Count::ExtraAfter) script.tapLane(fewest, now + most * gap);
    };
}

// --- stage 13: chalkboard sums

// The open question's answer and the lane of the button that shows it, read off the board once
// the digits show (state 5); the blank is hidden and underlined.
std::optional<std::array<int, 2>> openSum(const Screen& seen) {
    const SeenNode* line = seen.find("13_line.png");
    if (seen.stageState != GAME_STATUS_PLAYING || !line) return std::nullopt;
    std::array<int, 3> board{-1, -1, -1}, buttons{-1, -1, -1};
    for (const SeenNode& node : seen.nodes) {
        if (node.text.size() != 1 || node.text[0] < '0' || node.text[0] > '9') continue;
        const std::size_t lane = std::size_t(laneOfX(node.center().x));
        if (node.center().y < 90)
            buttons[lane] = node.text[0] - '0';
        else if (std::abs(node.center().y - 0.6f * 533) < 20)
            board[lane] = node.text[0] - '0';
    }
    const int blank = laneOfX(line->center().x);
    const int answer = blank == 2   ? board[0] + board[1]
                       : blank == 1 ? board[2] - board[0]
                                    : board[2] - board[1];
    for (int lane = 0; lane < 3; ++lane)
        if (buttons[std::size_t(lane)] == answer) return std::array<int, 2>{answer, lane};
    return std::nullopt;
}

// Taps the right digit as soon as it shows; with `wrongFirst` the button beside it first, and the
// right one when the question opens again.
Script::Rule answerSums(bool wrongFirst) {
    auto state = std::make_shared<int>(0);  // 0 waiting, 1 missed, 2 answered
    return [state, wrongFirst](const Screen& seen, double now, Script& script) {
        const auto open = openSum(seen);
        if (!open) {
            if (*state == 2) *state = 0;  // a miss waits for its question to open again
            return;
        }
        const int lane = (*open)[1];
        if (wrongFirst && *state == 0) {
            script.tapLane((lane + 1) % 3, now);
            *state = 1;
        } else if (*state < 2) {
            script.tapLane(lane, now);
            *state = 2;
        }
    };
}

// Stage 1: 19 eggs (one, eight random waves of 15, then three); MIN 70, MAX 160.
// Stage 7: hops every 0.8 s plus one hidden step, 7 of them before the feet stop at 1.5 s left;
// MIN 5, MAX 50 (stars at 5, 14, 23, 32, 41, 50).
const StageCase kCases[] = {
    {"eggs_all_on_the_line", 1, false, catchOnTheLine, "result", 190, 6},
    {"eggs_all_at_the_top", 1, false, catchAtTheTop, "result", 19, 0},
    {"eggs_none_caught_fails_at_the_first_face", 1, false, noTaps, "failed", 0, 0},
    {"eggs_none_caught_in_arcade_never_below_zero", 1, true, noTaps, "result", 0, 0},
    {"eggs_all_on_the_line_in_arcade", 1, true, catchOnTheLine, "result", 190, 6},
    {"tickle_once_a_hop", 7, false, [] { return tapEachHop(false); }, "result", 7, 1},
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
    // steps = 6.15 s, which the timer's float steps sum to just under; the display shows 6.15 and
    // the cut keeps it: six stars.
    {"cones_filled_exactly", 3, false, [] { return fillCones(0.5, 0, false); }, "result", 6.15f, 6},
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
    // Stage 40 (MIN 1500, MAX 700 ms): the faces appear in state 4 and the round opens in the next
    // step (state 5), when its timer is started; a tap seen then reaches the game before that timer
    // first counts, so an answer at once is 0 s. A wrong side or a time-out in arcade mode counts
    // 8 s: all eight rounds left alone give 64 s / 8 = 8000 ms; the five rounds of three faces
    // answered wrongly and the three of six right give 40 s / 8 = 5000 ms. No star either way.
    {"faces_all_right_at_once", 40, false, [] { return answerFaces(false, false); }, "result", 0, 6},
    {"faces_minority_fails", 40, false, [] { return answerFaces(true, true); }, "failed", 0, 0},
    {"faces_time_out_fails", 40, false, noTaps, "failed", 0, 0},
    {"faces_time_outs_in_arcade_count_8_s", 40, true, noTaps, "result", 8000, 0},
    {"faces_wrong_threes_in_arcade", 40, true, [] { return answerFaces(true, false); }, "result", 5000, 0},
    // Stage 26 (MIN 300, MAX 68): a run-out fails the play; in arcade mode it counts 60.60606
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
    // Stage 14: MIN 0.34, MAX 0.12. An explosion ends a stage-mode play; in arcade mode it counts
    // 1.0 s, so twelve explosions average exactly 1.0, above MIN: no star.
    {"bombs_none_stopped_fails", 14, false, noTaps, "failed", 0, 0},
    {"bombs_all_explode_in_arcade_average_one_second", 14, true, noTaps, "result", 1.0, 0},
    // Stage 15: MIN 180, MAX 390. A pull inside the zone is 100. The last zone is 0.03 of the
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
    // Stage 18: thirty rafts; MIN 17 s, MAX 8 s, so the stars start at 17, 15.2, 13.4, 11.6, 9.8
    // and 8. The clock ticks from the step in which play starts (the one the script first sees)
    // up to the step in which the last tap lands. One tap every two steps from the next step:
    // 1 + 1 + 29 x 2 = 60 steps, whose float sum is just under 1 s and shows as 1.00, which the cut
    // keeps (S).
    {"river_every_raft_at_once", 18, false, [] { return hopTheRafts(2.0 / 60, false, 0); }, "result", 1.0f,
     6},
    {"river_every_raft_at_once_in_arcade", 18, true, [] { return hopTheRafts(2.0 / 60, false, 0); }, "result",
     1.0f, 6},
    // One tap every 0.1 s, so each hop comes while the last one's 0.15 s dip is still on:
    // 1 + 1 + 29 x 6 = 176 steps = 2.933 s, cut to 2.93 (S).
    {"river_hops_within_the_dip", 18, false, [] { return hopTheRafts(0.1, false, 0); }, "result", 2.93f, 6},
    // One tap every 0.5 s: 1 + 1 + 29 x 30 = 872 steps = 14.533 s, cut to 14.53: two stars.
    {"river_a_raft_each_half_second", 18, false, [] { return hopTheRafts(0.5, false, 0); }, "result", 14.53f,
     2},
    // A wrong column first: the splash costs time only, no fail in either mode. The course starts
    // 0.9 s (54 steps) later, after the 0.8 s splash: 60 + 54 = 114 steps, 1.90.
    {"river_a_splash_costs_time_only", 18, false, [] { return hopTheRafts(2.0 / 60, true, 0.9); }, "result",
     1.90f, 6},
    {"river_a_splash_in_arcade_costs_time_only", 18, true, [] { return hopTheRafts(2.0 / 60, true, 0.9); },
     "result", 1.90f, 6},
    // Stage 12: MIN 1700, MAX 790, nine rounds. The round opens in the bus's action, so the
    // timer ticks once before a tap seen then: a lane's first tap counts at 1 step, its second at
    // 4, its third at 6; a round takes the steps of its busiest lane. The session's seed draws
    // (red, yellow, blue) 110, 110, 021, 201, 121, 211, 203, 131, 113 in either mode: busiest lanes
    // of 1, 1, 2, 2, 2, 2, 3, 3, 3, so 1 + 1 + 4 x 4 + 3 x 6 = 36 steps = 0.6 s, a mean of
    // 66.7 ms, cut to 66.
    {"bus_right_counts", 12, false, [] { return countPassengers(Count::Right); }, "result", 66, 6},
    {"bus_right_counts_in_arcade", 12, true, [] { return countPassengers(Count::Right); }, "result", 66, 6},
    // One tap over on the lane with the fewest ends a stage play at the next round. In arcade the
    // fewest are 0, 0, 0, 0, 1, 1, 0, 1, 1, so the tap over lands at 1 step five times and at 4
    // steps four times: 21 steps = 0.35 s, plus 9 x 1.5 s: 13.85 s / 9 = 1538.9, cut to 1538,
    // one star. A tap more 2 steps after a right count (inside the 0.2 s judge) turns each round
    // wrong at its right time: (0.6 s + 13.5 s) / 9 = 1566.7, cut to 1566. Nothing at all: nine
    // misses of exactly 3 s.
    {"bus_over_count_fails", 12, false, [] { return countPassengers(Count::Over); }, "failed", 0, 0},
    {"bus_over_counts_in_arcade", 12, true, [] { return countPassengers(Count::Over); }, "result", 1538, 1},
    {"bus_extra_tap_after_right_fails", 12, false, [] { return countPassengers(Count::ExtraAfter); },
     "failed", 0, 0},
    {"bus_extra_taps_in_arcade", 12, true, [] { return countPassengers(Count::ExtraAfter); }, "result", 1566,
     1},
    // The ninth round missed after eight right ones: 30 steps (0.5 s) and 3 s, 388.9, cut to 388;
    // the end of the play, not the time-out, sets the mean.
    {"bus_ninth_missed_in_arcade", 12, true, [] { return countPassengers(Count::MissLast); }, "result", 388,
     6},
    {"bus_ninth_missed_fails", 12, false, [] { return countPassengers(Count::MissLast); }, "failed", 0, 0},
    {"bus_nothing_fails", 12, false, noTaps, "failed", 0, 0},
    {"bus_nothing_in_arcade_counts_3_s", 12, true, noTaps, "result", 3000, 0},
    // Stage 13: MIN 1700, MAX 650 ms (stars at 1700, 1490, 1280, 1070, 860, 650); fifteen
    // questions. A question opens when its line has slid in, in the action phase of a step, and
    // its clock counts that step: a tap seen then lands a step later, 1/60 s, so every answer is
    // floor(16.67) = 16 ms and the mean 16. A wrong digit in arcade mode keeps the clock running:
    // it ticks in the step the question opens, in the step of the wrong tap, through the hand's
    // 0.4 s dip and 1.0 s wait (84 steps) until the question opens again, and not in the step of
    // the right tap: 86 steps = 1433.3 ms, floored to 1433 a question, a mean of 1433: two stars.
    // Nothing tapped: the clock has no limit, so the play never ends.
    {"sums_right_at_once", 13, false, [] { return answerSums(false); }, "result", 16, 6},
    {"sums_wrong_digit_fails", 13, false, [] { return answerSums(true); }, "failed", 0, 0},
    {"sums_right_at_once_in_arcade", 13, true, [] { return answerSums(false); }, "result", 16, 6},
    {"sums_wrong_first_in_arcade_counts_the_wait", 13, true, [] { return answerSums(true); }, "result", 1433,
     2},
    {"sums_nothing_never_ends", 13, false, noTaps, "stuck", 0, 0},
};

class StageRules : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageRules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stages, StageRules, ::testing::ValuesIn(kCases), caseName);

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
        if (seen.stageState == GAME_STATUS_READY) *read = false;
        if (seen.stageState != GAME_STATUS_PLAYING || *read) return;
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
Script::Rule callTheThrows(const std::function<int(int rightLane, int throwIndex)>& pick, double delay) {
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
                         [](const auto& row) { return std::string(row.param.name); });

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
        if (cups == 0 || *planned || seen.stageState != GAME_STATUS_PLAYING) return;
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
        if (seen.stageState != GAME_STATUS_PLAYING || stairs == *plannedFor) return;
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
