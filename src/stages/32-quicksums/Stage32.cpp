/*
 * Deals eight sums at each reset and has the player judge them one by one as right or wrong
 * against a timer. goNextRound puts a sum on the board, unlockQuestion reveals its two hidden
 * numbers, and answerQuestion opens the answer window, which a tap or a time-out closes.
 * roundCount changes meaning on the way: until answerQuestion it is the index of the current sum,
 * afterwards the number of sums asked, so code that indexes questions_ depends on which side of
 * that call it runs. Right answers go straight to the next sum or the end; wrong ones pass through
 * the punches and callInstantFail first.
 */
#include "stages/32-quicksums/Stage32.h"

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
#include "engine/text/LabelBMFont.h"
#include "play/StageRegistry.h"

namespace {

// Constructing this static object at program start ties stage number 32 to its factory.
const jiffy::StageRegistrar registrar(32, &Stage32::create);

constexpr int kSums = 8;
constexpr float kTimeLimit = 5.0f;       // seconds to answer, from the full reveal
constexpr float kArcadePenalty = 10.0f;  // seconds counted for a failed sum in arcade play
constexpr float kRoundGap = 1.0f;        // seconds
constexpr float kPassDelay = 1.0f;       // seconds
constexpr float kFailDelay = 1.0f;       // seconds from the last punch to the fail
constexpr float kPopIn = 0.2f;           // seconds: a revealed number springs out
constexpr float kSpinTurn = 0.1f;        // seconds a turn of a hidden number's dash
constexpr float kItemGap = 28;           // points between the items of a row
constexpr float kRowRaise = 20;          // points above the board's centre
constexpr float kBoardRaise = 10;        // points above the screen's centre
// The font's digits are 36 points wide; at 0.75 they stay under the row's gap, so "-10" replacing
// the last dash still clears the "=" beside it.
constexpr float kGlyphScale = 0.75f;
constexpr int kPunches = 5;
constexpr int kFistTag = 0;
constexpr int kDemoRapidTaps = 3;
constexpr float kWideButtons = 1.1228070f;

constexpr const char* kRevealSound = "showAvgScore.mp3";
constexpr const char* kPunchSound = "32_ansWrong.mp3";
constexpr const char* kFont = "Manhattan_354px.fnt";
constexpr const char* kBoyWaiting = "stage32_boy01.png";
constexpr const char* kBoyRight = "stage32_boy02.png";
constexpr const char* kBoyHit = "stage32_boy03.png";
// Covers the pictures that spriteOf and showBoy ask for by name, plus the picture that goes with
// the font. The constructor caches this list and the destructor drops it again, so a new picture
// has to be added here.
constexpr std::array<const char*, 11> kFramePictures = {"stage32_btn03.png",
                                                        "stage32_btn02.png",
                                                        "00_bigRbt.png",
                                                        "stage32_btn01.png",
                                                        "13_bg.png",
                                                        "stage32_problem.png",
                                                        kBoyWaiting,
                                                        kBoyRight,
                                                        kBoyHit,
                                                        "stage32_fail.png",
                                                        "Manhattan_354px.png"};

// A frame that is not in the cache yields an empty sprite, so callers need no null test.
eng::Sprite* spriteOf(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}

int randomDraw() {
    return int(eng::Random::shared().next());
}

// An item's text; the item takes the label's (scaled) size, so that it grows about its centre.
void setItemText(eng::MenuItemLabel* item, const std::string& text) {
    auto* label = static_cast<eng::LabelBMFont*>(item->label());
    label->setString(text);
    const eng::Size size = label->contentSize();
    item->setContentSize({size.width * kGlyphScale, size.height * kGlyphScale});
}

eng::MenuItemLabel* makeItem(const std::string& text) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, kFont);
    label->setColor({0, 0, 0});
    label->setScale(kGlyphScale);
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(label);
    // The label already has the text, but this call also gives the item its scaled size, which the
    // alignment of the row relies on.
    setItemText(item, text);
    return item;
}

}  // namespace

