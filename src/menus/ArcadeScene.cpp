/*
 * Takes the arcade run through one play: reads the saved run, shows the round it has reached,
 * spins to an open tile and starts the game for that tile's stage. Control passes along by
 * callbacks: entering the screen builds the round, the banner's last action schedules the spin,
 * each step schedules the next, and the final step blinks the tile and hands over to the game.
 * roundStart_ plus a ring slot is the run entry that indexes results_ and goes into cleared_, so
 * current_ must keep the picked slot until saveArcade has used it.
 */
#include "menus/ArcadeScene.h"

#include <fmt/format.h>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/text/LabelBMFont.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "menus/ArcadeRunLists.h"
#include "menus/HomeScene.h"
#include "menus/MenuKit.h"
#include "menus/SelectStageItem.h"
#include "play/GameScene.h"

namespace {

// Loaded by the constructor and unloaded by the destructor; an effect added to the screen needs
// its name here to share that.
constexpr const char* kEffects[] = {"showAvgScore.mp3", "showAvgScoreOut.mp3", "08_rolling.mp3",
                                    "08_jackpotStop.mp3"};
constexpr const char* kClearAlertTag = "120";
constexpr int kNewRunLives = 3;
constexpr int kRounds = 8;
constexpr float kBaseHeight = 0.12f;  // of H: the bottom row stands on it
constexpr std::uint8_t kDimDot = 100;
constexpr float kBannerIn = 0.3f, kBannerStay = 0.9f, kBannerOut = 0.3f, kSpinWait = 0.5f;  // s
constexpr int kFewestSteps = 12, kStepChoices = 5;                                          // 12 to 16 steps
constexpr float kSpinPace = 0.5f;  // s: the rest after a step is this over the steps left

// Rounds 0 to 2 have a picture each and 3 to 7 share the last one. The round must not be negative,
// since it indexes the array.
const char* roundBackground(int round) {
    static constexpr const char* kNames[] = {"select_easy_bg.jpg", "select_normal_bg.jpg",
                                             "select_hard_bg.jpg"};
    return round < 3 ? kNames[round] : "select_insane_bg.jpg";
}

}  // namespace

using namespace jiffy::menus;

eng::Scene* ArcadeScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (ArcadeScene* layer = create()) scene->addChild(layer);
    return scene;
}

ArcadeScene::ArcadeScene() : stageList_(runOrder()) {
    const ArcadeRunLists run = readArcadeRun(DataManager::getStringForKey(SAVE_KEY_ARCADE_RESULTS)->text(),
                                             DataManager::getStringForKey(SAVE_KEY_ARCADE_CLEARED)->text());
    results_ = run.results;
    cleared_ = run.cleared;
    // A resumed run keeps the lives already stored; only a fresh one is given the full number.
    if (run.fresh) DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, kNewRunLives);
    doneCount_ = int(cleared_.size());
    for (const char* effect : kEffects) SoundManager::preloadEffect(effect);
}

ArcadeScene::~ArcadeScene() {
    for (const char* effect : kEffects) SoundManager::unloadEffect(effect);
}

bool ArcadeScene::init() {
    if (!eng::Layer::init()) return false;
    eng::Sprite* background = picture("select_bg01.jpg");
    background->setPosition(D::Center());
    addChild(background, -1);
    difficultyBackground_ = nullptr;
    playHost_ = nullptr;
    return true;
}

void ArcadeScene::onEnter() {
    eng::Layer::onEnter();
    // Entering again must not build the round a second time, nor cover a running game or the end
    // banner.
    if (state_ == kRoulette && tiles_.empty() && !playHost_) prepareSelectStage();
}

void ArcadeScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
}

// The end-of-run alert's observer ends with the screen.
void ArcadeScene::onExit() {
    eng::NotificationCenter::shared().removeObserver(this, kClearAlertTag);
    eng::Layer::onExit();
}

// The roulette chooses by itself, so a tap changes nothing.
void ArcadeScene::touchesBegan(const eng::TouchSet& /*touches*/) {}

