#include "play/GameScene.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/render/PackageFiles.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "host/PlayHostSeam.h"
#include "play/InstructionLayer.h"
#include "play/MenuScreens.h"
#include "play/PauseLayer.h"
#include "play/ResultScene.h"
#include "play/ScoreFormat.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"
#include "play/StageRegistry.h"

bool FixedStageMode = false;

namespace {

constexpr std::array kDropSounds = {"dropTitle01.mp3", "dropTitle02.mp3", "dropTitle03.mp3"};
constexpr float kBannerTime = 2.0f;  // s before the instruction card
constexpr int kFixedStage = 25;
constexpr int kPackSize = 24;
constexpr int kFirstLineIndex = 2;  // the banner's lines come after its picture and number

// The sheets whose pictures a round may show first at any moment: the button row, count-in,
// verdicts, the instant fail and the pause overlay. The demonstration's are added once the stage
// says which it shows.
constexpr std::array kPlaySheets = {"00_play", "00_countin", "00_verdicts", "00_instant", "00_overlays"};
// Pictures of other sheets that a play shows first at some moment of its own: the verdicts and
// penalties of stage 9's sheet that many stages show mid-round. The result screen's first pictures
// (its backdrop under the step ending the play, its panel and their fonts) come too.
constexpr std::array kSharedPictures = {"09_fraction01.png", "09_fraction02.png", "09_fraction03.png",
                                        "09_fraction04.png", "09_fraction05.png"};

// Decodes on the loading thread, while the banner and the card show, what a play would otherwise
// decode inside its steps the first time it shows it: its stage's sheet and the shared ones.
void preloadPictures(const std::vector<std::string>& names) {
    std::vector<std::string> files;
    files.reserve(names.size());
    for (const std::string& name : names) files.push_back(Utility::addSuffix(name));
    eng::TextureCache::shared().preload(files);
}

void preloadPicturesOfStage(int stage) {
    const std::string prefix = fmt::format("{:02d}_", stage);
    std::vector<std::string> names;
    for (const auto& [sheet, pictures] : eng::packagePictureSheets()) {
        const bool shared = std::find(kPlaySheets.begin(), kPlaySheets.end(), sheet) != kPlaySheets.end();
        if (shared || sheet.starts_with(prefix)) names.insert(names.end(), pictures.begin(), pictures.end());
    }
    names.insert(names.end(), kSharedPictures.begin(), kSharedPictures.end());
    names.insert(names.end(), ResultScene::firstPictures().begin(), ResultScene::firstPictures().end());
    preloadPictures(names);
}

std::function<void()>& resumeAllHandler() {
    static std::function<void()> handler;
    return handler;
}

// The host's fake intro starts a play through this, as the card's play button does.
bool enterStageOfPlayHost(eng::Node* node) {
    auto* host = dynamic_cast<GameScene*>(node);
    if (host) host->enterStage();
    return host != nullptr;
}

}  // namespace

GameScene::GameScene() {
    for (const char* sound : kDropSounds) SoundManager::preloadEffect(sound);
    // Whenever a play host exists, the host's fake intro can reach it.
    jiffy::setEnterStageHook(&enterStageOfPlayHost);
}

GameScene::~GameScene() {
    for (const char* sound : kDropSounds) SoundManager::unloadEffect(sound);
    SoundManager::unloadEffect("08_jackpotStop.mp3");
}

eng::Scene* GameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (GameScene* host = create()) scene->addChild(host);
    return scene;
}

GameScene* GameScene::create() {
    return eng::makeAutoreleased<GameScene>();
}

void GameScene::setResumeAllHandler(std::function<void()> handler) {
    resumeAllHandler() = std::move(handler);
}

int GameScene::displayNumberOf(int stage, bool arcade, bool secondPack) {
    std::string order = secondPack ? STAGE_ORDER_PACK1 : STAGE_ORDER_PACK0;
    if (arcade) order = std::string(STAGE_ORDER_PACK0) + "," + STAGE_ORDER_PACK1;
    const std::vector<std::string> stages = Utility::split(order, ",");
    const std::string wanted = std::to_string(stage);
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i] == wanted) return int(i) + 1 + (!arcade && secondPack ? kPackSize : 0);
    return 0;
}

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    const bool stageMode = DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1;
    if (FixedStageMode) {
        stageNumber_ = kFixedStage;
        DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, kFixedStage);
    } else {
        stageNumber_ =
            DataManager::getIntegerForKey(stageMode ? SAVE_KEY_CURRENT_STAGE : SAVE_KEY_ARCADE_STAGE);
    }
    displayNumber_ =
        displayNumberOf(stageNumber_, !stageMode, DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK));
    buildTitleCard();
    addTitleLines();
    return true;
}

void GameScene::buildTitleCard() {
    titleCard_ = eng::LayerColor::create({0, 0, 0, 0});
    addChild(titleCard_, 2);
    eng::Sprite* background = jiffy::makeSprite("select_bg01.jpg");
    background->setPosition(D::Center());
    titleCard_->addChild(background, -1);

    // The number is no text key: a system-font label as the label helper would make for it.
    eng::LabelTTF* number = eng::LabelTTF::create(fmt::format("关卡 {}", displayNumber_), "ArialMT", 42);
    number->setColor(eng::kBlack);
    number->setAnchorPoint({1, 0.5f});
    number->setPosition(0.95f * D::W(), 0.9f * D::H());
    titleCard_->addChild(number, 1);
}

