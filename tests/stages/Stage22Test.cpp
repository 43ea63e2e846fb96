// Stage 22, the cliff jump, played whole by scripts that drum the run button at the full tap rate,
// so that the run steps cap the speed at 15 every time; the scores are worked out by hand from the
// flight's rules (below each script).
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr eng::Vec2 kRunButton{80, kButtonRowY};
constexpr eng::Vec2 kBrakeButton{240, kButtonRowY};

enum class Release { Never, AtTheTop, AtOnce };

int leadingNumber(const std::string& text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Drums the run button until the edge is `stopGap` or nearer (with the jump possible and the gauge
// at 100%, so the speed is exactly 15), then lets the speed bleed once: when the gauge reads 99%
// the speed is 14.8, and the brake goes down in the next step. `release` says when it comes up.
Script::Rule cliffRun(float stopGap, Release release) {
    struct State {
        std::string round;
        bool drumming = true, braked = false, released = false;
    };
    auto state = std::make_shared<State>();
    return [=](const Screen& seen, double now, Script& script) {
        if (seen.stageState != GAME_STATUS_PLAYING) return;
        std::string round, gauge, angle;
        for (const SeenNode& node : seen.nodes) {
            if (node.text.rfind("回合", 0) == 0) round = node.text;
            if (!node.text.empty() && node.text.back() == '%') gauge = node.text;
            if (!node.text.empty() && node.text.back() == '\'') angle = node.text;
        }
        if (round != state->round) *state = State{round};
        Hands& hands = script.hands();
        if (state->braked) {
            if (release == Release::AtOnce && !state->released) {
                hands.release(1, now);
                state->released = true;
            }
            if (release == Release::AtTheTop && !state->released && leadingNumber(angle) == 45) {
                hands.release(1, now);
                state->released = true;
            }
            return;
        }
        const SeenNode* cliff = seen.find("22_cliff.png");
        const SeenNode* hint = seen.find("22_jumpinstruction.png");
        const SeenNode* boy = nullptr;
        for (const char* pose :
             {"22_run01.png", "22_run02.png", "22_run03.png", "22_run04.png", "22_run05.png"})
            if ((boy = seen.find(pose))) break;
        if (!cliff || !boy) return;
        const float gap =
            cliff->box.origin.x + cliff->box.size.width - (boy->box.origin.x + boy->box.size.width);
        if (state->drumming && release != Release::Never && hint && gauge == "100%" && gap <= stopGap)
            state->drumming = false;
        if (state->drumming) {  // two fingers in turn: a tap every step
            for (int finger : {0, 2})
                if (hands.fingerFreeAt(finger) <= now && !hands.isHeld(0) && !hands.isHeld(2)) {
                    hands.tap(finger, kRunButton, now, 1.0 / 60);
                    break;
                }
            return;
        }
        if (gauge == "99%" && !hands.isHeld(0) && !hands.isHeld(2)) {
            hands.press(1, kBrakeButton, now);
            state->braked = true;
        }
    };
}

// --- the working, in points; the ground is at y 286, the edge at x 800, and scores are floored.
// A flight step moves by (vx, vy), then vx -= 0.1 and vy -= 1; where it goes below y 0 it is taken
// back along that step to y 0, and (x - 800) / 10 / 60 x 100 are its points.
//
// A fall: drummed to the edge, he passes it at x 804 at speed 15 (14.8 if no tap came since the
// last step); a tenth of it is kept and the launch is -20 degrees: vx = 6.5 cos 20 + 0.5 = 6.608,
// vy = 6.5 sin(-20) + 1 = -1.223. Through y 0 in the 24th step, 131.55 beyond (131.14): 21.93
// (21.86) points; three falls 65.8 (65.6): 65, no star.
//
// Braked on 99% with the edge 52 away (x 748): the slide of 3 x 14.8 = 44.4 ends at 792.4. Let go
// at the top of the swing, 45 degrees, 25 above the lowest: vx = 19.8 cos 25 + 0.5 = 18.445,
// vy = 19.8 sin 25 + 1 = 9.368. Through y 0 in the 36th step, 589.48 beyond: 98.25 points, 294.7
// for three: 294, S.
//
// The same brake let go in the next step: the slide has gone one step of fifteen (2.96) when the
// release stops it, so he leaps from 750.96 at the lowest angle: vx = 20.3, vy = 1. Through y 0 in
// the 26th step, 436.62 beyond: 72.77 points, 218.3 for three: 218, four stars (120, 150, 180, 210).
//
// Braked too late, 40 or 36 from the edge: the slide of 44.4 reaches the edge first and he falls
// from x 800 with a tenth of 14.8: vx = 6.589, vy = -1.216; through y 0 in the 24th step, 127.14
// beyond: 21.19 points, 63.6 for three: 63, no star.
const StageCase kCases[] = {
    {"ThreeFallsStillScore", 22, false, [] { return cliffRun(0, Release::Never); }, "result", 65, 0},
    {"ThreeFallsArcade", 22, true, [] { return cliffRun(0, Release::Never); }, "result", 65, 0},
    {"BrakeAndLetGoAtTheTop", 22, false, [] { return cliffRun(56, Release::AtTheTop); }, "result", 294, 6},
    {"LetGoAtOnceLeapsFromTheBrake", 22, false, [] { return cliffRun(56, Release::AtOnce); }, "result", 218,
     4},
    {"BrakeTooLateFalls", 22, false, [] { return cliffRun(44, Release::AtTheTop); }, "result", 63, 0},
};

class Stage22Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage22Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Stage22, Stage22Rules, ::testing::ValuesIn(kCases), caseName);

// Watches every step of a play for the gauges' values: they stay clear of the frames' rims and of
// the pause and retry buttons at every value they show. (The faded round label floats over the
// scene by design.)
struct HudRecord {
    std::set<std::string> values;  // every gauge text shown
    std::vector<std::string> clashes;
};

class HudWatch : public Script {
  public:
    HudWatch(Rule rule, std::shared_ptr<HudRecord> record)
        : Script(std::move(rule)), record_(std::move(record)) {}
    void step(const Screen& seen, double now) override {
        checkHud(seen);
        Script::step(seen, now);
    }

  private:
    std::shared_ptr<HudRecord> record_;  // outlives the player, which the play ends with

    void checkHud(const Screen& seen) {
        std::vector<const SeenNode*> solid;
        for (const SeenNode& node : seen.nodes)
            if (node.picture == "stage_button01.png" || node.picture == "stage_button02.png" ||
                node.picture == "22_gauge.png")
                solid.push_back(&node);
        for (const SeenNode& node : seen.nodes) {
            const std::string& text = node.text;
            const bool value = !text.empty() && (text.back() == '%' || text.back() == '\'');
            if (!value) continue;
            record_->values.insert(text);
            for (const SeenNode* other : solid)
                if (node.box.intersectsRect(other->box))
                    record_->clashes.push_back(
                        fmt::format("{} over {} at {:.2f} s", text,
                                    other->picture.empty() ? other->text : other->picture, seen.time));
        }
    }
};

TEST(Stage22Hud, GaugeValuesClearTheirFramesAndTheButtonsAtEveryStep) {
    for (Release release : {Release::AtTheTop, Release::AtOnce, Release::Never}) {
        const auto session = openStage(22, false);
        const auto seen = std::make_shared<HudRecord>();
        const nlohmann::json outcome =
            session->playWith(std::make_unique<HudWatch>(cliffRun(56, release), seen));
        ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
        EXPECT_TRUE(seen->clashes.empty())
            << seen->clashes.size() << " clashes, the first: " << seen->clashes[0];
        if (release == Release::AtTheTop) {  // the widest texts were on screen
            for (const char* text : {"0%", "100%", "0'", "45'"})
                EXPECT_TRUE(seen->values.count(text)) << text;
        }
    }
}

std::optional<eng::Rect> boxOf(const nlohmann::json& look, const std::string& picture) {
    for (const nlohmann::json& node : look["nodes"])
        if (node.value("picture", "") == picture) {
            const auto& box = node["box"];
            return eng::Rect{box[0].get<float>(), box[1].get<float>(), box[2].get<float>(),
                             box[3].get<float>()};
        }
    return std::nullopt;
}

// The boy lies deeper in the scene than the base holds: a brake slide must wait under the pause
// overlay with everything else.
TEST(Stage22Pause, HoldsTheBrakeSlide) {
    const auto session = openStage(22, false);
    session->run("begin");
    for (int tap = 0; tap < 400; ++tap) {
        const std::optional<eng::Rect> hint = boxOf(session->run("look"), "22_jumpinstruction.png");
        if (hint && hint->origin.y >= 60) break;
        session->run("tap 80 40");
    }
    session->run("down 5 240 40");
    session->steps(4);  // the slide is under way
    session->run("background");
    session->run("foreground");
    const std::optional<eng::Rect> before = boxOf(session->run("look"), "22_slip.png");
    session->run("wait 1");
    const std::optional<eng::Rect> after = boxOf(session->run("look"), "22_slip.png");
    ASSERT_TRUE(before && after) << "the boy should be sliding";
    EXPECT_EQ(before->origin.x, after->origin.x);
}

}  // namespace