void ArcadeScene::prepareSelectStage() {
    // With 48 entries done the division below would give round 8, one past the last.
    if (doneCount_ > kRunEntries - 1) {
        finishArcade();
        return;
    }
    // 13 done entries give round 2, which starts at entry 12.
    const int round = doneCount_ / kRoundSize;
    showRound(round);
    // Set before the tiles are built, because buildTiles takes its stages and numbers from
    // roundStart_.
    roundStart_ = kRoundSize * round;
    roundSize_ = kRoundSize;
    // Without all six tiles the banner and the roulette are not started.
    if (tiles_.empty() && !buildTiles()) return;
    state_ = kRoulette;
    setTouchEnabled(true);
    current_ = -1;
    previous_ = -1;
    for (int k = 0; k < kRoundSize; ++k) {
        SelectStageItem* tile = tiles_[std::size_t(k)];
        addChild(tile, 5);
        const int grade = results_[std::size_t(roundStart_) + std::size_t(k)];
        if (grade != 0) {
            tile->initItem(grade, false);
        } else {
            // The spin starts on the first open slot: grades 3,0,5,0,0,0 put current_ at 1.
            if (current_ == -1) current_ = k;
            tile->initItem(0, true);
        }
    }
    // With all six slots open the spin starts on slot 0, so 12 steps stop on slot 5 and 13 to 16
    // steps on slots 0 to 3.
    rouletteSteps_ = kFewestSteps + eng::Random::shared().below(kStepChoices);
    startShowLevel();
}

// The round's background, and a dot for each round of the run, this one's lit.
void ArcadeScene::showRound(int round) {
    difficultyBackground_ = picture(roundBackground(round));
    difficultyBackground_->setPosition(D::Center());
    addChild(difficultyBackground_, 5);
    for (int i = 0; i < kRounds; ++i) {
        eng::Sprite* dot = picture("select_round.png");
        // The row is centred on the screen: 3.5 is the middle of indices 0 to 7, so the dots run
        // from 0.255 to 0.745 of the width.
        dot->setPosition(D::W() * (0.5f + 0.07f * (float(i) - 3.5f)), 0.1f * D::H());
        dot->setOpacity(i == round ? 255 : kDimDot);
        addChild(dot, 6);
    }
}

// The six tiles of the round's stages, each with its thumbnail and its number in the run, in ring
// order. False when a tile's picture is missing (the tiles so far stay).
bool ArcadeScene::buildTiles() {
    for (int b = 0; b < kRoundSize; ++b) {
        const int stage = stageList_[std::size_t(roundStart_) + std::size_t(b)];
        auto* tile = Utility::createSprite<SelectStageItem>("select_stage01.png");
        if (!tile) return false;
        const float w = tile->contentSize().width, h = tile->contentSize().height;
        eng::Sprite* thumbnail = picture(thumbnailOf(stage));
        thumbnail->setPosition(w / 2, h / 2);
        tile->addChild(thumbnail, -2);
        tile->stageId = stage;
        tile->setAnchorPoint({0.5f, 0});
        // Tiles 0 to 2 fill the left column from the top down and 3 to 5 the right one. Heights
        // count up from the bottom row, so tile 0 stands two tile heights above it.
        const float y0 = kBaseHeight * D::H();
        if (b < 3)
            tile->setPosition(D::CX() - w / 2, y0 + float(2 - b) * h);
        else
            tile->setPosition(D::CX() + w / 2, y0 + float(2 - (b - 3)) * h);
        tiles_.push_back(tile);
        eng::Sprite* badge = picture("select_digital.png");
        badge->setAnchorPoint({0.5f, 1});
        const eng::Rect box = tile->boundingBox();
        badge->setPosition(0.1f * box.size.width, box.size.height);
        tile->addChild(badge, 3);
        auto* number = eng::LabelBMFont::create(std::to_string(roundStart_ + b + 1), kNumberFont);
        number->setColor(eng::kWhite);
        number->setPosition(badge->contentSize().width / 2, badge->contentSize().height / 2);
        badge->addChild(number);
    }
    // Swapping the ends of the left column makes the slots run clockwise, up the left side and
    // down the right. The badges keep their list numbers, so slot 0 shows roundStart_ + 3.
    std::swap(tiles_[0], tiles_[2]);  // array index = ring slot
    return true;
}