Stage32::Stage32() : sounds_({kRevealSound, kPunchSound}) {
    addStageThresholds(32);
    minThreshold_ = minThreshold();
    maxThreshold_ = maxThreshold();
    for (const char* picture : kFramePictures) {
        // The texture is loaded under the suffixed file name and its frame cached under the plain
        // one, so removal in the destructor needs both keys.
        eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(picture));
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture))
            eng::SpriteFrameCache::shared().addSpriteFrame(frame, picture);
    }
    controlDemoKind = kDemoRapidTaps;
    setTimerLimit(kTimeLimit);
}

Stage32::~Stage32() {
    for (const char* picture : kFramePictures) {
        eng::SpriteFrameCache::shared().removeSpriteFrameByName(picture);
        eng::TextureCache::shared().removeTextureForKey(Utility::addSuffix(picture));
    }
    eng::BitmapFont::removeUnusedFonts();  // the font data that no label holds any more
}

// --- the scene

void Stage32::initStage() {
    setScoreMode(SCORE_MODE_MILLISECONDS);
    setIsTimerAutoStart(false);
    const float W = D::W();

    eng::Sprite* background = spriteOf("13_bg.png");
    background->setPosition(D::Center());
    addChild(background, -2);
    // makeSum measures this board, so the scene has to be built before resetStage draws the first
    // sums.
    boardSprite_ = spriteOf("stage32_problem.png");
    boardSprite_->setPosition(D::CX(), D::CY() + kBoardRaise);
    addChild(boardSprite_, -1);

    // The answer buttons cover the colour buttons, which stay underneath and carry the touches.
    const auto addButton = [this](const char* picture, const char* icon, float x) {
        eng::Sprite* button = spriteOf(picture);
        // Half its own height up, so the button stands on the bottom edge of the screen. The
        // widening below changes x alone and leaves this true.
        button->setPosition(x, button->boundingBox().size.height / 2);
        eng::Sprite* sign = spriteOf(icon);
        sign->setPosition(button->contentSize().width / 2, button->contentSize().height / 2);
        button->addChild(sign);
        if (D::getPlatMode() <= 1) button->setScaleX(kWideButtons);
        addChild(button, 20);
        return button;
    };
    addButton("00_bigRbt.png", "stage32_btn02.png", W / 4);
    eng::Sprite* right = addButton("stage32_btn01.png", "stage32_btn03.png", 3 * W / 4);

    boySprite_ = spriteOf(kBoyWaiting);
    // The low anchor keeps the bottom of the picture nearly in place while hitBoy squashes it, so
    // the boy shrinks downwards.
    boySprite_->setAnchorPoint({0.5f, 0.14f});
    boySprite_->setPosition(W / 2, right->boundingBox().size.height);
    addChild(boySprite_);
    startTutorial();
}

void Stage32::showBoy(const char* frame) {
    if (eng::SpriteFrame* picture = eng::SpriteFrameCache::shared().spriteFrameByName(frame))
        boySprite_->setDisplayFrame(picture);
}

// --- an attempt

void Stage32::resetStage() {
    StageLayer::resetStage();
    timeTotal_ = 0;
    if (eng::Node* fist = getChildByTag(kFistTag)) {
        // The fist's action carries the call to displayFail, so it has to stop here, or a wrong
        // answer from the old attempt could fail the new one.
        fist->stopAllActions();
        fist->removeFromParent(true);
    }
    boySprite_->stopAllActions();
    boySprite_->removeAllChildren(true);
    boySprite_->setScale(1);
    showBoy(kBoyWaiting);
    // The old nodes are taken off the board before the list is cleared, since the list is how this
    // class finds them.
    for (Sum& sum : questions_) removeSum(sum);
    questions_.clear();
    drawQuestions();
    startToPlay();
}

