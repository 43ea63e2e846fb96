/*
 * Three bombs, one to a lane, count down together, and the player taps each to stop it with as
 * little time left as possible. resetStage works out the times for the whole play, goNextRound
 * deals one round's times to the bombs at random, and each bomb then counts on its own timer. A
 * bomb is settled by a tap in stageClick or by its explosion in punishCallBack. Both add to
 * remainSum_ and handledCount_, and the third settled bomb closes the round through
 * displayPassRound. The score is the mean time over the bombs, so lower is better.
 */
#include "stages/14-bombs/Stage14.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(14, &Stage14::create);

constexpr float kWideLanes = 1.1179039f;
constexpr float kBombHeight = 0.55f;    // of H: where the bombs hang while they count
constexpr float kDropSeconds = 0.2f;    // one move in or out
constexpr float kSettleSeconds = 0.2f;  // from arriving to counting
constexpr float kTickInterval = 0.8f;   // seconds between warning ticks
constexpr float kRedBelow = 0.8f;       // seconds left: the display turns red
// Longer than the 0.48 s that bomoDead needs to run its pictures and fade the bomb, so an
// explosion that closes a round is over before goNextRound restores the bomb.
constexpr float kRoundGap = 1.5f;
constexpr float kPassDelay = 1.0f;
constexpr float kFailDelay = 1.0f;     // from the explosion to the instant fail
constexpr float kGradeHeight = 0.38f;  // of H
constexpr float kBannerHeight = 0.6f;  // of H
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE14_BOMB_EXPLODE";
// The order matters: setBombTexture takes an index into this list, 0 for the whole bomb and 1 to 3
// for the steps of the explosion.
constexpr const char* kTextures[] = {"14_bomb.png", "14_explosion01.png", "14_explosion02.png",
                                     "14_explosion03.png"};
constexpr const eng::Color3B kGreen{0, 255, 0};
constexpr const eng::Color3B kRed{255, 0, 0};

// Whole seconds and whole hundredths, both cut toward zero: 2.999 reads 2 and 99.
std::pair<int, int> secondsAndHundredths(float t) {
    const int whole = int(t);
    return {whole, int((t - float(whole)) * 100)};
}

// True when an explosion ends the play; otherwise it only costs the penalty time and the round
// goes on.
bool endsAtOnce() {
    return DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1 && !RunWithOutInstantFail;
}

}  // namespace

// --- the bomb

Stage14Bomb::~Stage14Bomb() = default;

void Stage14Bomb::onEnter() {
    eng::Sprite::onEnter();
    for (std::size_t i = 0; i < textures_.size(); ++i)
        textures_[i] = eng::TextureCache::shared().addImage(Utility::addSuffix(kTextures[i]));
    running_ = false;
    timeValue_ = 0;
    if (timeLabel_) return;  // entering again keeps the display it has
    timeLabel_ = eng::LabelBMFont::create("0:00", "Digitalk_181px.fnt");
    timeLabel_->setPosition(0.5f * contentSize().width, 0.48f * contentSize().height);
    timeLabel_->setScale(0.6f);
    timeLabel_->setColor(kGreen);
    addChild(timeLabel_);
}

void Stage14Bomb::initTimeValue(float seconds) {
    timeValue_ = seconds;
    setTimeLBValue(seconds);
}

// The colour is chosen again on each call, so a display that ended red turns green when a longer
// time is set. Exactly kRedBelow is still green.
void Stage14Bomb::setTimeLBValue(float seconds) {
    if (!timeLabel_) return;
    timeLabel_->setColor(seconds < kRedBelow ? kRed : kGreen);
    const auto [whole, hundredths] = secondsAndHundredths(seconds);
    timeLabel_->setString(fmt::format("{}:{:02d}", whole, hundredths));
}

// Until this runs, running_ is false and stageClick ignores the lane, so a bomb that is still
// dropping in cannot be stopped.
void Stage14Bomb::startSelfTimer() {
    running_ = true;
    schedule(&Stage14Bomb::selfTimer, 0);
}

void Stage14Bomb::stopSelfTimer() {
    running_ = false;
    unschedule(&Stage14Bomb::selfTimer);
}

