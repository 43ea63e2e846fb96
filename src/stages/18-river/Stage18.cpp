/*
 * Builds a random course of planks down a river and moves a boy along it, one plank for each tap
 * on the right column. resetStage writes each plank's column to roundTable and adds the plank to
 * plankLayer behind the start plank, so entry i of the table belongs to child i + 1 of the layer.
 * A tap goes through stageClick to checkAnswer, which compares it with entry roundCount and either
 * hops on, finishes or drops the boy into the water. stageCounter holds the column being generated
 * during the reset and the tapped column during play, while boyColumn keeps the one he stands in.
 */
#include "stages/18-river/Stage18.h"

#include <vector>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/DataManagerGrading.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(18, &Stage18::create);

constexpr unsigned int kPlanks = 30;
constexpr float kStepOfPlank = 0.8f;  // of the start plank's height: rows apart
constexpr float kDip = 0.1f;          // of the sunk picture's height: how far a plank sinks
constexpr float kDipTime = 0.15f;     // seconds
constexpr float kJumpPoseTime = 0.1f;
constexpr float kFallTime = 0.1f;
constexpr float kUnderWater = 0.6f;
constexpr float kSplashBlink = 0.2f;
constexpr float kPassDelay = 1.0f;
constexpr int kLiftTag = 1801;     // the boy's rise after a dip
constexpr int kRestoreTag = 1802;  // a plank's return after a dip
constexpr int kRivers = 4;
constexpr const char* kKeepChances = "40,30,10";  // percent, per twenty planks
constexpr const char* kPlankPictures = "18_Rwood.png,18_Ywood.png,18_Bwood.png";

// An instant step that acts on whichever node runs it, so it can stand between delays in a
// sequence.
eng::Action* opacityTo(std::uint8_t opacity) {
    return eng::callWithNode([opacity](eng::Node* node) { node->setOpacity(opacity); });
}

eng::Sprite* addPicture(eng::Node* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 at,
                        int z = 0) {
    eng::Sprite* picture = jiffy::makeSprite(name);
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    parent->addChild(picture, z);
    return picture;
}

}  // namespace

// --- the boy

bool Boy::init() {
    // The poses lie on top of one another and are switched by opacity alone. Anchoring the figures
    // at the feet makes the boy's position the point he stands on.
    auto pose = [this](const char* name, bool anchoredAtFeet, std::uint8_t opacity) {
        eng::Sprite* picture = jiffy::makeSprite(name);
        if (anchoredAtFeet) picture->setAnchorPoint({0.5f, 0});
        picture->setOpacity(opacity);
        addChild(picture);
        return picture;
    };
    holdPose = pose("18_hold.png", true, 255);
    jumpPose = pose("18_jump.png", true, 0);
    jumpLeftPose = pose("18_jumpL.png", true, 0);
    jumpRightPose = pose("18_jumpR.png", true, 0);
    splashFirst = pose("18_water1.png", false, 0);
    splashSecond = pose("18_water2.png", false, 0);
    return true;
}

// Clears whatever pose or splash is showing, so callers need not know which one was last. It sets
// opacities only and leaves running actions alone.
void Boy::displayHold() {
    for (eng::Node* child : children()) child->setOpacity(child == holdPose ? 255 : 0);
}

// The two splashes take turns: the first shows from 0 to 0.2 s and 0.4 to 0.6 s, the second from
// 0.2 to 0.4 s. At 0.6 s the first goes dark and the holding pose returns.
void Boy::displayWater() {
    displayHold();
    holdPose->setOpacity(0);
    holdPose->runAction(eng::sequence(eng::delay(kUnderWater), opacityTo(255)));
    eng::Action* flash =
        eng::sequence(opacityTo(255), eng::delay(kSplashBlink), opacityTo(0), eng::delay(kSplashBlink));
    splashFirst->runAction(eng::repeat(flash, 2));
    splashSecond->runAction(
        eng::sequence(eng::delay(kSplashBlink), opacityTo(255), eng::delay(kSplashBlink), opacityTo(0)));
}

// --- a plank

void Wood::setWood(const std::string& name) {
    plankPicture = jiffy::makeSprite(name);
    addChild(plankPicture);
    std::string sunk = name;
    // The sunk picture's name is derived from the plank's: 18_Rwood.png becomes 18_Rwood_down.png.
    // A name without "wood" is left as it is and would show the same picture for both states.
    if (const auto at = sunk.find("wood"); at != std::string::npos) sunk.replace(at, 4, "wood_down");
    sunkPicture = jiffy::makeSprite(sunk);
    sunkPicture->setPosition(0, -kDip * sunkPicture->contentSize().height);
    sunkPicture->setOpacity(0);
    addChild(sunkPicture);
}

