// Under the pause overlay a stage stands still: for as long as the overlay shows, none of the
// stage's nodes changes its picture, box, rotation or opacity, however deep it hangs below the
// stage. Resume gives back only what the pause took: every node is held after it exactly when it
// was held before the pause, so a part the stage itself had stopped (a frozen rattan, a running
// machine's patience) stays stopped. After resume the play goes on to its end.
//
// The stages are paused at several moments of an expert play: as the first round goes live,
// between rounds, at every round and verdict to the last, deep into long rounds, and in arcade mode
// right after a miss.
//
// In stage mode the overlay comes with going to the background, and stays on coming back. A play
// inside the arcade screen is not paused by the background at all (see LifeCycleTest), so in arcade
// mode the overlay comes from the stage's pause button, as it does for the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "LivePlay.h"
#include "Session.h"
#include "StageScript.h"
#include "app/GameApplication.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "play/StageLayer.h"

namespace {

using namespace stagetest;

// How one node of the stage looks, with enough of a name to find it by.
struct NodeLook {
    std::string name;  // class and picture or text
    bool visible = true;
    eng::Rect box;    // world box, design points
    eng::Vec2 shift;  // the drawn picture's shake
    float rotation = 0;
    int opacity = 255;
    eng::Rect part;  // the piece of its picture a sprite shows
    eng::Sprite::CornerOffsets corners{};

    bool operator==(const NodeLook&) const = default;
};

std::string describeNode(const eng::Node& node) {
    std::string picture, text;
    node.describe(picture, text);
    std::string name = playtest::className(node);
    if (!picture.empty()) name += " " + picture;
    if (!text.empty()) name += " \"" + text + "\"";
    return name;
}

// Every node below `root` and `root` itself, depth first, hidden ones included: they still run
// their actions, and show again where those left them.
void lookAtTree(const eng::Node& node, std::vector<NodeLook>& out) {
    NodeLook look;
    look.name = describeNode(node);
    look.visible = node.isVisible();
    look.box = node.worldBoundingBox();
    look.shift = node.drawOffset();
    look.rotation = node.rotation();
    look.opacity = node.opacity();
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
        look.part = sprite->textureRect();
        look.corners = sprite->cornerOffsets();
    }
    out.push_back(look);
    for (const eng::Node* child : node.children()) lookAtTree(*child, out);
}

std::vector<NodeLook> lookAtTree(const eng::Node& root) {
    std::vector<NodeLook> out;
    lookAtTree(root, out);
    return out;
}

// Whether each node below `root`, and `root` itself, is held (its actions and timers paused). The
// nodes are kept, so that one freed meanwhile cannot come back as another at the same address.
using HeldFlags = std::vector<std::pair<eng::Ref<eng::Node>, bool>>;

void lookAtHeld(eng::Node& node, HeldFlags& out) {
    out.emplace_back(&node, node.isPaused());
    for (eng::Node* child : node.children()) lookAtHeld(*child, out);
}

HeldFlags lookAtHeld(eng::Node& root) {
    HeldFlags out;
    lookAtHeld(root, out);
    return out;
}

bool hangsBelow(const eng::Node* node, const eng::Node& root) {
    while (node && node != &root) node = node->parent();
    return node == &root;
}

// The nodes, still in the stage, that are held otherwise now than `before` (at most a few).
std::string heldOtherwise(const HeldFlags& before, const eng::Node& root) {
    std::string lines;
    int shown = 0;
    for (const auto& [node, held] : before) {
        if (node->isPaused() == held || !hangsBelow(node, root) || shown == 5) continue;
        ++shown;
        lines += "\n  " + describeNode(*node) + (held ? " was held and runs" : " ran and is held");
    }
    return lines;
}

std::string boxText(const eng::Rect& box) {
    std::ostringstream text;
    text << "[" << box.minX() << ", " << box.minY() << ", " << box.size.width << ", " << box.size.height
         << "]";
    return text.str();
}

