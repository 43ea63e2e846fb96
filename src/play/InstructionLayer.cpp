/*
 * Builds its pictures once the enter transition has finished, has the parent GameScene prepare the
 * stage a moment later, and offers the play button when notification "888" arrives. A tap near
 * that button, or the notification itself under FastPassMode, calls the host's enterStage.
 * playShown_ separates the two phases: until it is set, touches are claimed but do nothing.
 * showScoreGaps is called from outside and needs the card to exist already. Pictures can fail to
 * load, so the sprite pointers may stay null and the methods are written to carry on without them.
 */
#include "play/InstructionLayer.h"

#include <fmt/format.h>

#include <string>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "host/AdAdapters.h"
#include "play/GameScene.h"
#include "play/ResultRules.h"
#include "play/ScoreFormat.h"
#include "play/StageTypes.h"

namespace {

constexpr const char* kStageEnteredNotification = "888";
constexpr eng::Color4B kGround{124, 190, 22, 255};
constexpr eng::Color3B kCardInk{134, 55, 1};
constexpr eng::Color3B kMarkInk{6, 23, 2};
constexpr float kButtonRowHeight = 0.1041667f;  // of the screen height
constexpr float kButtonRowHeightOnTablets = 0.087890625f;
constexpr const char* kCardTextFont = "cartoonist_133px.fnt";
constexpr const char* kMarkFont = "BigNoodleTitling_120px.fnt";
constexpr float kPrepareDelay = 0.1f;  // s after entering before the stage is made
constexpr float kBarRise = 1;          // s for the grade bar to bounce up
// Longer than kBarRise, so the marker starts to blink after the bar has come to rest.
constexpr float kMarkerWait = 1.2f;    // s before the best marker blinks
constexpr float kMarkerBlinks = 0.8f;  // s of four blinks
constexpr float kMusicDuringPlay = 0.15f;

// Null when the layer has no parent or the parent is not a GameScene, so callers test the result.
// It is looked up at each use instead of being stored.
GameScene* playHost(eng::Node* card) {
    return dynamic_cast<GameScene*>(card->parent());
}

}  // namespace

// The registered callback captures this, so the registration must not outlive the layer.
InstructionLayer::~InstructionLayer() {
    eng::NotificationCenter::shared().removeObserver(this, kStageEnteredNotification);
}

bool InstructionLayer::init() {
    if (!eng::Layer::init()) return false;
    playShown_ = false;
    return true;
}

// The order matters: the card is placed from the ground's size, so the ground comes first, and the
// observer is registered before the delayed prepareStage runs, so an "888" posted during the
// preparation still finds a listener and a built button.
void InstructionLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    auto* ground = eng::LayerColor::create(kGround);
    addChild(ground, -1);
    buildButtonRow();
    buildCard(ground);
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    eng::NotificationCenter::shared().addObserver(
        this, kStageEnteredNotification, [this](eng::Object* payload) { lodingFinishListener(payload); });
    // Preparation runs from an action and not in this call, so entering completes first. The host
    // is looked up when the action fires.
    runAction(eng::sequence(eng::delay(kPrepareDelay), eng::call([this] {
                                if (GameScene* host = playHost(this)) host->prepareStage();
                            })));
}

// The play button is created hidden but sets the measure of the whole row: its scale brings it to
// the row height, and the loading word takes the same scale. With a screen height of 960 and the
// ordinary fraction the row is 100 high, so a picture 50 high gets scale 2.
void InstructionLayer::buildButtonRow() {
    playButton_ = Utility::createSprite<eng::Sprite>("title_btplay.png");
    float scale = 1;
    if (playButton_) {
        playButton_->setVisible(false);
        playButton_->setAnchorPoint({0, 1});
        playButton_->setPosition(0, D::H());
        const float height = playButton_->boundingBox().size.height;
        const std::string target(D::getTargetResource().nameView());
        const float row =
            target == "R_iPad2" || target == "R_iPad3" ? kButtonRowHeightOnTablets : kButtonRowHeight;
        // A picture without height keeps scale 1, which avoids a division by zero.
        if (height > 0) scale = row * D::H() / height;
        playButton_->setScale(scale);
        addChild(playButton_, 1);
    }
    wordSprite_ = Utility::createSprite<eng::Sprite>("title_loading.png");
    if (wordSprite_) {
        wordSprite_->setAnchorPoint({0, 1});
        wordSprite_->setScale(scale);
        const eng::Size word = wordSprite_->boundingBox().size;
        const float rowHeight = playButton_ ? playButton_->boundingBox().size.height : 0;
        // The anchor is the top left corner, so half the word's size is taken off in x and added
        // in y to centre it. With height 960, a row of 100 and a word 60 high, the top lies at 940
        // and the middle at 910, the middle of the row.
        wordSprite_->setPosition(D::CX() - word.width / 2, D::H() - rowHeight / 2 + word.height / 2);
        addChild(wordSprite_, 1);
    }
}