// Each line of the title on a collapsed strip of its own, unfolded one after another on entry.
void GameScene::addTitleLines() {
    const std::string key = fmt::format("STAGE_{:02d}_TITLE", stageNumber_);
    const std::string title = Utility::localizeString(key);
    const bool bitmapFont = Utility::getCurrenLanguage() == 0 || title == key;
    const std::vector<std::string> lines = Utility::split(title, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        eng::LayerColor* strip = eng::LayerColor::create({0, 0, 0, 0});
        strip->setPosition(0, 0.2f * D::H() * (1 - float(i)));
        eng::Node* label = nullptr;
        if (bitmapFont)
            label = eng::LabelBMFont::create(lines[i], "cartoonist_315px.fnt", 0, eng::TextAlignment::Center);
        else
            label = eng::LabelTTF::create(lines[i], "ArialMT", 40, {}, eng::TextAlignment::Center);
        label->setPosition(strip->contentSize().width / 2, 0.5f * D::H());
        strip->addChild(label);
        strip->setScaleX(0);
        titleCard_->addChild(strip);
        titleLines_.push_back(strip);
    }
}

void GameScene::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter::shared().addObserver(
        this, "CLICK_AD", [this](eng::Object* value) { notificationListener(value); });
    dropTitleLines();
    scheduleOnce(
        "enterInstruction", [this](float) { enterInstruction(); }, kBannerTime);
}

void GameScene::dropTitleLines() {
    const float drop = 30 * D::H() / 480;
    for (std::size_t i = 0; i < titleLines_.size(); ++i) {
        const int index = kFirstLineIndex + int(i);
        titleLines_[i]->runAction(eng::sequence(
            eng::delay(float(index) * 0.25f + 0.02f), eng::easeOut(eng::scaleTo(0.25f, 1), 0.2f),
            eng::call([this, index] { playEffect(index - kFirstLineIndex); }), eng::moveBy(0.1f, {0, -drop}),
            eng::moveBy(0.1f, {0, drop})));
    }
}

void GameScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedData();
    preloadPicturesOfStage(stageNumber_);
}

void GameScene::onExit() {
    eng::NotificationCenter::shared().removeObserver(this, "CLICK_AD");
    eng::Layer::onExit();
}

void GameScene::enterInstruction() {
    if (instructionLayer_ || !titleCard_) return;
    instructionLayer_ = InstructionLayer::create();
    if (instructionLayer_) addChild(instructionLayer_, 2);
    titleCard_->removeFromParent(true);
    titleCard_ = nullptr;
    titleLines_.clear();
}

void GameScene::prepareStage() {
    if (stage_) return;
    StageLayer* stage = jiffy::createStage(stageNumber_);
    if (!stage) {
        leaveForTitleScreen();
        return;
    }
    const jiffy::ScoreFormat format = jiffy::scoreFormatOfStage(stageNumber_);
    stage->scoreFormat = format.format;
    stage->scoreUnit = format.unit;
    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1 && instructionLayer_)
        instructionLayer_->showScoreGaps(stage->maxThreshold(), stage->minThreshold(),
                                         DataManager::getStarOfStage(stageNumber_));
    stage_ = stage;
    addChild(stage, 1);
    preloadPictures(stage->borrowedPictures());
    preloadPictures(stage->controlDemoPictures());  // the stage tells its kind when it enters
}

// Without a stage the card would wait for ever.
void GameScene::leaveForTitleScreen() {
    eng::log(eng::LogLevel::Warning, "GameScene", "no stage {}", stageNumber_);
    eng::Director::shared().replaceScene(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
}

void GameScene::enterStage() {
    if (stageEntered_ || !instructionLayer_ || !stage_) return;
    stageEntered_ = true;
    instructionLayer_->removeFromParent(true);
    instructionLayer_ = nullptr;
    stage_->stopTutorial();
}

void GameScene::pause(bool stopDirector) {
    if (pauseLayer_ && stopDirector) {
        pauseLayer_->setStopFlag(true);
        eng::Director::shared().stopAnimation();
    }
    if (!pauseLayer_) {
        pauseLayer_ = PauseLayer::create();
        if (pauseLayer_) {
            pauseLayer_->setStopFlag(stopDirector);
            addChild(pauseLayer_, 3);
        }
    }
    if (stopDirector && !blockLayer_) {
        blockLayer_ = BlockAllTouchLayer::create();
        if (blockLayer_) addChild(blockLayer_, 10);
    }
    if (stage_) stage_->pause();
}

void GameScene::resume() {
    if (pauseLayer_) pauseLayer_->removeFromParent(true);
    pauseLayer_ = nullptr;
    if (blockLayer_) blockLayer_->removeFromParent(true);
    blockLayer_ = nullptr;
    if (stage_) stage_->resume();
}

void GameScene::notificationListener(eng::Object* value) {
    // Before the card is gone there is no play to hold.
    if (!stage_ || instructionLayer_) return;
    const auto* number = dynamic_cast<BoxedNumber<int>*>(value);
    const int v = number ? number->getValue() : -1;
    if (v == 0) {
        pause(true);
    } else if (v == 1) {
        pause(false);
    } else {
        if (blockLayer_) blockLayer_->removeFromParent(true);
        blockLayer_ = nullptr;
        if (pauseLayer_) pauseLayer_->setStopFlag(false);
        if (resumeAllHandler()) resumeAllHandler()();
    }
}

void GameScene::playEffect(int index) {
    if (index >= 0 && index < int(kDropSounds.size()))
        SoundManager::playEffect(kDropSounds[std::size_t(index)]);
}
