/*
 * Runs a tapping stage in which three cones must receive an exact number of scoops. A round draws
 * a triple of wanted counts, deals it over the cones and sets stageCounter to the sum. A tap
 * lowers stageCounter, drops a scoop on the lane's cone and arms the deferred judge, which reads
 * stageCounter and the cones' own counts to wait, pass or fail. Passing or a survived failure
 * schedules the next round or the end, depending on whether roundTable_ still holds a triple.
 * gameStatus gates taps and verdicts, so late ones do nothing.
 */
#include "stages/03-icecream/Stage03.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "play/StageRegistry.h"

namespace {

// Constructing this global registers the stage under number 3 at start-up; nothing reads the
// variable afterwards.
const jiffy::StageRegistrar registrar(3, &Stage03::create);

constexpr int kRoundsPerStep = 1;
constexpr float kBasePause = 1.0f;  // seconds
constexpr float kPauseStep = 0.15f;
constexpr float kJudgeDelay = 0.2f;  // seconds after the last scoop
constexpr float kBadDelay = 0.5f;    // the extra scoops blink this long before the verdict
constexpr float kPassDelay = 1.0f;
constexpr float kOverFullPenalty = 2.0f;  // seconds, arcade mode
constexpr float kConeTop = 0.32f;         // of the screen's height
constexpr float kOutlineStart = 0.7f;     // of the cone's height
constexpr float kScoopPitch = 0.625f;     // of a scoop's height
constexpr float kScoopSeat = 0.8f;        // of the cone's height
constexpr int kFallPitches = 6;           // a scoop starts this many pitches above its place
constexpr int kScoopLooks = 6;
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE03_TAP_TOO_MUCH";

// The wanted counts of the seven first rounds, one triple a round, and the three last rounds.
const std::vector<std::vector<int>> kTriples = {{4, 4, 1}, {3, 3, 2}, {5, 4, 1}, {5, 3, 2},
                                                {5, 3, 1}, {4, 3, 2}, {4, 3, 1}};
// These triples sum to 8 each and the seven above to 63, so a faultless play takes 71 scoops
// whatever is drawn, and play times stay comparable.
const std::vector<int> kLastTriples[] = {{3, 3, 2}, {4, 2, 2}, {4, 3, 1}};  // by a draw modulo 3

}  // namespace

// --- a cone

void IceCreamCone::initIceCreamCount(int wanted) {
    answerCount_ = wanted;
    iceCreamCount_ = 0;
}

void IceCreamCone::addAnIceCream() {
    SoundManager::playEffect("03_fall.mp3");
    ++iceCreamCount_;
    // Keeps falling below zero once the cone is full, so its negative value is the number of extra
    // scoops.
    --answerCount_;
    const int c = iceCreamCount_;
    const eng::Size cone = contentSize();
    eng::Sprite* scoop =
        jiffy::makeSprite(fmt::format("03_ice0{}.png", int(eng::Random::shared().next() % kScoopLooks) + 1));
    // Both the start and the landing height are counted in scoop pitches above the seat. The third
    // scoop, for example, lands 3 pitches above it and starts at 9.
    const float s = scoop->contentSize().height;
    scoop->setPosition(0.5f * cone.width,
                       kScoopPitch * s * float(c + kFallPitches) + kScoopSeat * cone.height);
    // Scoop c gets z c + 1, so later scoops cover earlier ones and the outlines at z 0 stay
    // behind. displayFail also finds the extra scoops by this z.
    addChild(scoop, c + 1);
    // The first scoop falls in 0.5 s, each later one 0.1 s quicker, down to 0.1 s from the fifth.
    const float t = c <= 5 ? 0.1f * float(6 - c) : 0.1f;
    scoop->runAction(eng::sequence(
        eng::easeOut(
            eng::moveTo(t, {0.5f * cone.width, kScoopPitch * s * float(c) + kScoopSeat * cone.height}), t),
        eng::call([this] { iceCreamArrived(); })));
    // Goes through the parent because the cone holds no pointer to its stage; under a parent that
    // is no StageLayer the scoop falls but nothing is judged.
    if (auto* stage = dynamic_cast<StageLayer*>(parent())) stage->delayToCheckAnswer();
}

void IceCreamCone::iceCreamArrived() {
    SoundManager::playEffect("03_arrival.mp3");
}

// --- the stage

Stage03::Stage03() : sounds_({"03_fall.mp3", "03_arrival.mp3"}) {
    addStageThresholds(3);
    controlDemoKind = 2;  // three lanes
}

Stage03::~Stage03() = default;

