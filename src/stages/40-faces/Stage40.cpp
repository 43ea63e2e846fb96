/*
 * Runs a counting game of timed rounds in which the player says whether the smiling or the
 * frowning faces are more. goNextRound() draws the mix, scatters the faces over the slots and
 * leaves it to startRound() to open the round. A tap or a time-out then stops the clock, and both
 * kinds of failure meet in callInstantFail(). Rounds add their seconds to timeSum_, from which
 * displayPassGame() makes the mean. gameStatus is the gate: a tap counts only while it is PLAYING.
 */
#include "stages/40-faces/Stage40.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/LabelTTF.h"
#include "play/StageRegistry.h"

namespace {

const jiffy::StageRegistrar registrar(40, &Stage40::create);

constexpr int kRounds = 8;
constexpr std::array<int, kRounds> kFacesPerRound = {3, 3, 3, 3, 3, 6, 6, 6};
constexpr int kFirstTurnedRound = 2;  // rounds counted from 0: faces lie on their side in 3 to 6
constexpr int kLastTurnedRound = 5;
constexpr float kTimeLimit = 9.0f;  // seconds
constexpr float kPenalty = 8.0f;    // seconds, an arcade wrong answer or time-out
constexpr float kRoundGap = 1.0f;   // seconds from an answer to the next faces
constexpr float kPassDelay = 1.0f;  // seconds
constexpr float kPopUp = 0.5f;      // seconds
constexpr float kRowGap = 5;        // points between the two rows of six faces
constexpr int kDemoRapidTaps = 3;
// Behind the score display, which the base made at z 0 before the columns.
constexpr int kColumnZ = -1;

constexpr const char* kTapSound = "20_clickAns.mp3";
constexpr const char* kPopSound = "09_throw.mp3";
constexpr const char* kSmile = "stage40_face01.png";
constexpr const char* kFrown = "stage40_face02.png";
constexpr const char* kLeftButton = "stage40_btn01.png";
constexpr const char* kRightButton = "stage40_btn02.png";
constexpr const char* kOr = "stage40_or.png";
constexpr const char* kBadge = "09_fraction04.png";
// A font's page is named by its bare file (no resolution or language suffix); the stage keeps a
// frame of it that nothing shows.
constexpr const char* kFontPage = "Magnum_220px.png";
constexpr std::array<const char*, 9> kFramePictures = {
    kSmile,          kFrown,          kLeftButton, kRightButton, "00_Rbg01.jpeg",
    "00_Ybg01.jpeg", "00_Bbg01.jpeg", kOr,         kBadge};

// Only the font page keeps its bare name; other pictures get their suffix. The test compares
// pointers, not text, so the page has to be passed as kFontPage itself, as framedPictures() does.
std::string fileOf(const char* picture) {
    return picture == kFontPage ? std::string(picture) : Utility::addSuffix(picture);
}

std::vector<const char*> framedPictures() {
    std::vector<const char*> pictures(kFramePictures.begin(), kFramePictures.end());
    pictures.push_back(kFontPage);
    return pictures;
}

// Falls back to a plain sprite when none comes for the frame, so that the callers can place and
// scale the result without a null test.
eng::Sprite* spriteOf(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}

}  // namespace

Stage40::Stage40() : sounds_({kTapSound, kPopSound}) {
    addStageThresholds(40);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    for (const char* picture : framedPictures()) {
        // The texture is cached under its file name, the frame under the bare picture name.
        // spriteOf() looks up the bare name, and the destructor has to use the same two keys to
        // remove both.
        eng::Texture* texture = eng::TextureCache::shared().addImage(fileOf(picture));
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
    controlDemoKind = kDemoRapidTaps;
    setTimerLimit(kTimeLimit);
}

Stage40::~Stage40() {
    for (const char* picture : framedPictures()) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(picture);
        eng::TextureCache::shared().removeTextureForKey(fileOf(picture));
    }
    eng::BitmapFont::removeUnusedFonts();
}

// --- the scene