// The nodes that changed between two looks, one line each (at most a few).
std::string changes(const std::vector<NodeLook>& before, const std::vector<NodeLook>& after) {
    if (before.size() != after.size())
        return "the stage has " + std::to_string(before.size()) + " nodes, then " +
               std::to_string(after.size());
    std::string lines;
    int shown = 0;
    for (std::size_t i = 0; i < before.size() && shown < 5; ++i) {
        const NodeLook &a = before[i], &b = after[i];
        if (a == b) continue;
        ++shown;
        lines += "\n  " + a.name;
        if (a.name != b.name) lines += " -> " + b.name;
        if (a.visible != b.visible) lines += b.visible ? " shows" : " hides";
        if (a.box != b.box || a.shift != b.shift) lines += " box " + boxText(a.box) + " -> " + boxText(b.box);
        if (a.rotation != b.rotation)
            lines += " rotation " + std::to_string(a.rotation) + " -> " + std::to_string(b.rotation);
        if (a.opacity != b.opacity)
            lines += " opacity " + std::to_string(a.opacity) + " -> " + std::to_string(b.opacity);
        if (a.part != b.part || a.corners != b.corners) lines += " drawn otherwise";
    }
    return lines;
}

// One player for a whole play that the test stops and goes on with: each stretch plays through
// this, and the player keeps what it saw and planned.
class LentPlayer : public playtest::Player {
  public:
    explicit LentPlayer(playtest::Player& player) : Player(player.limits(), 1), player_(player) {}
    void step(const playtest::Screen& seen, double now) override { player_.step(seen, now); }
    std::vector<playtest::Hands::Action> takeDue(double now, const playtest::Screen& present) override {
        return player_.takeDue(now, present);
    }

  protected:
    void playRounds(const playtest::Screen&, double) override {}

  private:
    playtest::Player& player_;
};

struct PauseCase {
    int stage;
    bool arcade;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << "stage " << c.stage << (c.arcade ? " in arcade mode" : " in stage mode");
}

class PauseHold : public ::testing::TestWithParam<PauseCase> {
  protected:
    // Opens the pause overlay on the stage of `host` and looks at every node below the stage for a
    // second, then resumes as the overlay's resume button does, and looks at once, before a step
    // of play could stop or start a part by the stage's own rules, whether each node is held again
    // exactly as it was before the pause.
    void holdsStillUnderTheOverlay(playtest::Session& session, GameScene& host) {
        StageLayer* layer = host.getStage();
        ASSERT_NE(layer, nullptr);
        const bool viaBackground = !GetParam().arcade;
        if (viaBackground) {
            // Going to the background, the system takes the fingers, and a step runs before the game
            // hears of it (as the `background` command has it).
            eng::Director::shared().input().cancelAllTouches();
            session.steps(1);
        }
        const HeldFlags beforePause = lookAtHeld(*layer);
        if (!viaBackground) {
            ASSERT_NO_FATAL_FAILURE(tapPicture(session, "stage_button01.png"));
            // A stage that has ended its play takes no touch, its pause button's neither; the
            // overlay still comes as an ad click brings it, through the host's own pause.
            if (!host.getPauseLayer()) host.pause(false);
        } else {
            GameApplication::shared().enterBackground();
            session.steps(1);
            session.run("foreground");
        }
        ASSERT_NE(host.getPauseLayer(), nullptr) << "no pause overlay";
        const int state = layer->gameStatus;

        const std::vector<NodeLook> paused = lookAtTree(*layer);
        session.run("wait 1");
        ASSERT_NE(host.getPauseLayer(), nullptr) << "the overlay went";
        EXPECT_EQ(layer->gameStatus, state);
        const std::vector<NodeLook> later = lookAtTree(*layer);
        EXPECT_TRUE(paused == later) << "moved under the pause overlay at " << session.time()
                                     << " s:" << changes(paused, later);

        host.resume();
        EXPECT_EQ(host.getPauseLayer(), nullptr) << "resume leaves the overlay up";
        const std::string otherwise = heldOtherwise(beforePause, *layer);
        EXPECT_TRUE(otherwise.empty())
            << "held otherwise after resume at " << session.time() << " s:" << otherwise;
    }