float Wood::getWoodW() const {
    return plankPicture ? plankPicture->boundingBox().size.width : 0;
}

float Wood::getWoodH() const {
    return plankPicture ? plankPicture->boundingBox().size.height : 0;
}

// A later dip cuts an earlier one short: the boy rises from where the newest landing put him, never
// back to the column he left.
void Wood::displayWoodDown(eng::Node* boy) {
    // Needs setWood to have run, and the boy to stand at his sunk height already, because his
    // target is computed from where he is now.
    if (!plankPicture || !sunkPicture) return;
    stopActionByTag(kRestoreTag);
    plankPicture->setOpacity(0);
    sunkPicture->setOpacity(255);
    eng::Sprite* plank = plankPicture;
    eng::Sprite* sunk = sunkPicture;
    eng::Action* restore = eng::sequence(eng::delay(kDipTime), eng::call([plank, sunk] {
                                             plank->setOpacity(255);
                                             sunk->setOpacity(0);
                                         }));
    // The tag lets a new dip replace a pending return; without it the old one could raise the
    // plank too early.
    restore->setTag(kRestoreTag);
    runAction(restore);
    boy->stopActionByTag(kLiftTag);
    const eng::Vec2 landed = boy->position();
    // Takes as long as the plank's return, so both come up together. With a sunk picture 100 high,
    // a boy placed at -10 rises to 0.
    eng::Action* lift = eng::sequence(eng::delay(kDipTime),
                                      eng::place({landed.x, landed.y + kDip * sunk->contentSize().height}));
    lift->setTag(kLiftTag);
    boy->runAction(lift);
}

// --- the stage

Stage18::Stage18() : sounds_({"18_jumpMix.mp3", "18_water.mp3"}) {
    addStageThresholds(18);
}

void Stage18::initStage() {
    plankCount = kPlanks;
    const auto* lastButton = static_cast<eng::Node*>(colorButtons->at(colorButtons->size() - 1));
    // Falls back to a third of the screen when there is no button to measure, so the planks still
    // spread over three columns.
    columnWidth = lastButton ? lastButton->boundingBox().size.width : D::W() / 3;

    // Four bands of water, each half a screen high, meeting in the same colour.
    river = eng::Node::create();
    river->setPosition(D::Center());
    // The bands add up to two screen heights. Anchored at three quarters, the river reaches from
    // one screen below the bottom edge to the top edge, leaving one full screen height to scroll
    // up by.
    river->setAnchorPoint({0.5f, 0.75f});
    addChild(river, -3);
    const eng::Color4B deep{0, 168, 210, 255}, light{84, 221, 255, 255};
    float y = 0;
    for (int band = 0; band < kRivers; ++band) {
        eng::LayerGradient* water =
            eng::LayerGradient::create(band % 2 == 0 ? deep : light, band % 2 == 0 ? light : deep);
        water->setAnchorPoint({0, 0});
        water->setPosition(0, y);
        water->setScaleY(0.5f);
        river->addChild(water);
        const eng::Rect box = water->boundingBox();
        y += box.size.height;
        // The content size grows with each band because the anchor and the scroll step are both
        // fractions of it.
        river->setContentSize({box.size.width, river->contentSize().height + box.size.height});
    }

    plankLayer = eng::Node::create();
    plankLayer->setPosition(D::Center());
    addChild(plankLayer, -2);

    eng::Node* boyLayer = eng::Node::create();
    boyLayer->setPosition(D::Center());
    addChild(boyLayer, -1);
    boy = Boy::create();
    boyLayer->addChild(boy);

    setScoreMode(SCORE_MODE_SECONDS);
    startTutorial();
}

// Columns 0, 1 and 2 lie at minus one width, 0 and plus one width, measured from the centre of the
// screen where the boy's and planks' layers sit.
float Stage18::boyColumnX(int column) const {
    return columnWidth * float(column - 1);
}

// Child 0 is the start plank and child i + 1 is course plank i. Anything else added to plankLayer
// would shift this numbering; an index out of range gives null.
Wood* Stage18::plankAt(int child) const {
    const auto& planks = plankLayer->children();
    if (child < 0 || std::size_t(child) >= planks.size()) return nullptr;
    return dynamic_cast<Wood*>(planks[std::size_t(child)]);
}