void ArcadeScene::startShowLevel() {
    eng::Sprite* banner = picture("select_average.png");
    banner->setPosition(1.5f * D::W(), D::CY());
    addChild(banner, 10);
    const float bw = banner->contentSize().width, bh = banner->contentSize().height;
    eng::Node* label = Utility::createLabelNode("到达\n关卡", "ArialMT", 42, "");
    label->setPosition(0.5f * bw, 0.8f * bh);
    banner->addChild(label);
    // Counts the stage about to be picked, so it runs from 1 to 48 and fits the two digits that
    // addDigitPictures can draw.
    addDigitPictures(banner, doneCount_ + 1, 0.5f * bw, 0.45f * bh);
    // The actions run in turn for 1.5 s in all: 0.3 in, 0.9 at rest, 0.3 out. The last callback
    // removes the banner and schedules the roulette, so it has to stay at the end.
    banner->runAction(eng::sequence(eng::call([this] { playSoundIn(); }),
                                    eng::easeBackOut(eng::moveTo(kBannerIn, D::Center())),
                                    eng::delay(kBannerStay), eng::call([this] { playSoundOut(); }),
                                    eng::easeBackIn(eng::moveTo(kBannerOut, {-0.5f * D::W(), D::CY()})),
                                    eng::callWithNode([this](eng::Node* node) { finishShowLevel(node); })));
}

void ArcadeScene::finishShowLevel(eng::Node* banner) {
    if (banner) banner->removeFromParent(true);
    scheduleOnce(&ArcadeScene::rouletteStep, kSpinWait);
}

void ArcadeScene::rouletteStep(float /*dt*/) {
    selectStage();
}

// One step of the spin: selects the tile at current_, counts down, then finds the slot for the
// next step and schedules it. A 12-step spin rests 0.5 / 11, about 0.045 s, after the first step
// and slows to 0.5 s before the last.
void ArcadeScene::selectStage() {
    SoundManager::playEffect("08_rolling.mp3");
    if (current_ < 0) return;  // no open tile: the mended lists never leave a round so
    // The old tile is deselected before the new one is selected. When one open tile is left both
    // are the same, and the other order would leave it deselected.
    if (previous_ != -1) tiles_[std::size_t(previous_)]->deSelected();
    tiles_[std::size_t(current_)]->beSelected();
    if (--rouletteSteps_ <= 0) {
        pick();
        return;
    }
    // With 5 or 11 entries done, the next one completes its round and there is nothing to choose
    // between. Zero steps make the next call, scheduled without a rest, go straight to pick.
    if ((doneCount_ + 1) % kRoundSize == 0) rouletteSteps_ = 0;
    previous_ = current_;
    // The search runs from the next slot up to 5 and then again from 0. With only slots 1 and 4
    // open, slot 4 leads past 5 to slot 1; a lone open slot leads back to itself.
    int next = (current_ + 1) % kRoundSize;
    int found = -1;
    for (int k = next; k < kRoundSize && found == -1; ++k)
        if (tiles_[std::size_t(k)]->available) found = k;
    for (int k = 0; k < kRoundSize && found == -1; ++k)
        if (tiles_[std::size_t(k)]->available) found = k;
    current_ = found == -1 ? previous_ : found;
    scheduleOnce(&ArcadeScene::rouletteStep, rouletteSteps_ > 0 ? kSpinPace / float(rouletteSteps_) : 0);
}

void ArcadeScene::pick() {
    SelectStageItem* tile = tiles_[std::size_t(current_)];
    // The choice is stored before playStage creates the game.
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_STAGE, tile->stageId);
    // Three blinks of 0.2 s, with 0.1 s before and 0.3 s after, make 1 s. Each blink ends on
    // beSelected, so the tile is left selected when the game takes over.
    tile->runAction(
        eng::sequence(eng::delay(0.1f),
                      eng::repeat(eng::sequence(eng::call([tile] { tile->deSelected(); }), eng::delay(0.1f),
                                                eng::call([tile] { tile->beSelected(); }), eng::delay(0.1f)),
                                  3),
                      eng::delay(0.3f), eng::call([this] { showStageTitle(); })));
}

void ArcadeScene::showStageTitle() {
    state_ = kPlaying;
    setTouchEnabled(false);
    if (difficultyBackground_) difficultyBackground_->removeFromParent(true);
    // The removal can free the sprite, so the pointer must not outlive it.
    difficultyBackground_ = nullptr;
    SoundManager::playEffect("08_jackpotStop.mp3");
    playStage();
}