void InstructionLayer::buildCard(eng::Node* ground) {
    card_ = Utility::createSprite<eng::Sprite>("title_blog.png");
    // Without the card picture there is no number, picture or instruction either, and card_ stays
    // null, which showScoreGaps checks.
    if (!card_) return;
    card_->setAnchorPoint({0.5f, 0.5f});
    card_->setPosition(ground->contentSize().width / 2, ground->contentSize().height / 2);
    ground->addChild(card_, 0);
    GameScene* host = playHost(this);
    // Two numbers are in play: this one selects the picture file and the text key, while the
    // display number below is just for the label. Without a host both are 0.
    const int stage = host ? host->getStageNumber() : 0;
    addStagePicture(stage);
    // The play host's number as the player knows it; it already counts the second pack's 24. A stage
    // in neither pack's order (29, 43: no menu opens them) shows 0, as its banner does.
    const int shown = host ? host->getDisplayNumber() : 0;
    auto* number = eng::LabelTTF::create(fmt::format("关卡 {}", shown), "ArialMT", 42);
    number->setColor(kCardInk);
    number->setPosition(0.3f * card_->contentSize().width, 0.75f * card_->contentSize().height);
    card_->addChild(number, 1);
    numberLabel_ = number;
    addInstruction(stage);
}

void InstructionLayer::addStagePicture(int stage) {
    const eng::Size cardSize = card_->contentSize();
    eng::Sprite* frame = Utility::createSprite<eng::Sprite>("select_stage01.png");
    if (!frame) return;
    frame->setPosition(0.79f * cardSize.width, 0.8f * cardSize.height);
    card_->addChild(frame, 1);
    // Stage 7 looks for "select_image07.png". The file test needs the name as addSuffix returns
    // it, while createSprite is given the bare name. A stage without its own picture falls back to
    // number 24.
    std::string name = fmt::format("select_image{:02d}.png", stage);
    if (!eng::FileUtils::shared().isFileExist(std::string(Utility::addSuffix(name.c_str()))))
        name = "select_image24.png";
    if (eng::Sprite* picture = Utility::createSprite<eng::Sprite>(name.c_str())) {
        picture->setPosition(frame->contentSize().width / 2, frame->contentSize().height / 2);
        frame->addChild(picture, -2);
    }
}

// Language 0 uses the bitmap font. So does a key without a translation, recognised by the lookup
// handing the key itself back (for stage 7 "STAGE_07_INTRO"), which is then the text on the card.
// Other languages go through createLabelNode, whose result may be null.
void InstructionLayer::addInstruction(int stage) {
    const eng::Size cardSize = card_->contentSize();
    const std::string key = fmt::format("STAGE_{:02d}_INTRO", stage);
    const std::string text = Utility::localizeString(key.c_str());
    eng::Node* label = nullptr;
    if (Utility::getCurrenLanguage() == 0 || text == key) {
        label =
            eng::LabelBMFont::create(text, kCardTextFont, 0.85f * cardSize.width, eng::TextAlignment::Left);
        label->setPosition(0.5f * cardSize.width, 0.45f * cardSize.height);
    } else {
        label = Utility::createLabelNode(key.c_str(), "ArialMT", 16, "");
        if (!label) return;
        label->setPosition(0.5f * cardSize.width, 0.3f * cardSize.height);
        // Alignment and box are set when the label really is a LabelTTF. The box is 0.6 of the
        // card high and placed at 0.3, so with a centred anchor it reaches from the card's foot to
        // 0.6 of its height.
        if (auto* ttf = dynamic_cast<eng::LabelTTF*>(label)) {
            ttf->setHorizontalAlignment(eng::TextAlignment::Left);
            ttf->setDimensions({0.85f * cardSize.width, 0.6f * cardSize.height});
        }
    }
    Utility::setLabelNodeColor(label, kCardInk);
    card_->addChild(label, 1);
}

void InstructionLayer::lodingFinishListener(eng::Object* /*unused*/) {
    // playShown_ makes a repeated notification leave the button where it is, since a second random
    // draw would move it under the player's finger.
    if (!playShown_ && playButton_) {
        playShown_ = true;
        const float x = jiffy::result::playButtonX(eng::Random::shared().next(), D::W(),
                                                   playButton_->contentSize().width);
        playButton_->setPosition(x, D::H());
        playButton_->setVisible(true);
        placeWordBesidePlayButton();
    }
    // Starts play without a tap. It stands outside the block above, so it does not depend on the
    // button's picture having loaded.
    if (FastPassMode)
        if (GameScene* host = playHost(this)) host->enterStage();
}

