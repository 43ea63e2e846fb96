/*
 * Runs one machine column as a status machine, plus the arrow that mirrors a status. Outside
 * callers move a column on with setStatus; the rest of the steps come from inside, when a timed
 * action ends or patience reaches zero. A normal round goes Arriving, Waiting, Running, Finished,
 * Leaving, None, and the served count shortens the random times of later rounds. The drain timer
 * and the patience bar are shared by Waiting and Finished, so time lost in one is missing in the
 * other. Moves are relative, so statuses must follow in order for the pieces to end where they
 * began.
 */
#include "stages/43-machines/S43_People.h"

#include <functional>

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/text/LabelTTF.h"

namespace {

constexpr int kFinishTag = 0;  // the finish mark; tags 1 and 2 are cleared with it
constexpr int kFogTag = 1;
constexpr float kDrainStep = 0.1f;   // seconds a percent
constexpr float kMove = 0.3f;        // seconds for every rise, fall and lift
constexpr float kMarkGrowth = 0.2f;  // seconds
constexpr float kFogHeight = 15;     // points above the machine's foot
constexpr float kBarScale = 0.3f;
// Must stay equal to the first entry of customerPictures_: its height sets where the machine
// hangs.
constexpr int kWaitingPicture = 13;
constexpr const char* kTurnOnSound = "43_turnOn.mp3";
constexpr const char* kFinishSound = "43_finish.mp3";

// May return null for an unknown picture, so callers test the result.
eng::SpriteFrame* frameOf(const char* picture) {
    return eng::SpriteFrameCache::shared().spriteFrameByName(picture);
}

eng::Sprite* spriteOf(const char* picture) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(picture);
    // An empty sprite stands in for a missing picture, which lets callers use the result without a
    // null test.
    return sprite ? sprite : eng::Sprite::create();
}

int randomDraw() {
    return int(eng::Random::shared().next());
}

// Applies `step` to a node and everything under it.
void forSubtree(eng::Node* node, const std::function<void(eng::Node*)>& step) {
    step(node);
    for (eng::Node* child : node->children()) forSubtree(child, step);
}

}  // namespace

S43_People::S43_People() = default;
S43_People::~S43_People() = default;

S43_People* S43_People::create() {
    return eng::makeAutoreleased<S43_People>();
}

bool S43_People::init() {
    if (!eng::Node::init()) return false;
    servedCount_ = 0;
    customerSprite_ = eng::Sprite::create();
    // Anchored at her top edge: at y 0 she lies wholly below the node's origin, and rising by her
    // height brings her feet to it.
    customerSprite_->setAnchorPoint({0.5f, 1});
    addChild(customerSprite_);

    // Model 0 takes pictures 7 and 8, model 1 takes 9 and 10. The choice is made once and survives
    // refreshModel.
    const int model = randomDraw() % 2;  // 0: the first machine, 1: the second
    machineSprite_ = spriteOf(kStage43Pictures[7 + 2 * std::size_t(model)]);
    machineSprite_->setAnchorPoint({0.5f, 0});
    addChild(machineSprite_);
    machineMask_ = spriteOf(kStage43Pictures[8 + 2 * std::size_t(model)]);
    machineMask_->setAnchorPoint({0.5f, 0.3f});
    addChild(machineMask_, -1);

    patienceBar_ = eng::ProgressTimer::create(spriteOf(kStage43Pictures[4]));
    patienceBar_->setType(eng::ProgressType::Bar);
    patienceBar_->setMidpoint({0.5f, 0});
    patienceBar_->setBarChangeRate({0, 1});
    patienceBar_->setAnchorPoint({0.5f, 0});
    patienceBar_->setScaleY(kBarScale);
    patienceBar_->setPercentage(100);
    addChild(patienceBar_, -1);

    patienceLabel_ = eng::LabelTTF::create("100%", "Arial", 32);
    patienceLabel_->setColor({0, 0, 0});
    patienceLabel_->setAnchorPoint({0.5f, 0});
    // Read after the scale is set, so the label sits on top of the shortened bar.
    patienceLabel_->setPosition(0, patienceBar_->boundingBox().size.height);
    addChild(patienceLabel_);

    // Comes last because it touches the sprites, bar and label created above.
    refreshModel();
    return true;
}

const char* S43_People::picture(int tableIndex) const {
    return kStage43Pictures[std::size_t(tableIndex)];
}

