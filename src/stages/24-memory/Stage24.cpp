/*
 * Plays a memory game in rounds: a sequence of lanes is shown item by item, and the player taps it
 * back in the same order. goNextRound draws sequence_ and starts the show, showQuizAction steps
 * through it by delayed calls to itself, and openAnswer then lets taps in. stageClick checks each
 * tap against sequence_ at answerIndex_. A complete answer earns points by its time and leads to
 * the next round, while a wrong tap or a timeout ends the attempt with the points so far.
 * isAnswering_ is the gate between show and answer, and resetObj clears the scene before each
 * round.
 */
#include "stages/24-memory/Stage24.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(24, &Stage24::create);

constexpr float kWideLanes = 1.1179f;
constexpr float kPassDelay = 1.0f;        // seconds from a verdict to the next round or the grading
constexpr float kFirstItemDelay = 0.5f;   // seconds from the watch to the first item
constexpr float kMarkSeconds = 0.5f;      // the your-turn mark shows this long
constexpr float kTapFartSeconds = 0.15f;  // a tapped person farts this long
constexpr float kFlashSeconds = 0.15f;
// The two parts add up to one item's time: at 0.45 seconds a lane is lit for about 0.32 and dark
// for about 0.13.
constexpr float kLitPart = 0.71428573f;  // of an item's time: the lane is lit
constexpr float kGapPart = 0.2857143f;   // of an item's time: the gap after it
constexpr double kShrink = 0.93;         // the item time of each later round
constexpr float kPersonHeight = 0.5f;    // of H
constexpr float kCloudDrop = 0.07f;      // of H: the cloud's top under the persons' centres
constexpr float kOrderHeight = 0.3f;     // of H
constexpr float kVerdictHeight = 0.55f;  // of H
constexpr float kGlanceSeconds = 0.2f;
constexpr std::array<float, 3> kPersonX{0.2f, 0.55f, 0.9f};     // of W
constexpr std::array<float, 3> kShadowAt{0.45f, 0.37f, 0.37f};  // of the person's width, from its left
constexpr std::array<int, 3> kPointsFor{6, 4, 1};
// In each list the first picture must be the standing pose and the last the farting one, because
// the code takes them with front() and back(). The glances between them are named again in the
// randPerson methods.
const std::array<std::vector<std::string>, 3> kPoses{{
    {"24_Rbt_stand.png", "24_Rbt_right.png", "24_Rbt_fart.png"},
    {"24_Ybt_stand.png", "24_Ybt_right.png", "24_Ybt_left.png", "24_Ybt_fart.png"},
    {"24_Bbt_stand.png", "24_Bbt_left.png", "24_Bbt_fart.png"},
}};
constexpr std::array<const char*, 3> kFartSounds{"24_fart01.mp3", "24_fart02.mp3", "24_fart03.mp3"};
constexpr std::array<const char*, 3> kVerdicts{"09_fraction01.png", "09_fraction02.png", "09_fraction03.png"};

// A glance loop's pause: half a second and up to one more, in thousandths.
float glancePause() {
    return float(eng::Random::shared().next() % 1000) / 1000 + 0.5f;
}

}  // namespace

Stage24::Stage24() : sounds_({"24_fart01.mp3", "24_fart02.mp3", "24_fart03.mp3"}) {
    addStageThresholds(24);
}

// --- the scene

void Stage24::initStage() {
    const float W = D::W();
    setScoreMode(SCORE_MODE_MILLISECONDS);  // the running answer time
    // startSelfTimer starts the clock at the first tap of an answer, so it must not start with the
    // round.
    setIsTimerAutoStart(false);
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();
    for (eng::Object* item : *colorButtons) {
        eng::Sprite* icon = jiffy::makeSprite("24_fart.png");
        icon->setPosition(buttonSize_.width / 2, buttonSize_.height / 2);
        static_cast<eng::Node*>(item)->addChild(icon);
    }
    for (int lane = 0; lane < 3; ++lane) {
        // The unlit picture goes in first and the lit one over it, so showing or hiding the lit
        // one switches the lane. Only that one needs to be remembered.
        for (bool lit : {false, true}) {
            eng::Sprite* picture = jiffy::makeSprite(jiffy::lanePicture(lane, lit));
            picture->setAnchorPoint({0.5f, 0});
            picture->setPosition(jiffy::laneCentreX(lane), buttonSize_.height);
            if (jiffy::isWideTarget()) picture->setScaleX(kWideLanes);
            addChild(picture, -1);
            if (lit) persons_[std::size_t(lane)].lit = picture;
        }
    }
    for (int lane = 0; lane < 3; ++lane) buildPerson(lane, kPersonX[std::size_t(lane)] * W);

    auto* middle = static_cast<eng::Node*>(colorButtons->at(1));
    watchSprite_ = jiffy::makeSprite("24_watch.png");
    yourTurnSprite_ = jiffy::makeSprite("24_yourturn.png");
    for (eng::Sprite* mark : {watchSprite_, yourTurnSprite_}) {
        mark->setPosition(0.5f * W, mark->contentSize().height / 2);
        if (jiffy::isWideTarget()) mark->setScaleX(kWideLanes);
        // The marks share the middle button's z but are added later, so they are drawn over it.
        addChild(mark, middle->zOrder());
    }
    transientNodes_.clear();
    points_ = 0;
    startTutorial();
}