// Runs each frame while the bomb counts. A value of exactly 0 still counts as running and can be
// tapped; the first value below 0 ends it. Stopping the timer first closes the bomb to taps and
// keeps the explosion from being started again on the next frame.
void Stage14Bomb::selfTimer(float dt) {
    timeValue_ -= dt;
    if (timeValue_ >= 0) {
        setTimeLBValue(timeValue_);
        return;
    }
    stopSelfTimer();
    setTimeLBValue(0);
    // Three beeping blinks, the bang, then the explosion itself.
    auto* blinkOnce = eng::spawn(eng::blink(0.1f, 1), eng::call([this] { playDiDiSound(); }));
    // The chain runs on the label, so stopping the bomb's own actions does not stop it; resetStage
    // therefore clears both nodes. The three blinks take 0.3 s before bomoDead reports the
    // explosion.
    timeLabel_->runAction(eng::sequence(eng::repeat(blinkOnce, 3), eng::call([this] { playBombSound(); }),
                                        eng::call([this] { bomoDead(); })));
}

// Undoes what an explosion leaves behind: opacity 0, the last explosion picture and a hidden
// display. The label is also shown again because a blink cut short may have left it invisible. The
// time is not touched; initTimeValue sets it.
void Stage14Bomb::restoreBomb() {
    running_ = false;
    setVisible(true);
    setOpacity(255);
    setScale(1.0f);
    if (timeLabel_) timeLabel_->setVisible(true);
    setBombTexture(0);
}

void Stage14Bomb::setBombTexture(int index) {
    eng::Texture* texture = textures_[std::size_t(std::clamp(index, 0, 3))].get();
    // A picture that did not load leaves the current one in place.
    if (!texture) return;
    setTexture(texture);
    // The rectangle is set along with the texture so that a picture of another size is shown
    // whole.
    setTextureRect({{0, 0}, texture->contentSize()});
}

// The stage is told first, so the penalty is counted and shown as the explosion begins. This
// relies on the bomb being a direct child of the stage; under another parent only the pictures
// would play.
void Stage14Bomb::bomoDead() {
    if (auto* stage = dynamic_cast<Stage14*>(parent())) stage->punishCallBack(this);
    timeLabel_->setVisible(false);
    runAction(eng::sequence(eng::delay(0.08f), eng::call([this] { setBombTexture(1); }), eng::delay(0.08f),
                            eng::call([this] { setBombTexture(2); }), eng::delay(0.08f),
                            eng::call([this] { setBombTexture(3); }), eng::delay(0.24f), eng::fadeTo(0, 0)));
}

void Stage14Bomb::playDiDiSound() {
    SoundManager::playEffect("14_beforeExplod.mp3");
}

void Stage14Bomb::playBombSound() {
    SoundManager::playEffect("14_bombExplod.mp3");
}

// --- the stage

Stage14::Stage14()
    : sounds_({"14_clickTheBomb.mp3", "20_deal.mp3", "WeaponBlink.mp3", "14_beforeExplod.mp3",
               "14_bombExplod.mp3"}) {
    addStageThresholds(14);
}

void Stage14::initStage() {
    const float W = D::W(), H = D::H();
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    // The last button's height stands for all of them: the signs, the lane columns and the lower
    // line are placed by it.
    buttonSize_ = lastButton->contentSize();
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* sign = jiffy::makeSprite("14_stopsign.png");
        sign->setPosition(button->contentSize().width / 2, buttonSize_.height / 2);
        button->addChild(sign);
    }
    for (int lane = 0; lane < 3; ++lane)
        addChild(jiffy::makeLaneColumn(jiffy::lanePicture(lane, false),
                                       {jiffy::laneCentreX(lane), buttonSize_.height}, kWideLanes),
                 0);
    eng::Sprite* top = jiffy::makeSprite("14_line.png");
    top->setAnchorPoint({0.5f, 1});
    top->setPosition(W / 2, H);
    addChild(top, 3);
    eng::Sprite* bottom = jiffy::makeSprite("14_line.png");
    bottom->setAnchorPoint({0.5f, 0});
    bottom->setPosition(W / 2, buttonSize_.height);
    addChild(bottom, 3);

    for (auto& bomb : bombs_) {
        bomb = Utility::createSprite<Stage14Bomb>("14_bomb.png");
        // The other methods use the bombs without a null check, so each entry must hold one even
        // when its picture cannot be loaded.
        if (!bomb) bomb = eng::makeAutoreleased<Stage14Bomb>();  // the picture is missing: reported
        addChild(bomb, 2);
    }
    targets_.clear();
    startTutorial();
}