void Stage32::removeSum(Sum& sum) {
    // goNextRound has already emptied the sums that were played, and resetStage then passes over
    // the whole list; a sum without a node is left alone.
    if (!sum.node) return;
    sum.node->removeAllChildren(true);
    sum.node->removeFromParent(true);
    sum.node = nullptr;
    sum.items.fill(nullptr);
}

int Stage32::drawCorrectCount() {
    const float u = float(randomDraw()) / 2147483648.0f;
    // Works out as 6 - 4u, cut down to a whole number: u = 0 gives 6 true sums, 0.1 gives 5, 0.5
    // gives 4 and 0.9 gives 2. The number varies, so the player can't work out the last answers by
    // counting.
    return int(4.0f - 2.0f * (2.0f * u - 1.0f));
}

// The first n sums are true, the rest false; then they are dealt in random order.
void Stage32::drawQuestions() {
    const int correct = drawCorrectCount();
    std::vector<Sum> pool;
    pool.reserve(kSums);
    for (int i = 0; i < kSums; ++i) pool.push_back(makeSum(i < correct));
    while (!pool.empty()) {
        // Dealt without putting back: the drawn sum leaves the pool, so the eight sums made above
        // each appear once.
        const auto picked = std::size_t(randomDraw()) % pool.size();
        questions_.push_back(pool[picked]);
        pool.erase(pool.begin() + long(picked));
    }
}

// A false sum is always off by exactly one: up for "+", down for "-".
Stage32::Sum Stage32::makeSum(bool correct) {
    Sum sum;
    sum.correct = correct;
    const int a = randomDraw() % 10;
    sum.b = randomDraw() % 10;
    const bool plus = randomDraw() % 2 == 1;
    const int off = correct ? 0 : 1;
    // For 3 and 9, a true minus sum shows -6 and a false one -7; a false plus sum shows 13. With
    // both numbers from 0 to 9 the result lies between -10 and 19.
    sum.c = plus ? a + sum.b + off : a - sum.b - off;

    sum.node = eng::Menu::create();
    // Items 2 and 4 stand for b and c and begin as dashes. unlockQuestion and unlockQuestionItem
    // rely on these positions.
    const std::array<std::string, 5> texts = {fmt::format("{}", a), plus ? "+" : "-", "-", "=", "-"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sum.items[i] = makeItem(texts[i]);
        sum.node->addChild(sum.items[i]);
    }
    // The row is aligned once, with the dashes in place; revealed numbers grow about their item's
    // centre and do not shift their neighbours.
    sum.node->alignItemsHorizontally(kItemGap);
    // The spin has no end of its own; unlockQuestionItem stops it.
    for (std::size_t hidden : {std::size_t(2), std::size_t(4)})
        sum.items[hidden]->runAction(eng::repeatForever(eng::rotateBy(kSpinTurn, 360)));
    const eng::Size board = boardSprite_->contentSize();
    // In the board's own coordinates, because goNextRound adds the node as a child of the board.
    sum.node->setPosition(board.width / 2, board.height / 2 + kRowRaise);
    return sum;
}

// --- a round

void Stage32::goNextRound() {
    if (eng::Node* fist = getChildByTag(kFistTag)) fist->removeFromParent(true);
    boySprite_->removeAllChildren(true);
    boySprite_->setScale(1);
    gameStatus = GAME_STATUS_READY;
    resetTimerModeTimer();
    // roundCount already points at the new sum: at 3, questions_[2] is removed and questions_[3]
    // goes up.
    if (roundCount > 0) removeSum(questions_[std::size_t(roundCount - 1)]);
    showBoy(kBoyWaiting);
    boardSprite_->addChild(questions_[std::size_t(roundCount)].node);
    scheduleOnce(&Stage32::unlockQuestion, 0);
}