void Stage24::buildPerson(int lane, float x) {
    const float H = D::H();
    Person& person = persons_[std::size_t(lane)];
    person.poses = kPoses[std::size_t(lane)];
    person.sprite = jiffy::makeSprite(person.poses.front());
    person.sprite->setPosition(x, kPersonHeight * H);
    addChild(person.sprite, 1);
    const eng::Size size = person.sprite->contentSize();

    person.cloud = jiffy::makeSprite("24_fart01.png");
    // Held by its top edge, the cloud hangs down from 0.43 of the screen height, a fifth of the
    // person's width to the left of the centre.
    person.cloud->setAnchorPoint({0.5f, 1});
    person.cloud->setPosition(x - 0.2f * size.width, (kPersonHeight - kCloudDrop) * H);
    addChild(person.cloud, 2);

    person.order = eng::LabelBMFont::create("0", "Magnum_266px.fnt");
    person.order->setPosition(jiffy::laneCentreX(lane), kOrderHeight * H);
    addChild(person.order, 2);

    eng::Sprite* shadow = jiffy::makeSprite("24_shadow.png");
    // The person is placed by the picture's centre, so half the size is taken off to find the
    // lower left corner that the shadow is measured from.
    const float left = x - size.width / 2, bottom = kPersonHeight * H - size.height / 2;
    shadow->setPosition(left + kShadowAt[std::size_t(lane)] * size.width, bottom + 0.05f * size.height);
    addChild(shadow, 0);
}

// --- an attempt

void Stage24::resetStage() {
    StageLayer::resetStage();
    // The music is silent while an attempt runs. displayPassGame and pause bring it back, and
    // resume silences it again if the play still runs.
    SoundManager::pauseBackgroundMusic();
    resetObj();
    sequence_.clear();
    baseLength_ = 4;
    lengthStep_ = 1;
    maxRun_ = 3;
    showInterval_ = 0.45f;
    minShowInterval_ = 0.25f;
    fastFactor_ = 0.2f;
    goodFactor_ = 0.4f;
    answerLimit_ = float(baseLength_) * goodFactor_ + 30;
    points_ = 0;
    isAnswering_ = false;
    startToPlay();
}

void Stage24::resetObj() {
    resetTimerModeTimer();
    for (eng::Sprite* mark : {watchSprite_, yourTurnSprite_}) {
        mark->stopAllActions();
        mark->setVisible(false);
    }
    // Actions are stopped before the nodes go, because a flash ends by calling removeTarget, which
    // would change this list. The list's references keep the nodes alive until it is cleared after
    // the loop.
    for (const auto& node : transientNodes_) {
        node->stopAllActions();
        node->removeFromParent();
    }
    transientNodes_.clear();
    for (int lane = 0; lane < 3; ++lane) {
        Person& person = persons_[std::size_t(lane)];
        for (eng::Node* node : {static_cast<eng::Node*>(person.lit), static_cast<eng::Node*>(person.cloud),
                                static_cast<eng::Node*>(person.order)}) {
            node->stopAllActions();
            node->setVisible(false);
        }
        person.sprite->stopAllActions();
        showPose(lane, person.poses.front());
    }
}

// --- a round: the show