// --- an attempt

void Stage14::resetStage() {
    StageLayer::resetStage();
    const float H = D::H();
    for (int i = 0; i < 3; ++i) {
        Stage14Bomb* bomb = bombs_[std::size_t(i)];
        // Everything pending is stopped before the bomb is restored. A leftover explosion step
        // would otherwise change the picture or fade the bomb in the new attempt, and a leftover
        // blink chain on the label would still end in a penalty.
        bomb->stopAllActions();
        bomb->unscheduleAllTimers();
        if (eng::Node* label = bomb->timeLabel()) {
            label->stopAllActions();
            label->unscheduleAllTimers();
        }
        bomb->initTimeValue(0);
        bomb->restoreBomb();
        bomb->setPosition(jiffy::laneCentreX(i), H + bomb->contentSize().height / 2);
    }
    for (const auto& target : targets_) {
        target->stopAllActions();
        target->unscheduleAllTimers();
        target->removeFromParent();
    }
    targets_.clear();

    roundsInPlay_ = 4;
    baseStart_ = 5.0f;
    baseEnd_ = 1.0f;
    gapStart_ = 2.0f;
    gapEnd_ = 0.5f;
    remainSum_ = 0;
    penaltyTime_ = 1.0f;
    gradeScale_ = 0.3f;
    // Reads the round count and the ranges set just above, so it must come after them, and before
    // startToPlay, since the rounds take their times from these lists.
    fillBombTimes();
    startToPlay();
}

// Each round starts later by a random part of up to a second; its three times follow in steps
// that shrink evenly from 2.0 s to 0.5 s over the play, the very first bomb taking no step.
void Stage14::fillBombTimes() {
    auto& random = eng::Random::shared();
    const int rounds = roundsInPlay_;
    for (int k = 0; k < rounds; ++k) {
        // The base falls evenly from 5 s to 1 s: 5.0, 3.67, 2.33 and 1.0 for the four rounds, plus
        // 0 to 1 s drawn once a round. The division needs at least two rounds.
        float value = float(random.next() % 1001) / 1000 + baseStart_ +
                      ((baseEnd_ - baseStart_) * float(k)) / float(rounds - 1);
        std::vector<float>& times = bombTimes_[std::size_t(k)];
        times.clear();
        for (int l = 0; l < 3; ++l) {
            // The steps add up within a round. With a random part of 0, the first round gives 5.0,
            // 6.86 and 8.59, and the last gives 1.77, 2.41 and 2.91.
            const float step = (k == 0 && l == 0) ? 0
                                                  : gapStart_ + ((gapEnd_ - gapStart_) * float(3 * k + l)) /
                                                                    float(3 * rounds - 1);
            value += step;
            times.push_back(value);
        }
    }
}

// --- a round

void Stage14::goNextRound() {
    handledCount_ = 0;
    for (const auto& target : targets_) target->removeFromParent();
    targets_.clear();
    SoundManager::playEffect("20_deal.mp3");
    // Taken off before it is scheduled again, so the ticking starts afresh with the round.
    unschedule(&Stage14::playSound);
    schedule(&Stage14::playSound, kTickInterval);

    const float H = D::H();
    std::vector<float>& times = bombTimes_[std::size_t(std::clamp(roundCount, 0, 3))];
    auto& random = eng::Random::shared();
    for (int i = 0; i < 3; ++i) {
        Stage14Bomb* bomb = bombs_[std::size_t(i)];
        if (times.empty()) break;
        // Drawing without putting back: each time goes to one lane, and which lane gets the
        // shortest changes from round to round. The erase below uses up the list, so only
        // fillBombTimes can make a round playable again.
        const std::size_t drawn = std::size_t(random.below(int(times.size())));
        bomb->restoreBomb();
        bomb->initTimeValue(times[drawn]);
        const float x = jiffy::laneCentreX(i);
        const float half = bomb->contentSize().height / 2;
        auto* reset = eng::call([this, bomb] { resetBombPos(bomb); });
        auto* dropIn = eng::moveTo(kDropSeconds, {x, kBombHeight * H});
        auto* start = eng::call([this, bomb] { startBomb(bomb); });
        // In the first round the bombs already wait above the top edge. Later they first drop out
        // at the bottom, already restored and showing their new time, then jump to the top and
        // come in. Counting thus starts after 0.4 s in the first round and after 0.6 s in the
        // others, at the same moment in all three lanes.
        if (roundCount == 0)
            bomb->runAction(eng::sequence(reset, dropIn, eng::delay(kSettleSeconds), start));
        else
            bomb->runAction(eng::sequence(eng::moveTo(kDropSeconds, {x, -half}), reset, dropIn,
                                          eng::delay(kSettleSeconds), start));
        times.erase(times.begin() + std::ptrdiff_t(drawn));
    }
}