void Stage18::resetStage() {
    StageLayer::resetStage();
    // A hop, fall or splash from the last attempt may still be running; left alone, it would move
    // the boy or call goNextRound in the new attempt.
    boy->stopAllActions();
    boy->unscheduleAllTimers();
    for (eng::Node* child : boy->children()) child->stopAllActions();
    plankLayer->removeAllChildren(true);
    river->setPosition(D::Center());
    plankLayer->setPosition(D::Center());
    boy->setPosition(0, 0);
    boyColumn = 1;
    boy->displayHold();
    roundTable->clear();

    Wood* start = Wood::create();
    start->setWood("18_Ywood.png");
    plankLayer->addChild(start);
    // Less than a full plank height, so neighbouring rows overlap. The boy, the planks and the
    // scrolling all share this step.
    plankStep = kStepOfPlank * start->getWoodH();
    addPicture(start, "18_caution.png", {0.5f, 0.5f}, {0.7f * start->getWoodW(), start->getWoodH()});

    const std::vector<std::string> keep = Utility::split(kKeepChances, ",");
    const std::vector<std::string> pictures = Utility::split(kPlankPictures, ",");
    auto& random = eng::Random::shared();
    for (unsigned int i = 0; i < plankCount; ++i) {
        // The course starts against the left column (the scratch value is 0), not the start plank.
        const int r = random.next() % 100 + 1;
        // The column is kept when r is within the listed percentage: 40 for planks 0 to 19 and 30
        // for planks 20 to 29. The index is capped at the last entry, however long the course.
        if (r > std::stoi(keep[std::min<std::size_t>(i / 20, keep.size() - 1)])) {
            std::vector<int> columns{0, 1, 2};
            int next = columns[std::size_t(random.next()) % columns.size()];
            if (next == stageCounter) {
                // Erasing by value works because each column number equals its index here. Drawing
                // again from the other two means a change never lands on the same column, so the
                // percentages above are exact.
                columns.erase(columns.begin() + next);
                next = columns[std::size_t(random.next()) % columns.size()];
            }
            stageCounter = next;
        }
        Wood* plank = Wood::create();
        // The picture follows the column, so a plank's look tells the player which column to tap.
        plank->setWood(pictures[std::size_t(stageCounter)]);
        plank->setPosition(boyColumnX(stageCounter), start->y() - plankStep * float(i + 1));
        plankLayer->addChild(plank);
        // Must follow setWood and setPosition, since the decorations are placed by the plank's
        // picture size and its x.
        decoratePlank(plank, int(i), stageCounter);
        roundTable->add(BoxedNumber<int>::numberWithValue(stageCounter));
    }

    // The goal flag on the last plank (35/72 across, 44/73 up its picture).
    if (Wood* last = plankAt(int(plankCount)); last && last->plankPicture) {
        const eng::Size size = last->plankPicture->contentSize();
        addPicture(last->plankPicture, "18_flag.png", {0.195122f, 0.0353817f},
                   {0.486111f * size.width, 0.602740f * size.height});
    }
    startToPlay();
}

