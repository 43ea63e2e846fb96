/*
 * Sends ten vehicles up the lanes one after another and counts the taps on the lane of the one
 * that is moving; turtles among them must be left alone. resetStage deals the turtle rounds, lanes
 * and delays, goNextRound places a hidden vehicle, and startRun shows it and moves it. The
 * vehicle's own action sequence closes the taps and calls displayPassRound, which advances
 * roundCount and schedules the next vehicle or ends the play. A tap needs both canShoot_ and
 * isVehicleRunning_, and photoCount_ is the final score.
 */
#include "stages/30-camera/Stage30.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(30, &Stage30::create);

constexpr int kDemoRapidTaps = 3;
constexpr int kTurtles = 4;
constexpr float kFirstRunTime = 1.0f, kLastRunTime = 1.0f;    // s: every vehicle takes 1 s
constexpr float kShortestDelay = 0.8f, kLongestDelay = 2.5f;  // s before a vehicle moves
constexpr float kTurtleFrame = 0.08f;                         // s a frame
constexpr float kFlashStep = 0.15f;                           // s in, and again out
constexpr float kNextVehicleDelay = 0.05f;                    // s
constexpr float kPassDelay = 1.0f;                            // s
constexpr float kFailDelay = 0.5f;                            // s
constexpr float kJudgeDelay = 0.2f, kJudgePoll = 0.05f;       // s
constexpr std::uint8_t kFlashStart = 25;
constexpr eng::Color4B kPhotoFlash{255, 255, 255, 150};
constexpr eng::Color4B kTurtleFlash{255, 0, 0, 255};
constexpr std::array<const char*, 4> kPassingSounds = {"30_carPassing1-1.mp3", "30_carPassing1-2.mp3",
                                                       "30_carPassing1-3.mp3", "30_carPassing1-4.mp3"};
constexpr const char* kFailReason = "INSTANT_FAIL_STAGE30_TOUCH_WRONG";

// Entry `index` of a list of decimal texts, as Utility draws them; 0 when absent.
int drawInt(const eng::Array* list, std::size_t index) {
    const auto* entry = dynamic_cast<const eng::String*>(list->at(index));
    // from_chars leaves its target untouched when the text is no number, so such an entry also
    // reads as 0.
    int value = 0;
    if (entry) std::from_chars(entry->text().data(), entry->text().data() + entry->text().size(), value);
    return value;
}

// The round table keeps its times as six-decimal texts, so they are that exact: 1.9333334 s is
// kept as 1.933333 s.
float asSixDecimals(float seconds) {
    const std::string text = fmt::format("{:f}", seconds);
    // Starting from the input means that a failed parse would return the time unrounded instead of
    // an unset value.
    float kept = seconds;
    std::from_chars(text.data(), text.data() + text.size(), kept);
    return kept;
}

}  // namespace

Stage30::Stage30()
    : flashLayers_(eng::Array::create()),
      vehicles_(eng::Array::create()),
      sounds_({"02_takePhoto.mp3", "09_wrong.mp3", kPassingSounds[0], kPassingSounds[1], kPassingSounds[2],
               kPassingSounds[3]}) {
    addStageThresholds(30);
    controlDemoKind = kDemoRapidTaps;
}

// --- the scene

void Stage30::initStage() {
    auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    buttonSize_ = lastButton->contentSize();

    eng::Sprite* road = jiffy::makeSprite("stage30_road.png");
    road->setPosition(D::Center());
    addChild(road, -1);
    for (eng::Object* item : *colorButtons) {
        auto* button = static_cast<eng::Node*>(item);
        eng::Sprite* camera = jiffy::makeSprite("02_camera.png");
        camera->setPosition(button->position());
        // The camera joins the button's own parent at the same z order, so it is a sibling laid
        // over the button and not a child of it.
        button->parent()->addChild(camera, button->zOrder());
    }

    lineY_ = D::H();
    auto* label = eng::LabelTTF::create("0", "Arial-BoldMT", 60);
    // Anchored at its top edge, the count hangs down from lineY_, which is the top of the screen.
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(D::CX(), lineY_);
    label->setColor(eng::kBlack);
    label->setOpacity(89);
    addChild(label, 0);
    photoLabel_ = label;

    // The finish line, kept invisible: it lies on the top edge.
    eng::Sprite* line = jiffy::makeSprite("01_line.png");
    line->setAnchorPoint({0.5f, 0});
    line->setPosition(D::CX(), lineY_);
    const eng::Size lineSize = line->contentSize();
    // The size checks avoid dividing by zero for an empty picture. With lineY_ equal to the screen
    // height, the vertical scale comes out as 0.
    if (lineSize.width > 0) line->setScaleX(D::W() / lineSize.width);
    if (lineSize.height > 0) line->setScaleY((D::H() - lineY_) / lineSize.height);
    line->setOpacity(0);
    addChild(line, -1);

    startTutorial();
}

