// Stage 45, the cash register, played whole by scripts that read the price the moment the man
// stands still and the entry shows 0, and press a key every second step (two fingers in turn).
// MIN 30 and MAX 13 s: the stars start at 30, 26.6, 23.2, 19.8, 16.4 and 13.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StageScript.h"

namespace {

using namespace stagetest;

bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), ::isdigit);
}

// Fives first, then twos, then ones: the keys (columns) for a price.
std::vector<int> keysFor(int price) {
    std::vector<int> keys;
    for (int column = 0, value = 5; column < 3; value = ++column == 1 ? 2 : 1)
        for (; price >= value; price -= value) keys.push_back(column);
    return keys;
}

struct Entry {
    bool oneTooMany = false;      // a 1 more after the exact sum, inside the judge's 0.2 s
    bool overshootFirst = false;  // in the first round, fives until the sum passes the price
    int roundTicks = 0;           // above 0: the first key waits so that every round takes this many ticks
};

Script::Rule ringUp(Entry e) {
    auto armed = std::make_shared<bool>(true);
    auto rounds = std::make_shared<int>(0);
    return [e, armed, rounds](const Screen& seen, double now, Script& script) {
        const SeenNode* man = seen.find("stage45_man.png");
        int price = -1, entry = -1;
        for (const SeenNode& node : seen.nodes) {
            if (!isNumber(node.text) || node.center().y < 100 || node.center().y > 400) continue;
            (node.color.r == 0 ? entry : price) = std::stoi(node.text);
        }
        const bool still = man && std::abs(man->center().x - 0.525f * 190) < 0.5f;
        if (!still || entry > 0) *armed = true;  // a new man, or the entry reopened after a penalty
        if (!still || seen.stageState != GAME_STATUS_PLAYING || entry != 0 || price <= 0 || !*armed) return;
        *armed = false;
        std::vector<int> keys = keysFor(price);
        if (e.oneTooMany) keys.push_back(2);
        if (e.overshootFirst && (*rounds)++ == 0) keys.assign(std::size_t(price) / 5 + 1, 0);
        const int wait = e.roundTicks > 0 ? e.roundTicks - (16 + 2 * (int(keys.size()) - 1)) : 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            script.hands().tap(int(i % 2), {laneX(keys[i]), kButtonRowY},
                               std::max(now, now + (2.0 * double(i) - 0.5 + wait) / 60), 1.0 / 60);
    };
}

const StageCase kCases[] = {
    // A round's clock starts in the step the man stops and ticks in it; the first key arrives in the
    // next step and the n-th 2 (n - 1) steps later; the judge, called every 3 steps, has used up its
    // 0.2 s after four calls and judges at the fifth, 15 steps after the last key. So 16 + 2 (n - 1)
    // ticks a round. The eleven prices take 2, 2, 3, 3, 4, 4, 5, 8, 8, 8, 8 keys (55), so
    // 11 x 16 + 2 x 44 = 264 ticks, 4.40 s: S.
    {"register_exact_sums", 45, false, [] { return ringUp({}); }, "result", 4.40f, 6},
    // Eleven rounds of 75 ticks, 1.25 s each: the display shows 13.75 at the end, and so does the
    // score, although the timer's float sum of the steps falls a little short of it.
    {"register_rounds_of_a_second_and_a_quarter", 45, false, [] { return ringUp({.roundTicks = 75}); },
     "result", 13.75f, 5},
    {"register_one_too_many_fails", 45, false, [] { return ringUp({.oneTooMany = true}); }, "failed", 0, 0},
    {"register_past_the_price_fails", 45, false, [] { return ringUp({.overshootFirst = true}); }, "failed", 0,
     0},
};

class Stage45Rules : public ::testing::TestWithParam<StageCase> {};
TEST_P(Stage45Rules, ScriptEarnsWhatTheRulesSay) {
    playCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stage45, Stage45Rules, ::testing::ValuesIn(kCases), caseName);

// Arcade: a sum past the price costs the round's clock the wrong keys (fives two steps apart), the
// judge's 0.2 s and the half second of blinking keys, and the same price is rung up again from 0:
// for the first price, at least 0.2 + 0.5 s and less than 0.9 s more than the exact play.
TEST(Stage45Arcade, APastPriceCostsItsKeysTheJudgeAndHalfASecond) {
    auto play = [](Entry e) {
        const auto session = openStage(45, true);
        return session->playWith(std::make_unique<Script>(ringUp(e)));
    };
    const nlohmann::json exact = play({});
    const nlohmann::json past = play({.overshootFirst = true});
    ASSERT_EQ(past.value("outcome", ""), "result") << past.dump();
    const double extra = past.value("score", 0.0) - exact.value("score", 0.0);
    EXPECT_GE(extra, 0.7 - 1e-4) << past.dump();
    EXPECT_LT(extra, 0.9) << past.dump();
    EXPECT_EQ(past.value("stars", 0), 6);
}

// Arcade: an expert that takes the play over while a sum past the price waits for its judge rings
// up nothing until the keypad opens again at 0, and then the price, to the end of the play.
TEST(Stage45Arcade, AnExpertTakingOverPastThePriceWaitsForTheKeypad) {
    const auto session = openStage(45, true);
    const nlohmann::json judged = session->playWith(
        std::make_unique<Script>(ringUp({.overshootFirst = true})),
        [](const Screen& seen) { return seen.find("00_bad.png") != nullptr; }, false);
    ASSERT_EQ(judged.value("outcome", ""), "reached") << judged.dump();
    const nlohmann::json played = session->playWith(playtest::makePlayer("expert", 45, 1));
    EXPECT_EQ(played.value("outcome", ""), "result") << played.dump();
}

}  // namespace