void Stage14::resetBombPos(Stage14Bomb* bomb) {
    bomb->setPosition(bomb->x(), D::H() + bomb->contentSize().height / 2);
}

void Stage14::startBomb(Stage14Bomb* bomb) {
    bomb->startSelfTimer();
}

void Stage14::playSound(float) {
    SoundManager::playEffect("WeaponBlink.mp3");
}

// --- a stop

void Stage14::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    const float W = D::W(), H = D::H();
    // Exact thirds here, while the base's once-a-lane filter cuts at 0.33 and 0.67.
    const int column = jiffy::laneBetween(location.x, W / 3, W * 2 / 3, jiffy::OnBorder::Right);
    Stage14Bomb* bomb = bombs_[std::size_t(column)];
    // A bomb that has been stopped or has run out is not running, so a second tap in its lane
    // cannot count it twice.
    if (!bomb->isRunning()) return;
    SoundManager::playEffect("14_clickTheBomb.mp3");
    bomb->stopSelfTimer();
    const float t = bomb->timeValue();
    // The full value is added, while the label shows it cut to hundredths. It has no upper limit:
    // a stop at 3.0 adds 3.0, where an explosion adds 1.0.
    remainSum_ += t;

    eng::Sprite* lit = addLanePicture(jiffy::lanePicture(column, true), column);
    auto* flash = eng::LayerColor::create({255, 255, 255, 127});
    // The lane column may be scaled, so its drawn width is used, and the flash is placed by its
    // left edge rather than its centre.
    const float width = lit->contentSize().width * lit->scaleX();
    flash->setContentSize({width, H});
    flash->setPosition(lit->x() - width / 2, 0);
    addTarget(flash, 2);
    flash->runAction(
        eng::sequence(eng::fadeOut(0.15f), eng::callWithNode([this](eng::Node* n) { removeTarget(n); })));

    // maxThreshold is the smaller, better bound. If it were 0.2 and minThreshold 0.7, s would be
    // 0.1 and the grades would change at 0.2, 0.4 and 0.6; a time exactly on a cut gets the lower
    // grade.
    const float s = (minThreshold() - maxThreshold()) / 5;
    const float best = maxThreshold();
    const char* grade = t < best           ? "00_perfect.png"
                        : t < best + 2 * s ? "00_great.png"
                        : t < best + 4 * s ? "00_good.png"
                                           : "00_okay.png";
    eng::Sprite* picture = jiffy::makeSprite(grade);
    picture->setPosition(jiffy::laneCentreX(column), kGradeHeight * H);
    picture->setScale(gradeScale_);
    addTarget(picture, 1);
    const auto [whole, hundredths] = secondsAndHundredths(t);
    auto* label = eng::LabelBMFont::create(fmt::format("{}.{:02d}", whole, hundredths), "Magnum_220px.fnt");
    showUnder(picture, label);

    // Comes last because displayPassRound works out the score from remainSum_, which must already
    // hold this bomb.
    if (++handledCount_ == 3) {
        unschedule(&Stage14::playSound);
        displayPassRound();
    }
}

// --- an explosion