// --- an attempt

void Stage30::clearVehicleAndFlashes() {
    for (eng::Array* list : {flashLayers_.get(), vehicles_.get()}) {
        for (eng::Object* item : *list) {
            auto* node = static_cast<eng::Node*>(item);
            // Stopping the actions first keeps an abandoned vehicle's sequence from reaching its
            // last step and calling displayPassRound for a round that is over.
            node->stopAllActions();
            node->removeFromParent(true);
        }
        // The list is emptied after the loop, since removing entries during it would disturb the
        // iteration.
        list->clear();
    }
}

void Stage30::resetStage() {
    StageLayer::resetStage();
    passingSoundIndex_ = 0;
    clearVehicleAndFlashes();
    roundTable->clear();
    vehicleCount_ = 10;
    // Added to the count for a tapped turtle, so it must be negative to cost a photo.
    turtlePenalty_ = -1;

    // With ten vehicles the bounds are 1 and 8, which leaves out round 0 and round 9: the draw
    // asks for turtles neither first nor last.
    eng::Array* rounds = Utility::getRandomArrayBetweenTwoInteger(1, vehicleCount_ - 2);
    turtleRounds_.clear();
    for (std::size_t i = 0; i < kTurtles; ++i) turtleRounds_.push_back(drawInt(rounds, i));
    // isTurtleRound looks at the front entry alone, so the rounds must be in ascending order. With
    // 2, 5, 6, 8 the front stays 2 until that round has passed, then becomes 5.
    std::sort(turtleRounds_.begin(), turtleRounds_.end());

    eng::Array* order = Utility::getRandomArrayBetweenTwoInteger(0, vehicleCount_ - 1);
    lanes_.clear();
    // The remainder turns a number into a lane from 0 to 2. Of the numbers 0 to 9, four fall in
    // lane 0 (0, 3, 6, 9) and three in each of the others.
    for (std::size_t i = 0; i < order->size(); ++i) lanes_.push_back(drawInt(order, i) % 3);

    runTimes_.clear();
    for (int i = 0; i < vehicleCount_; ++i) {
        const float share = float(i) / float(vehicleCount_ - 1);
        // Both run times are 1 s at present, so the share has no effect and each entry is 1 s;
        // different ends would give an even ramp from the first vehicle to the last.
        runTimes_.push_back(asSixDecimals((kLastRunTime - kFirstRunTime) * share + kFirstRunTime));
    }
    startDelays_ = drawStartDelays(vehicleCount_);

    canShoot_ = false;
    isVehicleRunning_ = false;
    photoCount_ = 0;
    Utility::setLabelNodeString(photoLabel_, "0");
    startToPlay();
}

// From 0.8 s to 2.5 s in equal steps, dealt in random order one remaining value at a time.
std::vector<float> Stage30::drawStartDelays(int count) {
    std::vector<float> pool;
    for (int j = 0; j < count; ++j) {
        // count must be at least 2, because the share divides by count - 1. For ten vehicles entry
        // 3 is 0.8 + 1.7 * 3 / 9 = 1.366667 s, and entry 9 is the full 2.5 s.
        const float share = float(j) / float(count - 1);
        pool.push_back(asSixDecimals((kLongestDelay - kShortestDelay) * share + kShortestDelay));
    }
    std::vector<float> delays;
    while (!pool.empty()) {
        const std::size_t index = std::size_t(eng::Random::shared().next()) % pool.size();
        delays.push_back(pool[index]);
        pool.erase(pool.begin() + long(index));
    }
    return delays;
}