// Ripples and a duck on every third plank, an island bank and a duck on the next, a crocodile or
// a stone on the one after.
void Stage18::decoratePlank(Wood* plank, int index, int column) {
    auto& random = eng::Random::shared();
    const eng::Size size = plank->plankPicture ? plank->plankPicture->contentSize() : eng::Size{};
    const float w = size.width, h = size.height, W = D::W();
    switch (index % 3) {
        case 0: {
            const int k = int(random.next() % 2) + 1;
            const std::string water = fmt::format("18_water{:02d}.png", k);
            const std::string duck = fmt::format("18_duck{:02d}.png", k);
            if (column == 0) {
                addPicture(plank, water, {0.3f, 0.5f}, {0.5f * w, 0}, -2);
                // The draw of 0 to 139 puts the duck 0.40 to 1.79 plank widths to the right. The
                // ripples at -2 lie behind the duck at -1, and both lie behind the plank.
                addPicture(plank, duck, {0, 0.5f}, {w * (float(random.next() % 140) / 100 + 0.4f), 0}, -1);
            } else if (column == 1) {
                if (random.next() % 2 == 1) {
                    addPicture(plank, water, {0.7f, 0.5f}, {-0.5f * w, 0}, -2);
                    addPicture(plank, duck, {0, 0.5f}, {w * (float(random.next() % 90) / 100 + 0.25f), 0},
                               -1);
                } else {
                    addPicture(plank, water, {0.3f, 0.5f}, {0.5f * w, 0}, -2);
                    addPicture(plank, duck, {1, 0.5f}, {-w * (float(random.next() % 90) / 100 + 0.25f), 0},
                               -1);
                }
            } else {
                addPicture(plank, water, {0.7f, 0.5f}, {-0.5f * w, 0}, -2);
                addPicture(plank, duck, {1, 0.5f}, {-w * (float(random.next() % 140) / 100 + 0.4f), 0}, -1);
            }
            break;
        }
        case 1: {
            // An outer plank gets the bank on the far side of the river, where there is room; a
            // middle one gets either side by chance.
            const int bank = column == 0 ? 1 : column == 2 ? 0 : int(random.next() % 2);
            // Subtracting the plank's own x places the bank relative to the screen centre, so it
            // sits at the same edge whatever column the plank is in.
            const float x = plank->x();
            if (bank == 0)
                addPicture(plank, "18_island01.png", {0, 0.5f}, {-0.573f * W - x, 0}, -2);
            else
                addPicture(plank, "18_island02.png", {1, 0.5f}, {0.5f * W - x, 0.1f * h}, -2);
            const std::string duck = random.next() % 2 == 1 ? "18_duck02.png" : "18_duck01.png";
            // For a middle plank the duck takes the side without the bank. Beside an outer plank
            // it faces the open water, the same side as the bank.
            const bool duckLeft = column == 2 || (column == 1 && bank == 1);
            if (duckLeft)
                addPicture(plank, duck, {1, 0.5f}, {-0.5f * w, 0}, -1);
            else
                addPicture(plank, duck, {0, 0.5f}, {0.5f * w, 0}, -1);
            break;
        }
        default: {
            if (column == 0) {
                // Added at 0 first because its place depends on its own width, which is known only
                // once the picture exists. The bounding box gives a positive width even when
                // mirrored.
                eng::Sprite* crocodile = addPicture(plank, "18_crocodile.png", {0.5f, 0.5f}, {0, 0});
                crocodile->setScaleX(-1);
                crocodile->setPosition(0.5f * w + 0.5f * crocodile->boundingBox().size.width, 0);
            } else if (column == 1) {
                eng::Sprite* stone = addPicture(plank, "18_stone.png", {0.5f, 0.5f}, {0, 0});
                const float half = 0.5f * stone->contentSize().width;
                stone->setPosition(random.next() % 2 == 1 ? 0.5f * w + half : -0.5f * w - half, 0);
            } else {
                eng::Sprite* crocodile = addPicture(plank, "18_crocodile.png", {0.5f, 0.5f}, {0, 0});
                crocodile->setPosition(-0.5f * w - 0.5f * crocodile->contentSize().width, 0);
            }
            break;
        }
    }
}

// --- play

void Stage18::goNextRound() {
    // Also ends a fall: displayFail calls it once the boy is back on his plank, with roundCount
    // unchanged, so the same plank is asked for again.
    gameStatus = GAME_STATUS_PLAYING;
    boy->displayHold();
}

unsigned int Stage18::columnAt(float x) {
    const float W = D::W();
    return jiffy::laneBetween(x, 0.33f * W, 0.67f * W, jiffy::OnBorder::Middle);
}

void Stage18::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    checkAnswer(columnAt(location.x));
}

void Stage18::checkAnswer(unsigned int column) {
    // Has to be set before displayBoyJump, which picks the pose by comparing it with boyColumn.
    stageCounter = int(column);
    displayBoyJump();
    const auto* next = dynamic_cast<BoxedNumber<int>*>(roundTable->at(std::size_t(roundCount)));
    // A missing entry counts as a wrong tap. A right one leaves the state at PLAYING, so the next
    // tap may come while the boy is still dipping.
    if (next && next->getValue() == int(column)) {
        if (stageFlag)
            displayPassGame();
        else
            displayPassRound();
    } else {
        // Blocks taps for the whole fall, until goNextRound opens play again.
        gameStatus = GAME_STATUS_READY;
        displayFail();
    }
}

void Stage18::displayBoyJump() {
    boy->holdPose->setOpacity(0);
    eng::Sprite* pose = boyColumn > stageCounter    ? boy->jumpLeftPose
                        : boyColumn == stageCounter ? boy->jumpPose
                                                    : boy->jumpRightPose;
    pose->setOpacity(255);
}

