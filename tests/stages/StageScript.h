// What every stage's table of scripted plays shares: a script that sees the screen at once and taps
// on time, the row of one scripted play, and the play of a row. A stage's rows live in its own file
// beside this one (see StageRulesTest.cpp for the older stages' tables).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Session.h"
#include "players/Player.h"

namespace stagetest {

using playtest::Hands;
using playtest::Player;
using playtest::Screen;
using playtest::SeenNode;

// A script sees the screen at once and taps on time: it measures the rules, not a person.
inline constexpr playtest::Limits kExact{0, 0, 60, 0};
inline constexpr float kButtonRowY = 40;

inline int laneOfX(float x) {
    return x < 320.0f / 3 ? 0 : x < 640.0f / 3 ? 1 : 2;
}
inline float laneX(int lane) {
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

inline Script::Rule noTaps() {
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

// A fresh session on the real package, opened on the stage.
inline std::unique_ptr<playtest::Session> openStage(int stage, bool arcade) {
    playtest::SessionOptions options;
    options.packageDir = JIFFY_PACKAGE_DIR;
    auto session = std::make_unique<playtest::Session>(options);
    EXPECT_EQ(session->run("launch"), nlohmann::json::object());
    EXPECT_EQ(session->run("open stage " + std::to_string(stage) + (arcade ? " arcade" : "")),
              nlohmann::json::object());
    return session;
}

// Plays the row's script whole and checks outcome, score and stars, and that nothing was missing.
inline void playCase(const StageCase& c) {
    const auto session = openStage(c.stage, c.arcade);
    const nlohmann::json outcome = session->playWith(std::make_unique<Script>(c.rule()));
    ASSERT_EQ(outcome.value("outcome", ""), c.outcome) << outcome.dump();
    if (std::string(c.outcome) == "result") {
        EXPECT_DOUBLE_EQ(outcome.value("score", -1.0), c.score) << outcome.dump();
        EXPECT_EQ(outcome.value("stars", -1), c.stars) << outcome.dump();
    }
    EXPECT_EQ(session->run("events").dump().find("\"missing\""), std::string::npos)
        << "a needed asset is missing";
}

inline std::string caseName(const ::testing::TestParamInfo<StageCase>& row) {
    return row.param.name;
}

}  // namespace stagetest