    // Taking over in the middle of a round, the expert loses some plays it would win from the
    // start, paused or not (stages 31, 40 and 41 in stage mode): the play ending either way is
    // what counts here.
    static void expectPlayEnds(const nlohmann::json& outcome) {
        const std::string how = outcome.value("outcome", "");
        EXPECT_TRUE(how == "result" || how == "failed") << outcome.dump();
    }
};

// Paused at the start of the first round, as soon as the count-in has ended.
TEST_P(PauseHold, StandsStillUnderTheOverlayAndPlaysOnAfterResume) {
    const auto [stage, arcade] = GetParam();
    const auto session = openLivePlay(stage, arcade);
    GameScene* host = playHostOnScreen();
    ASSERT_NE(host, nullptr);
    const int state = host->getStage()->gameStatus;
    ASSERT_TRUE(state == GAME_STATUS_READY || state == GAME_STATUS_PLAYING) << "state " << state;

    ASSERT_NO_FATAL_FAILURE(holdsStillUnderTheOverlay(*session, *host));
    expectPlayEnds(session->run("play expert"));
}

// The first verdict of a play: the first step in which the round-result node stands.
bool verdictShows(GameScene* host) {
    const StageLayer* layer = host->getStage();  // built when the banner goes
    return layer && layer->roundResultNode;
}

// The end of the first round: the first step in which the stage is between rounds again (4) after
// playing, or the play is over (6 and up). Stage 16 plays one try and stays playing until the
// result screen: its round ends when the score timer stops, as the bone falls.
std::function<bool(const playtest::Screen&)> firstRoundEnds(GameScene* host, int stage) {
    return [host, stage, played = false, timed = false](const playtest::Screen& seen) mutable {
        const StageLayer* layer = host->getStage();
        if (!layer) return false;
        const bool ended = (played && seen.stageState == GAME_STATUS_READY) ||
                           seen.stageState >= GAME_STATUS_PASSED ||
                           (stage == 16 && timed && !layer->isTimerRunning);
        played = played || seen.stageState == GAME_STATUS_PLAYING;
        timed = layer->isTimerRunning;
        return ended;
    };
}

// Paused between rounds, right after a verdict: the expert plays from the banner until the first
// verdict pop-up shows, lets go of the buttons and opens the overlay, while the verdict and the
// score display are in the middle of their shows. After resume the same expert plays on and the
// verdict is taken away by its own timer. The expert's play of a stage, seed and all, is the same
// every time: a play that shows no verdict at all is played again and paused where its first
// round ends (stages 1, 2, 7, 9, 14, 16, 18, 21 to 23, 25, 28, 30, 38, 41 to 43, 48 and 49, in
// both modes; those whose first round ends the play, at its end).
TEST_P(PauseHold, StandsStillBetweenRoundsAndPlaysOnAfterResume) {
    const auto [stage, arcade] = GetParam();
    std::unique_ptr<playtest::Session> session = openStage(stage, arcade);
    GameScene* host = playHostOnScreen();
    ASSERT_NE(host, nullptr);
    std::unique_ptr<playtest::Player> expert = playtest::makePlayer("expert", stage, 1);
    nlohmann::json reached =
        session->playWith(std::make_unique<LentPlayer>(*expert),
                          [host](const playtest::Screen&) { return verdictShows(host); });
    if (reached.value("outcome", "") != "reached") {
        session.reset();  // one session at a time
        session = openStage(stage, arcade);
        host = playHostOnScreen();
        ASSERT_NE(host, nullptr);
        expert = playtest::makePlayer("expert", stage, 1);
        reached = session->playWith(std::make_unique<LentPlayer>(*expert), firstRoundEnds(host, stage));
    }
    ASSERT_EQ(reached.value("outcome", ""), "reached") << reached.dump();
    const eng::Ref<eng::Node> verdict = host->getStage()->roundResultNode;

    ASSERT_NO_FATAL_FAILURE(holdsStillUnderTheOverlay(*session, *host));
    if (verdict) {
        EXPECT_NE(verdict->parent(), nullptr) << "the verdict went before resume";
    }

    expert->hands().clear();  // it let go of the buttons before it paused
    bool verdictWent = !verdict;
    const nlohmann::json outcome = session->playWith(
        std::make_unique<LentPlayer>(*expert),
        [&verdict, &verdictWent](const playtest::Screen&) {
            if (verdict && !verdict->parent()) verdictWent = true;
            return false;
        },
        false);
    expectPlayEnds(outcome);
    EXPECT_TRUE(verdictWent) << "the verdict stayed on screen to the end of the play";
}