// Called once the button has its final position, because the word's side depends on it. If the new
// texture cannot be loaded, the loading word keeps its picture but still moves.
void InstructionLayer::placeWordBesidePlayButton() {
    if (!wordSprite_) return;
    if (eng::Texture* play =
            eng::TextureCache::shared().addImage(std::string(Utility::addSuffix("title_play.png")))) {
        wordSprite_->setTexture(play);
        // The new picture may differ in size from the loading word, so the rectangle is set
        // together with the texture.
        wordSprite_->setTextureRect({{0, 0}, play->contentSize()});
    }
    // On a screen 640 wide with a button 100 wide the limit below is 270 and the gap 10. A button
    // at 300 puts a word 120 wide at 170, and a button at 200 puts it at 310. The height stays as
    // buildButtonRow set it.
    const float x = playButton_->x();
    const float gap = D::W() / 64;
    // Right of where the button would be centred, the word goes to its left; else to its right.
    if (x > D::W() / 2 - playButton_->contentSize().width / 2)
        wordSprite_->setPosition(x - wordSprite_->boundingBox().size.width - gap, wordSprite_->y());
    else
        wordSprite_->setPosition(x + playButton_->boundingBox().size.width + gap, wordSprite_->y());
}

// Returns true on every path, hit or miss, because a touch has to be claimed to be swallowed.
// playButton_ needs no null check after the first line, as playShown_ is set only when the button
// exists.
bool InstructionLayer::touchBegan(eng::Touch* touch) {
    if (!playShown_) return true;
    // The hit area is larger than the picture by margins taken from the screen size.
    const eng::Rect box = Utility::getBoundingBox(playButton_, 0.2f * D::W(), 0.1f * D::H());
    if (box.containsPoint(touch->location())) {
        SoundManager::setBackgroundMusicVolume(kMusicDuringPlay);
        SoundManager::playEffect("gen_click.mp3");
        if (GameScene* host = playHost(this)) host->enterStage();
        AdMgr::showAD();
    }
    return true;
}

// Returns without a bar when the current stage has no compare key or the card was not built, so it
// has to come after onEnterTransitionDidFinish.
void InstructionLayer::showScoreGaps(float max, float min, int /*stars*/) {
    const int stage = DataManager::getIntegerForKey(SAVE_KEY_CURRENT_STAGE);
    if (DataManager::getCompareKeyOfStage(stage) == COMPARE_KEY_NONE || !card_) return;
    gradeBar_ = Utility::createSprite<eng::Sprite>("score01.png");
    if (!gradeBar_) return;
    const eng::Size bar = gradeBar_->contentSize();
    // Starts two bar heights below the card's lower edge. The bounce at the end moves it up by the
    // same amount, so its centre comes to rest on that edge.
    gradeBar_->setPosition(0.5f * card_->contentSize().width, -2 * bar.height);
    card_->addChild(gradeBar_, 5);
    // Six marks have five gaps between them. MAX 10 and MIN 20 give step 2 and the marks 10, 12,
    // 14, 16, 18, 20; where a higher score is better the step is negative.
    const float step = (min - max) / 5;
    // The last 2.5% of the width stays free at the right. A bar 400 wide has slots of 65, with the
    // marks centred at 32.5, 97.5 and so on to 357.5.
    const float slot = (bar.width - 0.025f * bar.width) / 6;
    const std::string format = jiffy::scoreFormatOfStage(stage).format;
    for (int i = 0; i < 6; ++i) {
        auto* mark =
            eng::LabelBMFont::create(jiffy::result::formatScore(format, double(max + float(i) * step)),
                                     kMarkFont, 0, eng::TextAlignment::Right);
        mark->setAnchorPoint({0.5f, 0.1f});
        mark->setPosition(slot / 2 + float(i) * slot, 0.2f * bar.height);
        mark->setColor(kMarkInk);
        gradeBar_->addChild(mark);
    }
    bestMarker_ = Utility::createSprite<eng::Sprite>("score02.png");
    if (bestMarker_) {
        // The fraction runs from right to left. On a bar 400 wide a best score equal to MIN gives
        // 0 and x 390; one equal to MAX gives 5/6 and x 65, the right end of the first slot.
        const float u = jiffy::result::bestMarkerFraction(DataManager::getScoreOfStage(stage), max, min);
        bestMarker_->setPosition(0.975f * bar.width - 6 * slot * u, 0.55f * bar.height);
        gradeBar_->addChild(bestMarker_, 0);
        // Blinking switches the marker's visibility, so the last step shows it explicitly,
        // whatever state the blink ends in.
        bestMarker_->runAction(
            eng::sequence(eng::delay(kMarkerWait), eng::blink(kMarkerBlinks, 4),
                          eng::callWithNode([this](eng::Node* node) { setVisible(node); })));
    }
    gradeBar_->runAction(eng::easeBounceOut(eng::moveBy(kBarRise, {0, 2 * bar.height})));
}

void InstructionLayer::setVisible(eng::Node* node) {
    node->setVisible(true);
}