// b after one step, c after two, then the answer window opens; the step shrinks every sum.
void Stage32::unlockQuestion(float) {
    Sum& sum = questions_[std::size_t(roundCount)];
    // The step falls from 1 s for the first sum to 0.2125 s for the eighth. With the 0.2 s of
    // kPopIn, the answer window opens 2.2 s after this call at first and 0.625 s at the end.
    const float step = float(1.0 - double(roundCount) * 0.9 / kSums);
    const auto reveal = [this](float wait) {
        return eng::sequence(eng::delay(wait), eng::easeBackOut(eng::scaleTo(kPopIn, 1.0f)),
                             eng::callWithNode([this](eng::Node* item) { unlockQuestionItem(item); }));
    };
    sum.items[2]->runAction(reveal(step));
    sum.items[4]->runAction(reveal(2 * step));
    expectedAnswer_ = sum.correct ? kCorrect : kWrong;
    // Runs on the row's node, not on an item, because unlockQuestionItem stops all the actions of
    // the item it reveals.
    sum.node->runAction(
        eng::sequence(eng::delay(2 * step + kPopIn), eng::call([this] { answerQuestion(); })));
}

void Stage32::unlockQuestionItem(eng::Node* node) {
    auto* item = static_cast<eng::MenuItemLabel*>(node);
    // Ends the endless spin; the rotation is then set back to 0, as the spin may stop at any
    // angle.
    item->stopAllActions();
    item->setRotation(0);
    // Valid as long as roundCount is still the index of this sum, so the reveal belongs before
    // answerQuestion raises it.
    const Sum& sum = questions_[std::size_t(roundCount)];
    setItemText(item, fmt::format("{}", item == sum.items[2] ? sum.b : sum.c));
    SoundManager::playEffect(kRevealSound);
}

void Stage32::answerQuestion() {
    // Counted when the window opens, not when the answer comes, so a right answer, a wrong one and
    // a time-out all find the sum counted and need not add to it.
    roundCount += 1;
    startTimeModeTimer();
    gameStatus = GAME_STATUS_PLAYING;
}

// --- answers

void Stage32::stageClick(eng::Vec2 location) {
    // Taps during the reveal, the punches or the gap between sums are dropped here, since the
    // status is PLAYING just while the window is open.
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // The halves of the screen decide, not the button pictures: on a width of 640, x = 319 means
    // wrong and x = 320 means correct.
    chosenAnswer_ = double(location.x) < double(D::getWinSize().width) * 0.5 ? kWrong : kCorrect;
    checkAnswer();
}

void Stage32::checkAnswer() {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Leaving PLAYING first means a second quick tap is not judged, and stopping the timer ends
    // the time limit before the punches begin.
    gameStatus = GAME_STATUS_READY;
    stopTimerModeTimer();
    if (chosenAnswer_ == expectedAnswer_) {
        timeTotal_ += roundScore;
        // Seconds to milliseconds, to match the threshold. With a threshold of 2000, under 1200 is
        // perfect, under 1400 great, under 1600 good, and the rest okay.
        const double ms = double(roundScore * 1000);
        const double min = minThreshold_;
        displayRoundResult(ms < 0.6 * min   ? ROUND_RESULT_PERFECT
                           : ms < 0.7 * min ? ROUND_RESULT_GREAT
                           : ms < 0.8 * min ? ROUND_RESULT_GOOD
                                            : ROUND_RESULT_OKAY);
        showBoy(kBoyRight);
        if (roundCount > kSums - 1)
            displayPassGame();
        else
            displayPassRound();
        return;
    }
    // Five punches on the boy's head, then the fail.
    eng::Sprite* fist = spriteOf("stage32_fail.png");
    fist->setAnchorPoint({1, 0.5f});
    addChild(fist, 0, kFistTag);
    // A punch takes 0.15 s, so the five last 0.75 s. displayFail then waits 1 s more, while the
    // fist lingers 0.8 s and fades in 0.1 s, so it is gone just before the fail.
    eng::IntervalAction* punch =
        eng::sequence(eng::callWithNode([this](eng::Node* node) {
                          node->setRotation(90);
                          changeBoyPos(node);
                      }),
                      eng::rotateTo(0.1f, 0), eng::call([this] { hitBoy(); }), eng::delay(0.05f));
    fist->runAction(eng::sequence(eng::repeat(punch, kPunches), eng::call([this] { displayFail(); }),
                                  eng::delay(0.8f), eng::fadeOut(0.1f), eng::removeSelf()));
}