float S43_People::pictureHeight(int tableIndex) const {
    const eng::SpriteFrame* frame = frameOf(picture(tableIndex));
    // With no frame the height is 0, and moves based on it go nowhere.
    return frame ? frame->rect().size.height : 0;
}

// A random part that shrinks as the machine serves more: (0.1 x (rand % spread)) / (served + 1).
float S43_People::scaledDraw(int spread) const {
    // The spread must be above zero. With spread 10, a draw ending in 7 and one customer served,
    // the result is 0.7 / 2 = 0.35.
    return float(randomDraw() % spread) * 0.1f / float(servedCount_ + 1);
}

float S43_People::getPercentage() const {
    return patienceBar_->percentage();
}

void S43_People::showPercentage() {
    patienceLabel_->setString(fmt::format("{:3.0f}%", getPercentage()));
}

// --- the status machine

void S43_People::setStatus(eng::Node*, kS43_PeopleStatus_Return status) {
    // Stored before the handlers run, and the old status is not checked. Arriving twice without a
    // clear between would lift her twice.
    customerStatus_ = status;
    int shown = -1;  // the table index of the picture she shows, none by default
    switch (status) {
        case kS43_Arriving:
            shown = customerPictures_[0];
            arrive(pictureHeight(shown));
            break;
        case kS43_Waiting:
            shown = customerPictures_[0];
            // This timer lives on through Running, where it is paused, and into Finished, which
            // therefore does not schedule it again.
            schedule(&S43_People::update, kDrainStep);
            break;
        case kS43_Running:
            shown = customerPictures_[1];
            startMachine(pictureHeight(shown));
            break;
        case kS43_Finished:
            shown = customerPictures_[2];
            finish();
            break;
        case kS43_Leaving:
            shown = customerPictures_[2];
            leave(pictureHeight(shown));
            break;
        case kS43_Failed:
            shown = customerPictures_[3];
            fail(pictureHeight(shown));
            break;
        case kS43_TimedOut:
            // No handler is needed: update has already stopped the drain, and the column stays as
            // it is until another status is set.
            shown = customerPictures_[0];
            break;
        default:
            clear();
            break;
    }
    if (shown < 0) {
        customerSprite_->setVisible(false);
        return;
    }
    if (eng::SpriteFrame* frame = frameOf(picture(shown))) customerSprite_->setDisplayFrame(frame);
    customerSprite_->setVisible(true);
}

void S43_People::arrive(float h) {
    // 0.5 to 1.4 s for the first customer, 0.5 to 0.95 s after one served; the fixed half second
    // never shrinks.
    const float wait = 0.5f + scaledDraw(10);
    customerSprite_->runAction(eng::sequence(eng::delay(wait), eng::easeBackOut(eng::moveBy(kMove, {0, h})),
                                             eng::call([this] { setStatus(nullptr, kS43_Waiting); })));
}

// The drain holds while the machine runs: the node's own timers and actions pause.
void S43_People::startMachine(float h) {
    // The pause covers this node alone. The machine and its mask are children with their own
    // actions, so they still move.
    pauseSchedulerAndActions();
    SoundManager::playEffect(kTurnOnSound);
    machineSprite_->runAction(
        eng::sequence(eng::easeBackOut(eng::moveBy(kMove, {0, -h / 2})), eng::call([this] { callFog(); })));
    machineMask_->runAction(eng::easeBackOut(eng::moveBy(kMove, {0, -h / 2})));
}

// Steam, for three random spells that shorten as the machine serves more; then she is done.
void S43_People::callFog() {
    eng::Sprite* fog = spriteOf(kStage43Pictures[6]);
    fog->setPosition(machineSprite_->boundingBox().size.width / 2, kFogHeight);
    fog->setOpacity(0);
    machineSprite_->addChild(fog, 1, kFogTag);
    // Each spell lasts 0.5 to 3.4 s at first and half that after one served; here the fixed half
    // second shrinks too.
    const float in = (0.5f + float(randomDraw() % 30) * 0.1f) / float(servedCount_ + 1);
    const float stay = (0.5f + float(randomDraw() % 30) * 0.1f) / float(servedCount_ + 1);
    const float out = (0.5f + float(randomDraw() % 30) * 0.1f) / float(servedCount_ + 1);
    fog->runAction(eng::sequence(eng::fadeIn(in), eng::delay(stay), eng::fadeOut(out),
                                 eng::call([this] { setStatus(nullptr, kS43_Finished); }),
                                 eng::removeSelf()));
}