void Stage24::goNextRound() {
    // The count before its increment serves as a round number from zero: round 0 has 4 items,
    // round 1 has 5, and so on.
    const int r = roundCount;
    resetObj();
    if (r > 0) {
        // The item time runs 0.45, 0.4185, about 0.389 and so on. In the tenth round it would be
        // about 0.234, so the floor of 0.25 takes over. The old sequence is dropped as well: each
        // round is a fresh draw, not the last one made longer.
        showInterval_ = float(double(showInterval_) * kShrink);
        if (showInterval_ < minShowInterval_) showInterval_ = minShowInterval_;
        sequence_.clear();
    }
    const int length = baseLength_ + r * lengthStep_;
    drawSequence(length);
    answerIndex_ = 0;
    answerLimit_ = goodFactor_ * float(length) + 30;  // thirty seconds, a generous bound
    ++roundCount;
    watchSprite_->setVisible(true);
    // The start of the show hangs on the watch mark's own action, so resetObj cancels it by
    // stopping that mark.
    watchSprite_->runAction(
        eng::sequence(eng::delay(kFirstItemDelay), eng::call([this] { showQuizAction(0); })));
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* person = persons_[std::size_t(lane)].sprite;
        person->runAction(
            eng::sequence(eng::delay(glancePause()), eng::call([this, lane] { startGlances(lane); })));
    }
}

// Every lane equally likely, except that a lane just drawn three times running sits the next one out.
void Stage24::drawSequence(int length) {
    // At most one lane has a count above zero, the one drawn last. After 1, 1, 1 its count is 3
    // and lane 1 leaves the candidates, so the next draw is 0 or 2. That draw has a run of 1,
    // which wipes the old count, and lane 1 is a candidate again. maxRun_ must be at least 2, as a
    // lane that reaches the limit skips the wipe.
    std::array<int, 3> runs{0, 0, 0};
    std::vector<int> candidates{0, 1, 2};
    auto& random = eng::Random::shared();
    for (int i = 0; i < length; ++i) {
        const int p = candidates[std::size_t(random.next() % candidates.size())];
        sequence_.push_back(p);
        const int run = runs[std::size_t(p)] + 1;
        candidates = {0, 1, 2};
        if (run == maxRun_)
            std::erase(candidates, p);
        else if (run == 1)
            runs = {0, 0, 0};
        runs[std::size_t(p)] = run;
    }
}

// Each glance ends by coming back here, so a person goes on glancing until the actions on its
// sprite are stopped, as openAnswer and resetObj do.
void Stage24::startGlances(int lane) {
    if (lane == 0) randPersonL();
    if (lane == 1) randPersonC();
    if (lane == 2) randPersonR();
}

void Stage24::randPersonL() {
    glance(0, "24_Rbt_right.png");
}

void Stage24::randPersonC() {
    glance(1, eng::Random::shared().next() % 2 ? "24_Ybt_left.png" : "24_Ybt_right.png");
}

void Stage24::randPersonR() {
    glance(2, "24_Bbt_left.png");
}

// A glance aside, back to standing, and the next glance after a while; all on the person itself.
void Stage24::glance(int lane, const std::string& pose) {
    Person& person = persons_[std::size_t(lane)];
    showPose(lane, pose);
    person.sprite->runAction(
        eng::sequence(eng::delay(kGlanceSeconds),
                      eng::call([this, lane] { showPose(lane, persons_[std::size_t(lane)].poses.front()); }),
                      eng::delay(glancePause()), eng::call([this, lane] { startGlances(lane); })));
}

void Stage24::showPose(int lane, const std::string& pose) {
    jiffy::swapPicture(persons_[std::size_t(lane)].sprite, pose);
}

void Stage24::showQuizAction(int item) {
    const int length = int(sequence_.size());
    // The call after the last item's gap arrives with item equal to the length, and that opens the
    // answer. With 4 items, calls 0 to 3 show a lane and call 4 ends the show.
    if (item >= length) {
        openAnswer();
        return;
    }
    const int lane = sequence_[std::size_t(item)];
    persons_[std::size_t(lane)].order->setString(fmt::format("{}", item + 1));
    const float x = showInterval_;
    runAction(eng::sequence(eng::call([this, lane] { showFart(lane); }), eng::delay(x * kLitPart),
                            eng::call([this, lane] { hideFart(lane); }), eng::delay(x * kGapPart),
                            eng::call([this, item] { showQuizAction(item + 1); })));
}

void Stage24::openAnswer() {
    for (int lane = 0; lane < 3; ++lane) {
        // The glances end here, so the persons stand still while the player answers.
        persons_[std::size_t(lane)].sprite->stopAllActions();
        showPose(lane, persons_[std::size_t(lane)].poses.front());
    }
    watchSprite_->setVisible(false);
    yourTurnSprite_->setVisible(true);
    // Opening the answer does not start the clock, so the time the player thinks before the first
    // tap is free.
    isAnswerTimerStarted_ = false;
    isAnswering_ = true;
    yourTurnSprite_->runAction(eng::sequence(eng::delay(kMarkSeconds), eng::call([this] { hideMark(); })));
}