// --- a vehicle

bool Stage30::isTurtleRound() const {
    // The empty check matters once the last turtle has been erased, when there is no front entry
    // to read.
    return !turtleRounds_.empty() && turtleRounds_.front() == roundCount;
}

eng::Sprite* Stage30::makeVehicle(bool turtle) {
    // One draw decides the colour for cars and turtles alike, so the colour says nothing about
    // which of the two is coming.
    const bool yellow = eng::Random::shared().next() % 2 == 1;
    if (!turtle) return jiffy::makeSprite(yellow ? "stage30_yellwcar.png" : "stage30_car.png");
    const char* colour = yellow ? "yellow" : "green";
    eng::Sprite* vehicle = jiffy::makeSprite(fmt::format("stage30_{}turtle01.png", colour));
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    for (int frame = 1; frame <= 2; ++frame) {
        const std::string name = Utility::addSuffix(fmt::format("stage30_{}turtle{:02d}.png", colour, frame));
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(name))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    }
    // The walk needs both pictures. If either texture fails to load, the turtle keeps its first
    // picture and still moves up the lane.
    if (frames.size() == 2)
        vehicle->runAction(
            eng::repeatForever(eng::animate(eng::Animation::create(std::move(frames), kTurtleFrame))));
    return vehicle;
}

void Stage30::goNextRound() {
    // The old vehicle goes first because startRun takes entry 0 of vehicles_, which must be the
    // one added below.
    clearVehicleAndFlashes();
    // Clamping keeps the index inside the ten dealt lanes and delays even if roundCount lies
    // outside them.
    const std::size_t r = std::size_t(std::clamp(roundCount, 0, vehicleCount_ - 1));
    eng::Sprite* vehicle = makeVehicle(isTurtleRound());
    const float h = vehicle->boundingBox().size.height;
    // Its top edge level with the top of the button row, under the buttons.
    vehicle->setPosition(jiffy::laneCentreX(lanes_[r]), buttonSize_.height - h / 2);
    // Hidden until startRun, so the player cannot see the lane or the kind during the delay.
    vehicle->setVisible(false);
    addChild(vehicle, 1);
    vehicles_->add(vehicle);
    isVehicleRunning_ = false;
    // Opening this early does no harm to the count: touchIndexOfPath ignores taps until
    // isVehicleRunning_ is set as well.
    canShoot_ = true;
    scheduleOnce(&Stage30::startRun, startDelays_[r]);
}

void Stage30::startRun(float) {
    auto* vehicle = static_cast<eng::Sprite*>(vehicles_->at(0));
    if (!vehicle) return;
    const float t = runTimes_[std::size_t(std::clamp(roundCount, 0, vehicleCount_ - 1))];
    const float h = vehicle->boundingBox().size.height;
    // The positions are centres, so half the height is added at the line: the vehicle's lower edge
    // has to cross it before taps close. With a line at 1000, a button height of 300 and a vehicle
    // height of 200, the centre goes from 200 to 1100, which is 900 in 1 s.
    const double toLine = double(lineY_ + h / 2) - double(buttonSize_.height - h / 2);
    const double beyond = double(D::H() + h / 2) - double(lineY_ + h / 2);
    // The second stretch keeps the speed of the first. As lineY_ is the screen height, beyond is 0
    // and so is t2, and the round passes as soon as the line is crossed.
    const float t2 = float(beyond / (toLine / double(t)));
    playCarPassingSound();
    vehicle->setVisible(true);
    const float x = vehicle->x();
    vehicle->runAction(
        eng::sequence(eng::moveTo(t, {x, lineY_ + h / 2}), eng::call([this] { disableTouch(); }),
                      eng::moveTo(t2, {x, D::H() + h / 2}), eng::call([this] { displayPassRound(); })));
    isVehicleRunning_ = true;
}

void Stage30::playCarPassingSound() {
    SoundManager::playEffect(kPassingSounds[std::size_t(passingSoundIndex_)]);
    // The four sounds take turns, and resetStage starts them again from the first. The index goes
    // 0, 1, 2, 3 and back to 0.
    passingSoundIndex_ = (passingSoundIndex_ + 1) % int(kPassingSounds.size());
}