void S43_People::finish() {
    servedCount_ += 1;
    SoundManager::playEffect(kFinishSound);
    // Lets the paused drain go on from the percentage where it was held.
    resumeSchedulerAndActions();
    eng::Sprite* mark = spriteOf(kStage43Pictures[5]);
    mark->setAnchorPoint({0.5f, 0});
    mark->setPosition(0, 0);
    mark->setScale(0);
    addChild(mark, 0, kFinishTag);
    mark->runAction(eng::easeBackOut(eng::scaleTo(kMarkGrowth, 1)));
}

void S43_People::leave(float h) {
    // Stopped first: if patience ran out during the descent, update would set TimedOut over
    // Leaving.
    unschedule(&S43_People::update);
    patienceBar_->unscheduleAllTimers();
    machineSprite_->unscheduleAllTimers();
    machineSprite_->removeAllChildren(true);
    // Undoes the lowering in startMachine. The two use the heights of pictures 15 and 14, which
    // must match or the machine drifts a little each round, since clear does not reposition it.
    machineSprite_->runAction(eng::easeBackOut(eng::moveBy(kMove, {0, h / 2})));
    machineMask_->runAction(eng::easeBackOut(eng::moveBy(kMove, {0, h / 2})));
    customerSprite_->runAction(
        eng::sequence(eng::moveBy(kMove, {0, -h}), eng::call([this] { setStatus(nullptr, kS43_None); })));
    if (eng::Node* mark = getChildByTag(kFinishTag)) mark->removeFromParent(true);
}

void S43_People::fail(float h) {
    machineSprite_->runAction(
        eng::sequence(eng::easeBackOut(eng::moveBy(kMove, {0, h / 2})), eng::call([this] { callFog(); })));
    machineMask_->runAction(eng::easeBackOut(eng::moveBy(kMove, {0, h / 2})));
}

// The only refill of patience. It also puts her back at the start that the next relative rise
// counts from.
void S43_People::clear() {
    unschedule(&S43_People::update);
    customerSprite_->setPosition(0, 0);
    patienceBar_->setPercentage(100);
    patienceLabel_->setString("100%");
}

void S43_People::update(float) {
    // One percent a tick: a full bar lasts 100 ticks, about 10 s, over Waiting and Finished
    // together.
    patienceBar_->setPercentage(getPercentage() - 1);
    showPercentage();
    if (getPercentage() > 0) return;
    unschedule(&S43_People::update);
    setStatus(nullptr, customerStatus_ == kS43_Finished ? kS43_Failed : kS43_TimedOut);
}

// Every animation of the column stops too, so that no old rise, lift or steam can call a status
// into the next attempt; the node is let go, as a running machine had held it.
void S43_People::refreshModel() {
    servedCount_ = 0;
    forSubtree(this, [](eng::Node* node) {
        node->stopAllActions();
        node->unscheduleAllTimers();
        node->resumeSchedulerAndActions();
    });
    // Steam hangs under the machine, so the tag search below, which looks at this node's own
    // children, would not find it.
    machineSprite_->removeAllChildren(true);
    for (int tag : {0, 1, 2})
        while (eng::Node* mark = getChildByTag(tag)) mark->removeFromParent(true);
    customerPictures_ = {13, 14, 15, 16};
    const float h = pictureHeight(kWaitingPicture);
    // Set outright, since a stopped move may have left the machine anywhere between h and h / 2.
    machineSprite_->setPosition(0, h);
    machineMask_->setPosition(0, h);
    setStatus(nullptr, kS43_None);
}

// --- the arrow

S43_BntStatus* S43_BntStatus::create() {
    return eng::makeAutoreleased<S43_BntStatus>();
}

bool S43_BntStatus::init() {
    if (!eng::Sprite::init()) return false;
    customerStatus_ = kS43_None;
    setVisible(false);
    return true;
}

// S43_People does not call this, so whoever changes a column's status must pass it on here.
void S43_BntStatus::setStatus(kS43_PeopleStatus_Return status) {
    customerStatus_ = status;
    const bool shown = status == kS43_Waiting || status == kS43_Finished;
    if (shown) {
        if (eng::SpriteFrame* frame = frameOf(kStage43Pictures[3])) setDisplayFrame(frame);
        // One picture serves both directions, flipped for Waiting and upright for Finished.
        setFlipY(status == kS43_Waiting);
    }
    setVisible(shown);
}