// Called again at the start of each punch because hitBoy has lowered the boy's height since: the
// fist comes down with his head, 20 points above it.
void Stage32::changeBoyPos(eng::Node* fist) {
    fist->setPosition(D::W() / 2 + boySprite_->contentSize().width / 2,
                      boySprite_->y() + boySprite_->boundingBox().size.height + 20);
}

void Stage32::hitBoy() {
    showBoy(kBoyHit);
    // The factors build up over the punches: after five the boy is at about 0.59 of his height and
    // 1.28 of his width. goNextRound and resetStage set the scale back to 1.
    boySprite_->setScaleY(float(double(boySprite_->scaleY()) * 0.9));
    boySprite_->setScaleX(float(double(boySprite_->scaleX()) * 1.05));
    SoundManager::playEffect(kPunchSound);
}

// Reached from the end of the punches; the delay leaves the flattened boy in view before the fail.
void Stage32::displayFail() {
    scheduleOnce(&Stage32::callFail, kFailDelay);
}

void Stage32::callFail(float) {
    callInstantFail("INSTANT_FAIL_STAGE32_TAP_WRONG");
}

void Stage32::timerTimeOut() {
    stopTimerModeTimer();
    callInstantFail("INSTANT_FAIL_STAGE32_TIME_OUT");
}

// Arcade play: a bad verdict, 10 s counted for the sum, and the next one a second later.
void Stage32::callInstantFail(const char* reason) {
    // True means the play is over, with no penalty added. Otherwise the sum costs 10 s;
    // afterPenalty then goes through displayPassRound, which waits a second gap, so startToPlay
    // follows 2 s after the bad verdict.
    if (instantFail(reason)) return;
    gameStatus = GAME_STATUS_FAILED;
    displayRoundResult(ROUND_RESULT_BAD);
    timeTotal_ += kArcadePenalty;
    scheduleOnce(&Stage32::afterPenalty, kRoundGap);
}

void Stage32::afterPenalty(float) {
    // roundCount is the number of sums asked by now, so 8 ends the play and 7 still leaves one to
    // come.
    if (roundCount > kSums - 1)
        displayPassGame();
    else
        displayPassRound();
}

// --- between sums and at the end

void Stage32::displayPassRound() {
    gameStatus = GAME_STATUS_PASSED;
    scheduleOnce(&Stage32::nextRoundLater, kRoundGap);
}

void Stage32::nextRoundLater(float) {
    startToPlay();
}

void Stage32::displayPassGame() {
    gameStatus = GAME_STATUS_PASSED;
    // The mean in milliseconds over all eight sums, penalties included: seven answers of 1 s and
    // one failed sum make 17 s, so the score is 2125.
    totalScore = float(double(timeTotal_) * 1000 / kSums);
    scheduleOnce(&Stage32::goPassLater, kPassDelay);
}

void Stage32::goPassLater(float) {
    goPass();
}

// --- pause: the sums and their items lie deeper than the base reaches

void Stage32::holdSumsForPause() {
    for (Sum& sum : questions_) {
        if (!sum.node) continue;
        // The node carries the action that opens the answer window and the items carry the spins
        // and reveals, so both levels are held, or the two would drift apart. removeSum clears
        // node and items together, so the node test covers the items too.
        holdForPause(sum.node);
        for (eng::MenuItemLabel* item : sum.items) holdForPause(item);
    }
}

void Stage32::pause() {
    StageLayer::pause();
    holdSumsForPause();
}

void Stage32::resume() {
    StageLayer::resume();
}
