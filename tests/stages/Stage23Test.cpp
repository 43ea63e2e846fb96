// Stage 23, the dozing boy, played whole by scripts that tap the big buttons; what they see of the
// head is worked out by hand from the stage's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StageScript.h"

namespace {

using namespace stagetest;

constexpr float kLeftX = 80, kRightX = 240, kPauseX = 310, kPauseY = 453;

struct Seen {
    double playStart = -1, pastSixty = -1;
    std::vector<float> turns;  // the head's rotation in each step from the first turned one
};

enum class Pause { None, MidPlay, AfterBurst };

// Taps one button every step from the first step of play (three fingers taking turns), and notes
// the head's rotation, the first step of play and the first step the head is past 60 degrees.
// With a pause, the pause button is tapped at the fifth turned step (or once the head is past 60,
// while the bubble bursts) and the resume button a second later.
Script::Rule pushOneWay(bool right, const std::shared_ptr<Seen>& seen, Pause pause = Pause::None) {
    auto finger = std::make_shared<int>(0);
    auto pausedAt = std::make_shared<double>(-1);
    auto resumed = std::make_shared<bool>(false);
    return [=](const Screen& screen, double now, Script& script) {
        const SeenNode* head = screen.find("23_boyhead.png");
        if (!head || screen.stageState != GAME_STATUS_PLAYING) return;
        if (seen->playStart < 0) seen->playStart = screen.time;
        if (*pausedAt >= 0 && !*resumed) {
            const SeenNode* resume = screen.find("bt_resume.png");
            if (!resume || now < *pausedAt + 1) return;
            script.hands().tap(3, resume->center(), now, 1.0 / 60);
            *resumed = true;
            return;
        }
        if (head->rotation != 0 && seen->pastSixty < 0) seen->turns.push_back(head->rotation);
        if (std::abs(head->rotation) > 60 && seen->pastSixty < 0) seen->pastSixty = screen.time;
        const bool pauseNow = *pausedAt < 0 && ((pause == Pause::MidPlay && seen->turns.size() == 5) ||
                                                (pause == Pause::AfterBurst && seen->pastSixty >= 0));
        if (pauseNow) {
            script.hands().tap(3, {kPauseX, kPauseY}, now, 1.0 / 60);
            *pausedAt = now;
            return;
        }
        if (seen->pastSixty >= 0) return;
        script.hands().tap(*finger, {right ? kRightX : kLeftX, kButtonRowY}, now, 1.0 / 60);
        *finger = (*finger + 1) % 3;
    };
}

int snoresStarted(playtest::Session& session) {
    int snores = 0;
    const nlohmann::json all = session.run("events");
    for (const auto& event : all["events"])
        snores += event.value("kind", "") == "effect" && event.value("name", "") == "23_snore.mp3";
    return snores;
}

// MIN 7.5, MAX 17 seconds.
// Before the first difficulty step (0.25 s) the gain is 0.05 and before the first force change
// (0.3 s) the force is 0. A tap every step adds 63 to the push of the next frame, and the sway
// follows push and force with smoothing 0.1: sway_k = 63 (1 - 0.9^k), so the head has turned
// 0.05 x the sum of the sways, 3.15 (k - 9 (1 - 0.9^k)) degrees after k frames: 0.315, 0.9135,
// 1.7672, ... 13.035 after ten; the left button mirrors it. The score is the timer's seconds
// from the first step of play to the step the head passes 60 degrees, where the timer stops, not
// 0.27 s later when the bubble has burst.
TEST(Stage23, TapsTurnTheHeadAsTheSwayRuleSays) {
    for (const bool arcade : {false, true})
        for (const bool right : {true, false}) {
            auto seen = std::make_shared<Seen>();
            const auto session = openStage(23, arcade);
            const nlohmann::json outcome =
                session->playWith(std::make_unique<Script>(pushOneWay(right, seen)));
            ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
            ASSERT_GE(seen->turns.size(), 10u);
            for (int k = 1; k <= 10; ++k) {
                const double turned = 3.15 * (k - 9 * (1 - std::pow(0.9, k)));
                EXPECT_NEAR(seen->turns[std::size_t(k - 1)], right ? turned : -turned, 1e-3) << "frame " << k;
            }
            const double seconds = std::floor((seen->pastSixty - seen->playStart) * 100 + 1e-6) / 100;
            EXPECT_NEAR(outcome.value("score", -1.0), seconds, 1e-6) << outcome.dump();
            EXPECT_EQ(outcome.value("stars", -1), 0);
        }
}

// The snore starts with the play; a pause stops it and the resume starts it again. After the
// bubble has burst the snore is over, and a pause then leaves it off for good. The second under the
// pause menu reaches neither the head nor the clock: the head passes 60 within the same 0.6 s.
TEST(Stage23, ResumeRestartsOnlyASnoreThatThePauseStopped) {
    for (const Pause pause : {Pause::MidPlay, Pause::AfterBurst}) {
        auto seen = std::make_shared<Seen>();
        const auto session = openStage(23, false);
        const nlohmann::json outcome =
            session->playWith(std::make_unique<Script>(pushOneWay(true, seen, pause)));
        ASSERT_EQ(outcome.value("outcome", ""), "result") << outcome.dump();
        EXPECT_LT(outcome.value("score", -1.0), 0.7) << outcome.dump();
        EXPECT_EQ(snoresStarted(*session), pause == Pause::MidPlay ? 2 : 1);
    }
}

}  // namespace