void Stage03::initStage() {
    const float W = D::W(), H = D::H();
    eng::Sprite* background = jiffy::makeSprite("03_background.jpeg");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background, -1);
    for (int i = 0; i < 3; ++i) {
        IceCreamCone* cone = Utility::createSprite<IceCreamCone>("03_cones.png");
        if (!cone) cone = eng::makeAutoreleased<IceCreamCone>();
        cone->setAnchorPoint({0.5f, 1});
        // Puts the cones at 0.17, 0.5 and 0.83 of the width, close to the middle of the lanes that
        // laneAt cuts at 0.33 and 0.67.
        cone->setPosition(W * (float(i - 1) * 0.33f + 0.5f), kConeTop * H);
        addChild(cone, 1);
        cones_[std::size_t(i)] = cone;
        auto* button = static_cast<eng::Node*>(colorButtons->at(std::size_t(i)));
        eng::Sprite* icon = jiffy::makeSprite("03_button.png");
        icon->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(icon);
    }
    setScoreMode(SCORE_MODE_SECONDS);
    largestOutline_ = 0;
    startTutorial();
}

void Stage03::resetStage() {
    StageLayer::resetStage();
    roundsPerStep = kRoundsPerStep;
    basePause = kBasePause;
    pauseStep = kPauseStep;
    fillRoundTable();  // a retry starts from the seven again
    for (const auto& cone : cones_) {
        cone->stopAllActions();
        cone->unscheduleAllTimers();
        cone->removeAllChildren(true);
        // Hidden until goNextRound has given the cone its new outline.
        cone->setVisible(false);
    }
    startToPlay();
}

void Stage03::fillRoundTable() {
    roundTable_ = kTriples;
}

// --- a round

void Stage03::goNextRound() {
    isCheckingAnswer = false;
    ++roundCount;
    stageCounter = 0;  // scoops still to drop
    largestOutline_ = 0;
    if (roundTable_.empty()) fillRoundTable();  // never reached in a play: eight rounds, then the end
    auto& random = eng::Random::shared();
    // Draws without replacement: the triple is copied here and erased from the table below, so
    // none of the seven comes twice in a play.
    const std::size_t which = std::size_t(random.next()) % roundTable_.size();
    std::vector<int> triple = roundTable_[which];
    for (const auto& cone : cones_) {
        cone->stopAllActions();
        cone->unscheduleAllTimers();
        cone->removeAllChildren(true);
        cone->setVisible(true);
        // Deals the triple in random order, removing each count as it is used, so {5, 3, 1} may
        // stand as 1, 5, 3.
        const std::size_t at = std::size_t(random.next()) % triple.size();
        const int wanted = triple[at];
        triple.erase(triple.begin() + long(at));
        cone->initIceCreamCount(wanted);
        largestOutline_ = std::max(largestOutline_, wanted);
        drawOutline(cone.get(), wanted);
        stageCounter += wanted;
    }
    // The erase has to come before the empty test. In round seven it empties the table, stageFlag
    // is still false and one last triple goes in; in round eight the table stays empty, which
    // tells the judge that the round on screen is the final one.
    roundTable_.erase(roundTable_.begin() + long(which));
    if (roundTable_.empty() && !stageFlag) {
        stageFlag = true;
        roundTable_.push_back(kLastTriples[random.next() % 3]);
    }
}

// Dashed scoops stacked from 0.7 of the cone's height, the topmost closed.
void Stage03::drawOutline(IceCreamCone* cone, int wanted) {
    const eng::Size size = cone->contentSize();
    float y = kOutlineStart * size.height;
    for (int j = 0; j < wanted; ++j) {
        eng::Sprite* dash = jiffy::makeSprite(j == wanted - 1 ? "03_dashed01.png" : "03_dashed02.png");
        dash->setAnchorPoint({0.5f, 0});
        y += dash->contentSize().height;
        dash->setPosition(size.width / 2, y);
        cone->addChild(dash, 0);
    }
}

int Stage03::laneAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Right);
}

void Stage03::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Taps count even after the last wanted scoop, while the judge is pending, so stageCounter can
    // go negative. It moves in step with the tapped cone's count and so equals the sum of the
    // three answer counts.
    --stageCounter;
    cones_[std::size_t(laneAt(location.x))]->addAnIceCream();
}

// --- the judge

void Stage03::delayToCheckAnswer() {
    // The member pointer given here must be the one checkAnswer hands to deferredJudgeDue.
    armDeferredJudge(&Stage03::checkAnswer, kJudgeDelay);
}

bool Stage03::anyConeOverFull() const {
    return std::any_of(cones_.begin(), cones_.end(),
                       [](const auto& cone) { return cone->getAnswerCount() < 0; });
}