void Stage14::punishCallBack(Stage14Bomb* bomb) {
    const float H = D::H();
    const int column = columnOf(bomb);
    addLanePicture("14_fail_bg.png", column);
    eng::Sprite* banner = jiffy::makeSprite("14_fail.png");
    banner->setPosition(jiffy::laneCentreX(column), kBannerHeight * H);
    addTarget(banner, 0);
    eng::Sprite* penalty = jiffy::makeSprite("14_penalty.png");
    penalty->setPosition(jiffy::laneCentreX(column), kGradeHeight * H);
    addTarget(penalty, 1);
    auto* label = eng::LabelBMFont::create(fmt::format("{:.1f}", penaltyTime_), "Magnum_220px.fnt");
    showUnder(penalty, label);

    // The penalty enters the mean like a stop with that much time left: 0.20, 0.45 and one
    // explosion give (0.20 + 0.45 + 1.00) / 3 = 0.55.
    remainSum_ += penaltyTime_;
    ++handledCount_;
    // Checked before the count, so in this case even a third bomb leads to the fail and not to a
    // passed round.
    if (endsAtOnce()) {
        unschedule(&Stage14::playSound);
        stageModeBombDead();
    } else if (handledCount_ == 3) {
        unschedule(&Stage14::playSound);
        displayPassRound();
    }
}

void Stage14::stageModeBombDead() {
    // With the timers stopped, taps find no running bomb during the delay before the fail.
    for (Stage14Bomb* bomb : bombs_) bomb->stopSelfTimer();
    scheduleOnce(&Stage14::stageModeFail, kFailDelay);
}

void Stage14::stageModeFail(float) {
    instantFail(kFailReason);
}

// --- between rounds and at the end

void Stage14::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Taps are ignored from here on, as stageClick asks for the playing status.
    gameStatus = GAME_STATUS_READY;
    // Raised before the mean is taken, so the divisor is 3 after the first round and 12 after the
    // fourth, and never 0.
    ++roundCount;
    totalScore = remainSum_ / float(3 * roundCount);  // the mean over every bomb so far
    roundScore = 0;
    if (roundCount == roundsInPlay_) {
        gameStatus = GAME_STATUS_PLAYING;
        // The status is back to playing at this point, so touch is switched off to keep taps out.
        setTouchEnabled(false);
        displayPassGame();
    } else {
        scheduleOnce(&Stage14::startNextRound, kRoundGap);
    }
}

void Stage14::startNextRound(float) {
    startToPlay();
}

void Stage14::displayPassGame() {
    passPlayAfter(kPassDelay);
}

// --- helpers

eng::Sprite* Stage14::addLanePicture(const std::string& picture, int lane) {
    eng::Sprite* sprite =
        jiffy::makeLaneColumn(picture, {jiffy::laneCentreX(lane), buttonSize_.height}, kWideLanes);
    addTarget(sprite, 0);
    return sprite;
}

// A time or a penalty just under its picture.
void Stage14::showUnder(eng::Node* picture, eng::Node* label) {
    // Takes the picture to be anchored at its centre, and counts its scale, so position and scale
    // must be set before the call. A picture at y 380, 200 high and scaled to 0.3, ends at 350; a
    // label 60 high is then centred at 320.
    const float bottom = picture->y() - 0.5f * picture->contentSize().height * picture->scaleY();
    label->setPosition(picture->x(), bottom - label->contentSize().height / 2);
    addTarget(label, 1);
}

// Anything shown for one round only goes through here: targets_ is what goNextRound and resetStage
// clear away and what pause holds.
void Stage14::addTarget(eng::Node* node, int z) {
    addChild(node, z);
    targets_.emplace_back(node);
}

// For a node that goes before the round ends, such as the flash; it leaves the list too, so the
// list does not keep it.
void Stage14::removeTarget(eng::Node* node) {
    std::erase_if(targets_, [node](const eng::Ref<eng::Node>& target) { return target.get() == node; });
    node->removeFromParent();
}

// Gives lane 0 for a bomb that is not in the list.
int Stage14::columnOf(const Stage14Bomb* bomb) const {
    const auto found = std::find(bombs_.begin(), bombs_.end(), bomb);
    return found == bombs_.end() ? 0 : int(found - bombs_.begin());
}

// --- pause and the rest of the contract

void Stage14::pause() {
    StageLayer::pause();
    // The countdown runs on the bomb and the blinking on its label, so each is held by itself,
    // along with the marks in targets_. resume adds nothing of its own and leaves their release to
    // the base.
    for (Stage14Bomb* bomb : bombs_) {
        holdForPause(bomb);
        holdForPause(bomb->timeLabel());
    }
    for (const auto& target : targets_) holdForPause(target);
}

void Stage14::resume() {
    StageLayer::resume();
}

void Stage14::startTutorial() {
    StageLayer::startTutorial();
}

void Stage14::stopTutorial() {
    StageLayer::stopTutorial();
}