void Stage24::hideMark() {
    yourTurnSprite_->setVisible(false);
}

void Stage24::showFart(int lane) {
    Person& person = persons_[std::size_t(lane)];
    person.lit->setVisible(true);
    // Without this the glance's own callbacks could replace the farting pose while the lane is
    // lit. hideFart has to follow, or the glances would stay held.
    person.sprite->pauseSchedulerAndActions();  // the glance waits
    showPose(lane, person.poses.back());
    // The cloud stays for 0.7 of the gap time and fades over the other 0.3. At 0.45 seconds an
    // item it is gone after about 0.13, before the lane goes dark. The fade leaves the opacity at
    // 0, so it is set back to 255 each time.
    const float y = showInterval_ * kGapPart;
    person.cloud->setOpacity(255);
    person.cloud->setVisible(true);
    person.cloud->runAction(eng::sequence(eng::delay(0.7f * y), eng::fadeTo(0.3f * y, 0)));
    person.order->setVisible(true);
    SoundManager::playEffect(kFartSounds[std::size_t(lane)]);
}

void Stage24::hideFart(int lane) {
    Person& person = persons_[std::size_t(lane)];
    person.lit->setVisible(false);
    // The person goes back to standing even if a glance was cut short, and the held glance then
    // runs on from where it stopped.
    showPose(lane, person.poses.front());
    person.sprite->resumeSchedulerAndActions();
    person.cloud->setVisible(false);
    person.order->setVisible(false);
}

// --- a round: the answer

void Stage24::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !isAnswering_) return;
    if (!isAnswerTimerStarted_) {
        isAnswerTimerStarted_ = true;
        startSelfTimer();  // the answer time runs from the first tap
    }
    if (yourTurnSprite_->isVisible()) {
        yourTurnSprite_->stopAllActions();
        yourTurnSprite_->setVisible(false);
    }
    const float W = D::W();
    // Exact thirds here, while the base's once-a-lane filter cuts at 0.33 and 0.67.
    const int lane = jiffy::laneBetween(location.x, W / 3, 2 * W / 3, jiffy::OnBorder::Right);
    Person& person = persons_[std::size_t(lane)];
    // If the same lane was tapped a moment ago, its pending hideFart would cut the new fart short.
    // So the old sequence is stopped and its picture cleared before the new one starts.
    person.cloud->stopAllActions();
    hideFart(lane);
    flashLane(lane);
    person.order->setString(fmt::format("{}", answerIndex_ + 1));
    // Run on the cloud, so that pause, which holds the clouds, holds a tapped fart too, and
    // resetObj can cancel it.
    person.cloud->runAction(eng::sequence(eng::call([this, lane] { showFart(lane); }),
                                          eng::delay(kTapFartSeconds),
                                          eng::call([this, lane] { hideFart(lane); })));
    // The index stays inside the sequence because the last right tap closes the answer through
    // stopSelfTimer, and later taps are turned away at the top. The fart has already been started,
    // so a wrong tap shows it as well.
    if (lane != sequence_[std::size_t(answerIndex_)]) {
        stopSelfTimer();
        showAnswerWrong();
        return;
    }
    if (++answerIndex_ == int(sequence_.size())) {
        stopSelfTimer();
        showAnswerRight();
    }
}

void Stage24::flashLane(int lane) {
    const eng::Sprite* lit = persons_[std::size_t(lane)].lit;
    auto* flash = eng::LayerColor::create({255, 255, 255, 127});
    const float width = lit->contentSize().width * lit->scaleX();
    // The flash covers the lane at the lit picture's scaled width and the full screen height. Its
    // position is its lower left corner, hence the half width taken off.
    flash->setContentSize({width, D::H()});
    flash->setPosition(lit->x() - width / 2, 0);
    // Kept in the transient list, so a reset in the middle of the fade removes it; otherwise it
    // removes itself when the fade ends.
    addTarget(flash, 2);
    flash->runAction(eng::sequence(eng::fadeOut(kFlashSeconds),
                                   eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));
}

void Stage24::startSelfTimer() {
    // The clock is cleared and set to count up before it starts, with the limit of the current
    // round, which is 31.6 seconds for 4 items.
    resetTimerModeTimer();
    setIsTimerCountDown(false);
    setTimerLimit(answerLimit_);
    startTimeModeTimer();
}