// True for any count other than zero, so an over-full cone satisfies it too.
bool Stage03::anyConeShort() const {
    return std::any_of(cones_.begin(), cones_.end(),
                       [](const auto& cone) { return cone->getAnswerCount() != 0; });
}

void Stage03::checkAnswer(float dt) {
    if (!deferredJudgeDue(&Stage03::checkAnswer, dt)) return;
    // With scoops still to drop, only an over-full cone decides the round; otherwise the judge
    // returns and a later tap arms it again. At zero the total alone is not enough: wanted 4, 4, 1
    // and dropped 5, 3, 1 leaves stageCounter at 0 but the cones at -1, 1, 0, a failure.
    if (stageCounter > 0) {
        if (anyConeOverFull()) displayFail();
    } else if (stageCounter < 0 || anyConeShort()) {
        displayFail();
    } else if (!roundTable_.empty()) {
        displayPassRound();
    } else {
        displayPassGame();
    }
}

ROUND_RESULT Stage03::gradeOf(float seconds, int largest, float min, float max) {
    // The factor turns the play's thresholds into milliseconds for one round and grows with the
    // tallest outline. With max 5, min 10 and a largest outline of 4, s is 1 and the limits are
    // 607.5 ms for perfect, 850.5 for great and 1093.5 for good.
    const float f = largest == 5 ? 140.18f : largest == 4 ? 121.5f : 93.45f;
    const float t = seconds * 1000;
    const float s = (min - max) / 5;
    if (t < max * f) return ROUND_RESULT_PERFECT;
    if (t < (max + 2 * s) * f) return ROUND_RESULT_GREAT;
    if (t < (max + 4 * s) * f) return ROUND_RESULT_GOOD;
    return ROUND_RESULT_OKAY;
}

void Stage03::addRoundResult(float pause) {
    displayRoundResult(gradeOf(roundScore, largestOutline_, minThreshold(), maxThreshold()), true, pause);
}

// --- the end of a round

void Stage03::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    stopTimerModeTimer();
    // Read once, so the verdict shows for as long as the wait before the next round.
    const float pause = roundPause();
    addRoundResult(pause);
    countTotalScore();
    scheduleOnce(&Stage03::nextRoundLater, pause);
}

void Stage03::nextRoundLater(float) {
    startToPlay();
}

void Stage03::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    stopTimerModeTimer();
    addRoundResult(roundPause());
    countTotalScore();
    scheduleOnce(&Stage03::goPassLater, kPassDelay);
}

void Stage03::goPassLater(float) {
    goPass();
}

// The extra scoops blink, the most recent ones, then the verdict.
void Stage03::displayFail() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Set first, so further taps are ignored during the blink and a second call returns at the
    // guard above.
    gameStatus = GAME_STATUS_FAILED;
    stopTimerModeTimer();
    for (const auto& cone : cones_) {
        const int extra = -cone->getAnswerCount();
        if (extra <= 0) continue;
        // Count minus extra is the wanted number, so the test below picks z above wanted + 1. With
        // 3 wanted and 5 dropped, the scoops at z 5 and 6 blink, the fourth and fifth; the
        // outlines at z 0 never match.
        const int count = cone->getIceCreamCount();
        for (eng::Node* child : cone->children())
            if (child->zOrder() > count + 1 - extra) child->runAction(eng::blink(0.3f, 3));
    }
    // The 0.3 s blink ends before this 0.5 s delay does.
    scheduleOnce(&Stage03::afterBadLater, kBadDelay);
}

void Stage03::afterBadLater(float) {
    doAfterDisplayBad();
}

void Stage03::doAfterDisplayBad() {
    if (instantFail(kFailReason)) return;
    // Arcade mode: the round counts, 2 s dearer, and the next one follows.
    roundScore += kOverFullPenalty;
    // Comes after the penalty is added, so that the total includes it.
    countTotalScore();
    const float pause = roundPause();
    displayRoundResult(ROUND_RESULT_BAD, true, pause);
    // A failed final round finds the table empty and still ends in goPass, without going through
    // displayPassGame.
    if (!roundTable_.empty())
        scheduleOnce(&Stage03::nextRoundLater, pause);
    else
        scheduleOnce(&Stage03::goPassLater, kPassDelay);
}

// --- pause and the rest of the contract

void Stage03::pause() {
    StageLayer::pause();
    // Falling and blinking run as actions on the scoops, not on the cone, so the cone's children
    // are held as well.
    for (const auto& cone : cones_) {
        holdForPause(cone);
        holdBelowForPause(cone);
    }
}

void Stage03::resume() {
    StageLayer::resume();
}

void Stage03::startTutorial() {
    StageLayer::startTutorial();
}

void Stage03::stopTutorial() {
    StageLayer::stopTutorial();
}