void Stage40::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    const float W = D::W(), H = D::H();
    constexpr std::array<const char*, 3> kColumns = {"00_Rbg01.jpeg", "00_Ybg01.jpeg", "00_Bbg01.jpeg"};
    // Lane centres lie at 1/6, 3/6 and 5/6 of the width, which is 60, 180 and 300 on a width of
    // 360. goNextRound() uses the same formula, so the faces stand on the columns.
    for (int lane = 0; lane < 3; ++lane) {
        eng::Sprite* background = spriteOf(kColumns[std::size_t(lane)]);
        background->setPosition(W * float(2 * lane + 1) / 6, H / 2);
        if (jiffy::isWideTarget()) background->setScaleX(1.1179f);
        addChild(background, kColumnZ);
    }

    // The two answer buttons cover the colour buttons, which stay in the scene but take no part.
    colorButtons->clear();
    eng::Sprite* left = spriteOf(kLeftButton);
    left->setAnchorPoint({1, 0});
    left->setPosition(W / 2, 0);
    addChild(left, 20);
    eng::Sprite* right = spriteOf(kRightButton);
    right->setAnchorPoint({0, 0});
    right->setPosition(W / 2, 0);
    addChild(right, 20);
    colorButtons->add(left);
    colorButtons->add(right);
    setBtnNum(int(colorButtons->size()));

    eng::Sprite* either = spriteOf(kOr);
    either->setPosition(D::getWinSize().width / 2, left->boundingBox().size.height / 2);
    addChild(either, 21);

    faceMenu_ = eng::Menu::create();
    faceMenu_->setPosition(0, 0);
    addChild(faceMenu_);
    startTutorial();
}

// --- an attempt

void Stage40::resetStage() {
    StageLayer::resetStage();
    timeSum_ = 0;
    removeFaces();
    startToPlay();
}

void Stage40::removeFaces() {
    faceMenu_->removeAllChildren(true);
}

// --- a round

int Stage40::faceCount(int roundsBefore) {
    return kFacesPerRound[std::size_t(std::clamp(roundsBefore, 0, kRounds - 1))];
}

// Three faces give 0 + 1 or 1 + 1 smiles. For six, 7 / 2 is 3 in whole numbers, moved to 4 or 2.
// The second formula would turn three faces into 1 or 3 smiles, and 3 leaves no frown, hence the
// separate branch.
int Stage40::drawSmiles(int faces) {
    const int r = int(eng::Random::shared().next() % 2);
    if (faces == 3) return r + 1;
    return (faces + 1) / 2 + (r == 0 ? 1 : -1);
}

void Stage40::goNextRound() {
    removeFaces();
    // roundCount still holds the rounds before this one, as both the face table and the range of
    // turned rounds expect; it goes up only near the end of the method.
    const int faces = faceCount(roundCount);
    const int smiles = drawSmiles(faces);
    correctSide_ = smiles >= faces - smiles ? kSmilesMore : kFrownsMore;

    auto& random = eng::Random::shared();
    const bool turned = roundCount >= kFirstTurnedRound && roundCount <= kLastTurnedRound;
    std::vector<eng::MenuItemSprite*> built;
    for (int i = 0; i < faces; ++i) {
        eng::MenuItemSprite* face =
            eng::MenuItemSprite::create(spriteOf(i < smiles ? kSmile : kFrown), nullptr, {});
        if (turned) {
            // The sign matters only when quarter is 1. A quarter of 0 leaves the face upright, so
            // a turned round mixes faces at -90, 0 and 90 degrees.
            const double sign = random.next() % 2 == 0 ? 1.0 : -1.0;
            const double quarter = double(random.next() % 2);
            face->setRotation(float(sign * quarter * 90.0));
        }
        face->setScale(0);
        face->runAction(eng::easeBackOut(eng::scaleTo(kPopUp, 1)));
        built.push_back(face);
    }

    const float W = D::W(), H = D::H();
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().spriteFrameByName(kSmile);
    const float h = frame ? frame->rect().size.height : 0;
    // The faces were built smiles first, so each slot takes a random one of those left; otherwise
    // the place would give the answer away. Slot 4 is column 1 of row 1. With H = 480 and h = 100,
    // three faces stand at y = 190, six at 140 and 245.
    for (int slot = 0; !built.empty(); ++slot) {
        const std::size_t picked = std::size_t(random.next() % built.size());
        eng::MenuItemSprite* face = built[picked];
        built.erase(built.begin() + long(picked));
        const float x = W * float(2 * (slot % 3) + 1) / 6;
        const int row = slot / 3;
        const float y = faces == 3 ? H / 2 - h / 2 : H / 2 + float(row) * (h + kRowGap) - h;
        face->setPosition(x, y);
        faceMenu_->addChild(face);
    }

    // From here on the count includes this round, and the last-round tests rely on that: the
    // eighth round makes it 8, which is above kRounds - 1.
    ++roundCount;
    SoundManager::playEffect(kPopSound);
    gameStatus = GAME_STATUS_READY;
    resetTimerModeTimer();
    scheduleOnce(&Stage40::startRound, 0);
}