void Stage24::stopSelfTimer() {
    stopTimerModeTimer();
    isAnswering_ = false;
}

void Stage24::timerTimeOut() {
    // Taps are shut out before the verdict is shown, so a late one cannot add to a lost answer.
    stopSelfTimer();
    roundScore = answerLimit_;
    showAnswerMiss();
}

void Stage24::showAnswerRight() {
    const float t = roundScore;
    const float length = float(sequence_.size());
    // The limits grow with the sequence. For 4 items, up to 0.8 seconds gives grade 0 and 6
    // points, up to 1.6 gives grade 1 and 4 points, and anything slower gives 1 point. The grade
    // also picks the verdict picture, so the two tables must keep the same order.
    const int grade = t <= fastFactor_ * length ? 0 : t <= goodFactor_ * length ? 1 : 2;
    const int earned = kPointsFor[std::size_t(grade)];
    eng::Sprite* picture = jiffy::makeSprite(kVerdicts[std::size_t(grade)]);
    addTarget(picture, 3);
    auto* label = eng::LabelBMFont::create(fmt::format("+{}", earned), "Magnum_485px.fnt");
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(picture->contentSize().width, picture->contentSize().height / 2);
    picture->addChild(label, 3);
    // Picture and label are centred as a pair. With widths of 300 and 100 the picture's centre
    // moves 50 to the left, so the pair reaches 200 to each side of the middle.
    picture->setPosition(0.5f * D::W() - label->contentSize().width / 2, kVerdictHeight * D::H());
    points_ += earned;
    displayPassRound();
}

void Stage24::showAnswerWrong() {
    // The round earns nothing, but points_ keeps what earlier rounds brought and becomes the
    // total.
    displayRoundResult(ROUND_RESULT_BAD);
    displayPassGame();
}

void Stage24::showAnswerMiss() {
    eng::Sprite* picture = jiffy::makeSprite("09_fraction05.png");
    picture->setPosition(0.5f * D::W(), kVerdictHeight * D::H());
    addTarget(picture, 3);
    displayPassGame();
}

// --- between rounds and at the end

void Stage24::displayPassRound() {
    // Outside a running play nothing happens, so no second round start can be scheduled by a late
    // call.
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    scheduleOnce(&Stage24::passRoundLater, kPassDelay);
}

void Stage24::passRoundLater(float) {
    startToPlay();
}

void Stage24::displayPassGame() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    // roundScore still holds the answer time in seconds, which is no part of the result, so it is
    // cleared and the points alone make the total.
    roundScore = 0;
    totalScore = float(points_);
    SoundManager::resumeBackgroundMusic();
    scheduleOnce(&Stage24::goPassLater, kPassDelay);
}

void Stage24::goPassLater(float) {
    goPass();
}

// --- helpers

void Stage24::addTarget(eng::Node* node, int z) {
    // Nodes that live only for a moment, such as flashes and verdict pictures, go through here, so
    // that resetObj can remove them and pause can hold them.
    addChild(node, z);
    transientNodes_.emplace_back(node);
}

void Stage24::removeTarget(eng::Node* node) {
    // The list holds references, so the entry is found by comparing the node's address.
    std::erase_if(transientNodes_,
                  [node](const eng::Ref<eng::Node>& target) { return target.get() == node; });
    node->removeFromParent();
}

// --- pause: the music plays while the pause overlay is up

void Stage24::pause() {
    SoundManager::resumeBackgroundMusic();
    StageLayer::pause();
    // These nodes run actions of their own: the wait before the first item, the your-turn mark's
    // time, the flashes and the tapped farts.
    holdForPause(watchSprite_);
    holdForPause(yourTurnSprite_);
    for (const auto& node : transientNodes_) holdForPause(node);
    for (Person& person : persons_) holdForPause(person.cloud);
}

void Stage24::resume() {
    // Only a play still running is silent again: after its end the music stays on for the screens
    // that follow.
    if (isPlayRunning()) SoundManager::pauseBackgroundMusic();
    StageLayer::resume();
}

bool Stage24::isPlayRunning() const {
    return gameStatus == GAME_STATUS_COUNT_IN || gameStatus == GAME_STATUS_READY ||
           gameStatus == GAME_STATUS_PLAYING;
}

void Stage24::startTutorial() {
    StageLayer::startTutorial();
}

void Stage24::stopTutorial() {
    StageLayer::stopTutorial();
}