void Stage30::disableTouch() {
    canShoot_ = false;
}

// --- photos

void Stage30::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING || !canShoot_) return;
    const double x = location.x, w = D::W();
    // Only x matters, so a tap at any height counts for its lane. On a screen 900 wide the borders
    // are 300 and 600, and a tap exactly on one is assigned to the right.
    touchIndexOfPath(jiffy::laneBetween(x, w * 1 / 3, w * 2 / 3, jiffy::OnBorder::Right));
}

// Every tap on the moving vehicle's lane counts; the other lanes are nothing.
void Stage30::touchIndexOfPath(int lane) {
    const std::size_t r = std::size_t(std::clamp(roundCount, 0, vehicleCount_ - 1));
    // The lane is compared before the kind, so tapping beside a turtle costs nothing.
    if (!isVehicleRunning_ || lane != lanes_[r]) return;
    if (isTurtleRound())
        showAnswerWrong();
    else
        showAnswerRight();
}

void Stage30::flash(eng::Color4B colour) {
    // Any earlier flash is dropped first, so quick taps restart the flash instead of piling up
    // layers.
    for (eng::Object* item : *flashLayers_) static_cast<eng::Node*>(item)->removeFromParent(true);
    flashLayers_->clear();
    eng::LayerColor* layer = eng::LayerColor::create(colour);
    addChild(layer, 10);
    flashLayers_->add(layer);
    layer->setOpacity(kFlashStart);
    layer->runAction(eng::sequence(eng::fadeIn(kFlashStep), eng::fadeOut(kFlashStep)));
}

void Stage30::showAnswerRight() {
    SoundManager::playEffect("02_takePhoto.mp3");
    flash(kPhotoFlash);
    ++photoCount_;
    Utility::setLabelNodeString(photoLabel_, fmt::format("{}", photoCount_));
}

void Stage30::showAnswerWrong() {
    // When instantFail returns true, the sound, the flash and the lost photo are all skipped.
    if (instantFail(kFailReason)) return;
    SoundManager::playEffect("09_wrong.mp3");
    flash(kTurtleFlash);
    // The count stops at 0: from 5 photos a turtle leaves 4, from 0 it leaves 0.
    photoCount_ = std::max(0, photoCount_ + turtlePenalty_);
    Utility::setLabelNodeString(photoLabel_, fmt::format("{}", photoCount_));
}

// --- between vehicles and the end

void Stage30::displayPassRound() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassRound();
    // This must come before roundCount goes up, as isTurtleRound compares with it. Left in front,
    // a passed turtle round would never match again and would hide the turtles after it.
    if (isTurtleRound()) turtleRounds_.erase(turtleRounds_.begin());
    ++roundCount;
    if (roundCount == vehicleCount_) {
        // The status is put back to playing before the ending, whatever the base class's
        // displayPassRound left in it.
        gameStatus = GAME_STATUS_PLAYING;
        displayPassGame();
    } else {
        // The vehicle's last action step calls this method, and the short delay puts the next
        // round's clearing of that vehicle outside its own running sequence.
        scheduleOnce(&Stage30::nextVehicleLater, kNextVehicleDelay);
    }
}

void Stage30::nextVehicleLater(float) {
    startToPlay();
}

void Stage30::displayPassGame() {
    // The score is the number of photos, not a time, so a higher value is the better result.
    passPlayWith(float(photoCount_), kPassDelay);
}

// --- kept for the contract: nothing here arms the judge or fails through it

void Stage30::delayToCheckAnswer() {
    checkAnswerDelay = kJudgeDelay;
    schedule(&Stage30::checkAnswer, kJudgePoll);
}

void Stage30::checkAnswer(float dt) {
    checkAnswerDelay -= dt;
    if (checkAnswerDelay > 0) return;
    unschedule(&Stage30::checkAnswer);
}

void Stage30::displayFail() {
    StageLayer::displayFail();
    scheduleOnce(&Stage30::goFailLater, kFailDelay);
}

void Stage30::goFailLater(float) {
    goFail();
}

void Stage30::startTutorial() {
    StageLayer::startTutorial();
}

void Stage30::stopTutorial() {
    StageLayer::stopTutorial();
}