// Each hop moves the river by a thirtieth of half its height. The 29 hops on the way and the final
// one add up to that half, one screen height, so the water covers the screen to the end.
void Stage18::scrollRiver() {
    river->setPosition(river->x(), river->y() + river->boundingBox().size.height * 0.5f / float(plankCount));
}

void Stage18::displayPassRound() {
    SoundManager::playEffect("18_jumpMix.mp3");
    Wood* target = plankAt(roundCount + 1);
    // A dip still pending from the last hop ends here: the boy lands from his resting height.
    boy->stopActionByTag(kLiftTag);
    const float sunkHeight = target && target->sunkPicture ? target->sunkPicture->contentSize().height : 0;
    boy->setPosition(boyColumnX(stageCounter), -kDip * sunkHeight);
    // The boy keeps his height while the course moves up beneath him. After hop k the layer is k
    // steps higher and plank k - 1 lies k steps down in it, which brings it level with him.
    plankLayer->setPosition(plankLayer->x(), plankLayer->y() + plankStep);
    // Called after the boy has been placed, because the dip reads his position to work out the
    // rise.
    if (target) target->displayWoodDown(boy);
    scrollRiver();
    ++roundCount;
    // Set after the 29th hop, when one plank is left, so the next right tap ends the game.
    if (roundCount >= int(plankCount) - 1 && !stageFlag) stageFlag = true;
    // Updated only now, after the pose was chosen from the old column.
    boyColumn = stageCounter;
    // A quick second hop restarts the wait, so its jump pose is not cut off by the timer of the
    // hop before.
    boy->unschedule("hold");
    boy->scheduleOnce(
        "hold", [this](float) { boy->displayHold(); }, kJumpPoseTime);
    // After the fourth hop child 0, the start plank, is hidden; from then on a plank disappears
    // once the boy is four planks past it.
    if (roundCount > 3)
        if (Wood* passed = plankAt(roundCount - 4)) passed->setVisible(false);
}

void Stage18::displayPassGame() {
    StageLayer::displayPassGame();
    SoundManager::playEffect("18_jumpMix.mp3");
    Wood* target = plankAt(roundCount + 1);
    boy->stopActionByTag(kLiftTag);
    const float sunkHeight = target && target->sunkPicture ? target->sunkPicture->contentSize().height : 0;
    // The planks stay put: the boy hops down onto the last one.
    boy->setPosition(boyColumnX(stageCounter), -plankStep - kDip * sunkHeight);
    boy->unschedule("hold");
    boy->scheduleOnce(
        "hold", [this](float) { boy->displayHold(); }, kJumpPoseTime);
    if (target) target->displayWoodDown(boy);
    scrollRiver();
    ++roundCount;
    boyColumn = stageCounter;
    // Stopped before the total is counted, so the delay before passLater adds nothing to the time.
    stopTimerModeTimer();
    countTotalScore();
    // Cut once to hundredths through the score's own text, so the result screen cuts nothing more.
    totalScore = jiffy::cutToScoreFormat(totalScore, "%.2f", jiffy::scoreClockAllowance(scoreMode));
    scheduleOnce(&Stage18::passLater, kPassDelay);
}

void Stage18::passLater(float) {
    goPass();
}

void Stage18::displayFail() {
    SoundManager::playEffect("18_water.mp3");
    boy->stopActionByTag(kLiftTag);
    // His resting height is used rather than his current one, which may still be sunk from a dip
    // that was just cut off.
    const eng::Vec2 p{boy->x(), 0};
    // Falls towards the tapped column one row down, stays under for 0.6 s and returns: 0.8 s in
    // all. boyColumn is not touched, so it still matches the plank he comes back to.
    boy->runAction(eng::sequence(eng::moveTo(kFallTime, {boyColumnX(stageCounter), p.y - plankStep}),
                                 eng::call([this] { boy->displayWater(); }), eng::delay(kUnderWater),
                                 eng::moveTo(kFallTime, p), eng::call([this] { goNextRound(); })));
}

// --- pause and the rest of the contract

void Stage18::pause() {
    StageLayer::pause();
    // The boy, his pictures and the planks run actions of their own, so each is held separately. A
    // new node that runs actions needs the same here; the river and plankLayer are only set in
    // place.
    holdForPause(boy);
    for (eng::Node* child : boy->children()) holdForPause(child);
    for (eng::Node* plank : plankLayer->children()) holdForPause(plank);
}

void Stage18::resume() {
    StageLayer::resume();
}

void Stage18::startTutorial() {
    StageLayer::startTutorial();
}

void Stage18::stopTutorial() {
    StageLayer::stopTutorial();
}