// The moments of a play at which the next test pauses: each step in which the stage counts another
// round or shows another verdict, and, in a round that goes on without either, 2, 4, 8, 16 s and
// so on into it. The gaps double because a stage may start a round afresh after a pause (stages
// 48 and 50): each try then gets longer, until one is played out.
class RoundMoments {
  public:
    explicit RoundMoments(GameScene* host) : host_(host) {}

    bool operator()(const playtest::Screen& seen) {
        const StageLayer* layer = host_->getStage();
        if (!layer) return false;
        const bool newRound = layer->roundCount > rounds_;
        const bool newVerdict = layer->roundResultNode && layer->roundResultNode != verdict_;
        rounds_ = std::max(rounds_, layer->roundCount);
        verdict_ = layer->roundResultNode;
        if (newRound || newVerdict) {
            sinceChange_ = seen.time;
            gap_ = kFirstGap;
            return true;
        }
        const bool live = seen.stageState >= GAME_STATUS_COUNT_IN && seen.stageState <= GAME_STATUS_PLAYING;
        if (!live || seen.time - sinceChange_ < gap_) return false;
        gap_ *= 2;
        return true;
    }

  private:
    static constexpr double kFirstGap = 2;  // s

    GameScene* host_;
    int rounds_ = 0;
    eng::Ref<eng::Node> verdict_;
    double sinceChange_ = 0;
    double gap_ = kFirstGap;
};

// Paused at every round and verdict of an expert's play, to the last, and deep into long rounds.
// The fingers stay down as the overlay comes, as they would under a player's other hand; after
// resume they are taken (as the system takes them) and a fresh expert plays on from what it sees,
// since a player that planned on the screen before the pause may wait for what it already missed.
TEST_P(PauseHold, StandsStillAtEveryRoundToTheLast) {
    const auto [stage, arcade] = GetParam();
    const auto session = openStage(stage, arcade);
    GameScene* host = playHostOnScreen();
    ASSERT_NE(host, nullptr);
    RoundMoments moments(host);
    int pauses = 0;
    for (;;) {
        const nlohmann::json reached = session->playWith(
            playtest::makePlayer("expert", stage, std::uint64_t(pauses + 1)),
            [&moments](const playtest::Screen& seen) { return moments(seen); }, false);
        if (reached.value("outcome", "") != "reached") {
            expectPlayEnds(reached);
            break;
        }
        ++pauses;
        ASSERT_NO_FATAL_FAILURE(holdsStillUnderTheOverlay(*session, *host)) << "pause " << pauses;
        eng::Director::shared().input().cancelAllTouches();
        session->steps(1);
    }
    EXPECT_GE(pauses, 2) << "the play was paused only " << pauses << " times";
}

// Makes mistakes in a live round: does nothing for a while, as a player who missed the moment,
// then taps the three buttons and the field at random, as one who guesses.
class Blunderer : public playtest::Player {
  public:
    explicit Blunderer(double start) : Player(kExact, 1), start_(start) {}

  protected:
    void playRounds(const playtest::Screen&, double now) override {
        if (now - start_ < kIdleSeconds || hands().fingerFreeAt(0) > now) return;
        static const std::array<eng::Vec2, 6> kTaps = {{{laneX(0), kButtonRowY},
                                                        {laneX(1), kButtonRowY},
                                                        {laneX(2), kButtonRowY},
                                                        {160, 260},
                                                        {80, 330},
                                                        {240, 180}}};
        hands().tap(0, kTaps[std::size_t(uniform(0, double(kTaps.size()))) % kTaps.size()], now);
    }