void ArcadeScene::playStage() {
    setTouchEnabled(false);
    // This takes the tiles off the layer too, so the game is added after it and the bare pointers
    // in tiles_ are dropped below. current_ and roundStart_ stay, as saveArcade needs them.
    removeAllChildren(true);
    playHost_ = GameScene::create();
    if (playHost_) addChild(playHost_, 10);
    tiles_.clear();
}

// Records the outcome of the picked stage. With roundStart_ 12 and current_ 4 the grade goes to
// entry 16. A grade of 0 adds nothing, so the entry stays open, but the run is stored all the
// same. Call it once per play: a second call with a grade would append the entry again.
void ArcadeScene::saveArcade(int /*stage*/, int grade) {
    if (grade > 0 && current_ >= 0) {
        const int entry = roundStart_ + current_;
        cleared_.push_back(entry);
        results_[std::size_t(entry)] = grade;
    }
    doneCount_ = int(cleared_.size());
    // The best count only ever rises here.
    if (DataManager::getIntegerForKey(SAVE_KEY_ARCADE_BEST) < doneCount_)
        DataManager::setIntegerForKey(SAVE_KEY_ARCADE_BEST, doneCount_);
    storeRun();
}

// The cleared list is written before the results. If the run ends between the two, the new entry
// is named but still has grade 0, and readArcadeRun drops it, so that stage is open again.
void ArcadeScene::storeRun() {
    const std::string cleared = joinNumbers(cleared_);
    const std::string results = joinNumbers(results_);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED, cleared);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED_COPY, cleared);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS, results);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS_COPY, results);
}

// Resets the stored run only: the copy keys and the lists in memory keep their values, and
// finishArcade still works out the average from results_ afterwards.
void ArcadeScene::resetArcade() {
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_STAGE, 0);
    DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED, "");
    DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS, "");
}

void ArcadeScene::finishArcade() {
    setTouchEnabled(false);
    state_ = kFinished;
    resetArcade();
    int stars = 0;
    // A grade is one more than its stars, so grades 1 to 7 count 0 to 6. The division rounds down:
    // 143 stars over 48 entries average 2, the letter d.
    for (int grade : results_) stars += std::max(grade - 1, 0);
    const int average = stars / kRunEntries;

    eng::Sprite* banner = picture("select_average.png");
    banner->setPosition(1.5f * D::W(), D::CY());
    addChild(banner, 10);
    const float bw = banner->contentSize().width, bh = banner->contentSize().height;
    eng::Node* label = Utility::createLabelNode("游戏结束\n平均", "ArialMT", 42, "");
    label->setPosition(0.5f * bw, 0.8f * bh);
    banner->addChild(label);
    eng::Sprite* letter = picture(fmt::format("Result_Scene_{}.png", averageLetter(average)));
    letter->setPosition(0.5f * bw, 0.45f * bh);
    banner->addChild(letter);
    banner->runAction(eng::easeBackOut(eng::moveTo(kBannerIn, D::Center())));

    // Registered before the alert is shown, so that the answer finds its listener.
    eng::NotificationCenter::shared().addObserver(this, kClearAlertTag,
                                                  [this](eng::Object* answer) { alertListener(answer); });
    AlertManager::showAlert(
        Utility::localizeString("ALERT_ARCADE_CLEAR_TITLE"),
        withNumber(Utility::localizeString("ALERT_ARCADE_CLEAR_MSG"), int(stageList_.size())), kClearAlertTag,
        {Utility::localizeString("ALERT_BUTTON_OK")});
}

void ArcadeScene::alertListener(eng::Object* answer) {
    const auto* result = dynamic_cast<AlertResult*>(answer);
    if (!result || result->tag != kClearAlertTag) return;
    // Removed before the scene changes, so a second answer cannot replace the scene again.
    eng::NotificationCenter::shared().removeObserver(this, kClearAlertTag);
    eng::Director::shared().replaceScene(HomeScene::scene());
}

void ArcadeScene::playSoundIn() {
    SoundManager::playEffect("showAvgScore.mp3");
}

void ArcadeScene::playSoundOut() {
    SoundManager::playEffect("showAvgScoreOut.mp3");
}