// The round's time runs from the faces' first frame.
void Stage40::startRound(float) {
    gameStatus = GAME_STATUS_PLAYING;
    startTimeModeTimer();
}

// --- answers

void Stage40::stageClick(eng::Vec2 location) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    SoundManager::playEffect(kTapSound);
    stopTimerModeTimer();
    // Leaving PLAYING before the answer is judged allows one answer a round; a second tap ends at
    // the check above.
    gameStatus = GAME_STATUS_READY;
    tappedSide_ = location.x < 0.5f * D::W() ? kFrownsMore : kSmilesMore;
    checkAnswer();
}

void Stage40::checkAnswer() {
    if (tappedSide_ != correctSide_) {
        stopTimerModeTimer();
        callInstantFail(correctSide_ == kSmilesMore ? "INSTANT_FAIL_STAGE40_TAP_WRONG_MORE_SMILE"
                                                    : "INSTANT_FAIL_STAGE40_TAP_WRONG_MORE_FROWN");
        return;
    }
    gameStatus = GAME_STATUS_PASSED;
    // roundScore is in seconds but the thresholds are in milliseconds, so 1.25 becomes 1250 for
    // the grade.
    timeSum_ += roundScore;
    displayRoundResult(jiffy::midpointGrade(roundScore * 1000, minThreshold_, maxThreshold_));
    if (roundCount > kRounds - 1)
        displayPassGame();
    else
        displayPassRound();
}

void Stage40::timerTimeOut() {
    stopTimerModeTimer();
    callInstantFail("INSTANT_FAIL_STAGE40_TIME_OUT");
}

// Arcade mode: the round counts 8 s, shown on a badge, and play goes on without a verdict.
void Stage40::callInstantFail(const char* reason) {
    gameStatus = GAME_STATUS_FAILED;
    // A true result ends the handling here. Otherwise the penalty takes the place of the round's
    // time, and the round still counts towards the eight.
    if (instantFail(reason)) return;
    stopTimerModeTimer();
    timeSum_ += kPenalty;
    showPenaltyBadge();
    if (roundCount > kRounds - 1)
        displayPassGame();
    else
        displayPassRound();
}

void Stage40::showPenaltyBadge() {
    const eng::Size win = D::getWinSize();
    eng::Sprite* badge = spriteOf(kBadge);
    badge->setAnchorPoint({0.5f, 0});
    badge->setPosition(win.width / 2, win.height / 2);
    badge->setScale(0);
    addChild(badge);

    const std::string text = fmt::format("+{}", int(kPenalty * 1000)) + Utility::localizeString("毫秒");
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial-BoldMT", 40);
    label->setColor({255, 0, 0});
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(badge->contentSize().width / 2, 0);
    eng::LabelTTF* shadow = eng::LabelTTF::create(text, "Arial-BoldMT", 40);
    shadow->setColor({255, 255, 255});
    const eng::Size box = label->contentSize();
    const float offset = D::W() / 320;
    // The shadow is a child of the label at z -1, so it is drawn behind the red text. The label in
    // turn hangs on the badge, so scaling and removing the badge carries both along.
    shadow->setPosition(box.width / 2 + offset, box.height / 2 - offset);
    label->addChild(shadow, -1);
    badge->addChild(label);

    // The badge lives 0.3 + 0.5 = 0.8 s and is gone before the next faces, which wait for
    // kRoundGap, 1 s.
    badge->runAction(
        eng::sequence(eng::easeBackOut(eng::scaleTo(0.3f, 1)), eng::delay(0.5f), eng::removeSelf()));
}

// --- between rounds and at the end

// The state stays as the answer left it (6, or 7 after an arcade penalty) until the next faces.
void Stage40::displayPassRound() {
    scheduleOnce(&Stage40::nextRoundLater, kRoundGap);
}

void Stage40::nextRoundLater(float) {
    startToPlay();
}

void Stage40::displayPassGame() {
    // Seven answers of 1 s and one penalty of 8 s sum to 15, which gives 15000 / 8 = 1875 ms.
    totalScore = timeSum_ * 1000 / kRounds;
    scheduleOnce(&Stage40::goPassLater, kPassDelay);
}

void Stage40::goPassLater(float) {
    goPass();
}

// --- pause

// The faces pop up inside the menu, which the base's pause does not reach.
void Stage40::pause() {
    StageLayer::pause();
    for (eng::Node* face : faceMenu_->children()) holdForPause(face);
}

void Stage40::resume() {
    StageLayer::resume();
}