  private:
    static constexpr double kIdleSeconds = 4;
    double start_;
};

// The player's hands leave the screen, as a person's do: each finger goes up, none is cancelled.
void liftEveryFinger(playtest::Session& session) {
    constexpr int kFingers = 10;  // more than any player uses
    eng::InputQueue& input = eng::Director::shared().input();
    for (int finger = 0; finger < kFingers; ++finger)
        if (input.isFingerDown(finger)) input.touchUp(finger);
    session.steps(1);
}

bool missShows(const playtest::Screen& seen) {
    return seen.find("00_bad.png") != nullptr || seen.find("00_cross.png") != nullptr;
}

// Paused in arcade mode right after a miss (a bad verdict, the stage's own penalty under way): the
// expert plays into a live round and lets go of everything, then the blunderer plays until a bad
// verdict shows. After resume a fresh expert takes the play over and plays it to its end. Stages
// in which random taps bring about no bad verdict are skipped; stage 48's miss (the hands leave
// the buttons during the feints and the rattan freezes) has a test of its own.
class PauseHoldAfterMiss : public PauseHold {
  protected:
    static constexpr double kMissPatience = 20;  // s of blundering

    // The expert plays until its first round has been counted and one is live, or, in a stage
    // that counts no round before the last is over, until the first is live.
    static std::unique_ptr<playtest::Session> openInRound(int stage) {
        for (const int counted : {1, 0}) {
            auto session = openStage(stage, true);
            GameScene* host = playHostOnScreen();
            if (!host) return nullptr;
            const nlohmann::json reached = session->playWith(
                playtest::makePlayer("expert", stage, 1),
                [host, counted](const playtest::Screen& seen) {
                    return seen.stageState == GAME_STATUS_PLAYING && host->getStage()->roundCount >= counted;
                },
                false);
            if (reached.value("outcome", "") == "reached") return session;
        }
        return nullptr;
    }
};

TEST_P(PauseHoldAfterMiss, StandsStillRightAfterAMiss) {
    const int stage = GetParam().stage;
    const auto session = openInRound(stage);
    ASSERT_NE(session, nullptr) << "the expert never played a round";
    GameScene* host = playHostOnScreen();
    ASSERT_NE(host, nullptr);
    liftEveryFinger(*session);
    const double start = session->time();
    const nlohmann::json missed = session->playWith(
        std::make_unique<Blunderer>(start),
        [&session, start](const playtest::Screen& seen) {
            return missShows(seen) || session->time() - start > kMissPatience;
        },
        false);
    if (missed.value("outcome", "") != "reached" || !missShows(playtest::captureScreen()))
        GTEST_SKIP() << "no miss came about: " << missed.dump();

    ASSERT_NO_FATAL_FAILURE(holdsStillUnderTheOverlay(*session, *host));
    eng::Director::shared().input().cancelAllTouches();
    session->steps(1);
    expectPlayEnds(session->playWith(playtest::makePlayer("expert", stage, 1)));
}

std::vector<PauseCase> allStages(std::initializer_list<bool> modes) {
    std::vector<PauseCase> cases;
    for (int stage = 1; stage <= 50; ++stage)
        for (bool arcade : modes) cases.push_back({stage, arcade});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<PauseCase>& row) {
    const std::string number = std::to_string(row.param.stage);
    return "Stage" + std::string(number.size() < 2 ? "0" : "") + number + (row.param.arcade ? "Arcade" : "");
}

INSTANTIATE_TEST_SUITE_P(AllStages, PauseHold, ::testing::ValuesIn(allStages({false, true})), caseName);
INSTANTIATE_TEST_SUITE_P(AllStages, PauseHoldAfterMiss, ::testing::ValuesIn(allStages({true})), caseName);

}  // namespace
