/*
 * Runs the screen that follows a play, as a chain of steps recorded in step_: a score panel and a
 * grade scale slide in, the score counts up while the grade lights come on, and then one of
 * several endings runs. resetPassWithScoreAndStar has to fill outcome_ and the formats before the
 * scene is entered, because onEnter starts the chain and the later steps read them. Each step
 * starts the next through an action's final call, a one-shot timer or a direct call. The star
 * count separates pass from fail, and the saved game mode picks the stage or arcade form. Touches
 * act according to step_ and touchFlag_: a tap during the count skips it, and a tap in a waiting
 * step presses a button that replaces the scene.
 */
#include "play/ResultScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"
#include "host/ProjUtil.h"
#include "play/GameScene.h"
#include "play/LoadingLayer.h"
#include "play/MenuScreens.h"
#include "play/ResultScoreStandardNode.h"

namespace r = jiffy::result;

namespace {

constexpr float kTilt = 14;            // degrees, clockwise, of the score panel and the grade scale
constexpr float kSlideIn = 0.2f;       // s
constexpr float kAfterSlideIn = 0.5f;  // s
constexpr float kDrift = 8;            // s for the score panel to drift to the left edge
constexpr float kSlowDrift = 60;       // s, once the count is done
constexpr float kNewBestDelay = 0.4f;  // s from the end of the count to the new-best show
// This and the next two are seconds from finishCount, or from a skip, to runStep04. This one has
// to stay longer than kNewBestDelay, or the ending would begin before the new-best show appears.
constexpr float kEndAfterNewBest = 3.5f;
constexpr float kEndAfterCount = 2;
constexpr float kEndAfterSkip = 0.2f;
constexpr float kLightFlash = 0.08f;  // s a picture of the flashing light
constexpr float kShakeStep = 0.03f;   // s between the moves of the shake
constexpr float kFall = 0.3f;         // s the boy falls
constexpr float kCageDrop = 0.1f;     // s
constexpr float kShoutDelay = 0.3f;   // s from the fail screen to its shout and its buttons
constexpr float kLeaveDelay = 0.3f;   // s from the loading overlay to stage selection
// Out of 255, so the veil behind the cage darkens the screen by about 35%.
constexpr std::uint8_t kVeilOpacity = 89;
constexpr float kPanelMargin = 6;  // points between the score panel and the screen's edges

// Points a node tilted like this falls for each point it moves right. At 14 degrees that is about
// 0.25, so 320 points across go with about 80 down. The sign of the rotation is dropped, so
// callers choose the direction themselves.
float tiltSlope(const eng::Node* node) {
    return std::fabs(std::tan(node->rotation() / 180 * 3.14159265358979f));
}

// Counts decoded characters, not bytes: "70分" is 3 here though it takes 5 bytes in UTF-8. The
// scale choices in buildScorePanel depend on this.
std::size_t characterCount(const std::string& text) {
    return eng::decodeUtf8(text).size();
}

// The texts of the fail lines hold one "%s"; the value goes in its place. The translated text is
// never used as a format.
std::string fillPlaceholder(std::string text, const std::string& value) {
    // Just the first "%s" is replaced, and a text without one comes back unchanged, so the value
    // is then not shown.
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// A null sprite is ignored, and a picture that yields no texture leaves the old one showing. The
// texture rectangle is set along with the texture because the pictures may differ in size, and the
// old rectangle would cut or overrun the new one.
void swapPicture(eng::Sprite* sprite, const std::string& picture) {
    if (!sprite) return;
    if (eng::Texture* texture =
            eng::TextureCache::shared().addImage(std::string(Utility::addSuffix(picture.c_str())))) {
        sprite->setTexture(texture);
        sprite->setTextureRect({{0, 0}, texture->contentSize()});
    }
}

// A button that was not created counts as not hit, so the press handling can test its buttons
// without checking each pointer first.
bool hits(eng::Sprite* button, eng::Vec2 location) {
    return button && Utility::getBoundingBox(button).containsPoint(location);
}

}  // namespace

// Built once, at the first call, and shared by reference afterwards. onEnter looks these names up
// in the texture cache as they stand, without Utility::addSuffix.
const std::vector<std::string>& ResultScene::firstPictures() {
    static const std::vector<std::string> pictures = {"FBrank_bg.jpg",
                                                      "Result_Scene_score01.png",
                                                      "Result_Scene_score02.png",
                                                      "Result_Scene_score03.png",
                                                      "Result_Scene_score04.png",
                                                      "Result_Scene_f.png",
                                                      "Magnum_220px.png",
                                                      "WhiteRabbit_210px.png",
                                                      "Continuum_Bold_652px.png"};
    return pictures;
}

eng::Scene* ResultScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (ResultScene* layer = create()) scene->addChild(layer);
    return scene;
}

// Puts up the background and a "calculating" text for the time before the chain starts. The text
// shares z -1 with the background, and runStep01 later adds a fresh background at that z, after
// the text.
bool ResultScene::init() {
    if (!eng::Layer::init()) return false;
    setBackground("FBrank_bg.jpg");
    if (eng::Node* calculating =
            Utility::createLabelNode("RESULT_CALULATING_SCORE", "Arial-BoldMT", 45, "Magnum_220px.fnt")) {
        calculating->setPosition(D::Center());
        Utility::setLabelNodeColor(calculating, eng::kWhite);
        addChild(calculating, -1);
    }
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(true);
    return true;
}

// Hands over the result of the play and returns the scene to its starting state. Missing
// thresholds count as 0, and two equal ones make Thresholds::direction() -1, as if a lower score
// were better.
void ResultScene::resetPassWithScoreAndStar(int friendPlace, float previousBest, float score,
                                            float gradingFactor, const std::string& scoreFormat,
                                            const std::string& scoreUnit, int stars, GAME_STATUS playState,
                                            const std::vector<float>& thresholds, FBRecord* beatenFriend) {
    step_ = kStep_Waiting;
    newBest_ = false;
    friendPlace_ = friendPlace;
    scoreFormat_ = scoreFormat;
    scoreUnit_ = scoreUnit;
    playState_ = playState;
    outcome_.thresholds = {!thresholds.empty() ? thresholds[0] : 0, thresholds.size() > 1 ? thresholds[1] : 0,
                           gradingFactor};
    outcome_.score = score;
    outcome_.previousBest = previousBest;
    outcome_.stars = stars;
    outcome_.newRecord = playState == GAME_STATUS_NEW_RECORD;
    // The mode is read once here, so preloading, the new-best rule and the choice of ending agree
    // even if the saved value changes while the screen is up.
    outcome_.stageMode = isStageMode();
    beatenFriend_ = beatenFriend;
    newBestBackdrop_ = newBestLight_ = nullptr;
    firstButton_ = secondButton_ = stageFailRetryButton_ = nullptr;
}

bool ResultScene::isStageMode() const {
    return DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) == 1;
}

// On one device model the screen makes no sound but its clicks.
bool ResultScene::soundAllowed() const {
    return !ProjUtil::isSamsungS2();
}

void ResultScene::gatedEffect(const char* file) {
    if (soundAllowed()) SoundManager::playEffect(file);
}

void ResultScene::playSoundForString(const std::string& file) {
    gatedEffect(file.c_str());
}

void ResultScene::onEnter() {
    eng::Layer::onEnter();
    // Collects the first pictures that are already cached. Nothing is loaded here: a picture
    // missing from the cache is passed over.
    for (const std::string& picture : firstPictures())
        if (eng::Texture* texture = eng::TextureCache::shared().textureForKey(picture))
            firstPictures_.emplace_back(texture);
    setTouchEnabled(true);
    // Taps do nothing until runStep03 sets this, since there is no count to skip while the panel
    // slides in.
    touchFlag_ = false;
    if (soundAllowed()) SoundManager::stopBackgroundMusic();
    // The order matters: the pictures and sounds are queued by preloadMethod before runStep01
    // starts the steps that will ask for them.
    runAction(eng::sequence(eng::call([this] { publishFBScore(); }), eng::call([this] { preloadMethod(); }),
                            eng::call([this] { runStep01(); })));
}

// The play's pictures go a few a step over the slide-in: freed at once they would stall the step
// that ends the play.
void ResultScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    eng::Director::shared().purgeCachedDataOverSteps();
}

// Uploads something only when this play is a new record with grade S, since no other result can
// have raised the count. The figure sent is the number of stages from 1 to 50 saved with more than
// 5 stars, so seven such stages send "7".
void ResultScene::publishFBScore() {
    if (playState_ != GAME_STATUS_NEW_RECORD || outcome_.stars != 6) return;
    int stagesWithS = 0;
    for (int stage = 1; stage <= 50; ++stage)
        if (DataManager::getStarOfStage(stage) > 5) ++stagesWithS;
    ProjUtil::doSdkUploadScore(fmt::format("{}", stagesWithS));
}

void ResultScene::preloadMethod() {
    const int stars = outcome_.stars;
    if (soundAllowed()) {
        SoundManager::preloadBackgroundMusic("themeMusic.mp3");
        for (const char* effect : {"gen_click.mp3", "09_throw.mp3", "ComboMax.mp3", "normalScore.mp3",
                                   "hiScore02.mp3", "hiScore01.mp3", "getGradeS.mp3"})
            SoundManager::preloadEffect(effect);
        // Starts at -1 because showStars asks for the sound before it raises lightIndex_: -1 is
        // the sound of light 0 and 5 that of light 6, which makes seven sounds in all.
        for (int i = -1; i <= 5; ++i) SoundManager::preloadEffect(r::risingSound(i));
        if (stars == 0)
            for (const char* effect :
                 {"failDrop.mp3", "cageDrop.mp3", outcome_.stageMode ? "failShout.mp3" : "gen_click.mp3"})
                SoundManager::preloadEffect(effect);
    }
    // Decoded on the loading thread while the panel slides in and the count runs: each is shown
    // 0.7 s or more after the screen comes in (decoding them here took a third of a second). One
    // asked for before it arrives is decoded then, as ever.
    std::vector<std::string> pictures;
    // The suffix is added here just as swapPicture adds it, so that the preloaded name is the one
    // looked up later.
    auto cache = [&pictures](const std::string& picture) {
        pictures.push_back(Utility::addSuffix(picture.c_str()));
    };
    // The lights stop at the grade reached, so higher letters are not needed: 2 stars queue the
    // pictures for f, e and d.
    for (int g = 0; g <= stars && g <= 6; ++g) cache(r::gradePicture(g));
    for (const char* picture :
         {"Result_Scene_new01.png", "Result_Scene_new02.png", "Result_Scene_light01.png",
          "FBrank_button01.png", "FBrank_button02.png", "FBrank_button03.png"})
        cache(picture);
    if (stars >= 1) {
        if (playState_ == GAME_STATUS_NEW_RECORD)
            for (const char* picture :
                 {"Result_Scene_bg.png", "Result_Scene_high.png", "Result_Scene_light02.png",
                  "Result_Scene_light03.png", "Result_Scene_light04.png"})
                cache(picture);
        for (const char* picture : {"FBrank_top.png", "FBrank_ranked01.png", "FBrank_ranked03.png",
                                    "FBrank_head01.png", "FBrank_head02.png"})
            cache(picture);
    } else {
        for (const char* picture :
             {"arcade_bg.jpg", "fail_shadow .png", "fail_boy.png", "fail_word.png", "fail_prison.png"})
            cache(picture);
        if (outcome_.stageMode)
            for (const char* picture :
                 {"fail_button01.png", "fail_button02.png", "fail_kanban.png", "arcade_button06.png"})
                cache(picture);
        else
            for (const char* picture :
                 {"fail_button03.png", "arcade_button04.png", "fail_life01.png", "fail_life02.png"})
                cache(picture);
    }
    eng::TextureCache::shared().preload(pictures);
}

// Replaces the background along with everything attached to it; the new-best backdrop and the
// tickers are its children and go too. If the picture cannot be made, background_ ends up null and
// showHighScore then does nothing.
void ResultScene::setBackground(const char* picture) {
    if (background_) background_->removeFromParent(true);
    background_ = Utility::createSprite<eng::Sprite>(picture);
    if (!background_) return;
    background_->setPosition(D::Center());
    addChild(background_, -1);
}

// --- the count-up

void ResultScene::runStep01() {
    step_ = kStep_Panel;
    setBackground("FBrank_bg.jpg");
    scoreNode_ = eng::Node::create();
    scoreNode_->setPosition(D::W(), 0.7125f * D::H());
    scoreNode_->setRotation(kTilt);
    addChild(scoreNode_, 1);
    gradeScale_ = ResultScoreStandardNode::create();
    gradeScale_->setPosition(0.09375f * D::W(), 0.684f * D::H());
    gradeScale_->setRotation(kTilt);
    addChild(gradeScale_, 1);
    gradeLetter_ = Utility::createSprite<eng::Sprite>("Result_Scene_f.png");
    if (gradeLetter_) {
        gradeLetter_->setPosition(0.5f * D::W(), 0.3f * D::H());
        gradeLetter_->setVisible(false);
        addChild(gradeLetter_, 1);
    }
    listContainer_ = eng::Node::create();  // the friend list's; it stays empty
    addChild(listContainer_, 0);
    // Set before buildScorePanel, which measures the text of this starting value to find the
    // widest number the count will show.
    shownValue_ = r::countStart(outcome_);
    buildScorePanel();
    slideAlongTilt(gradeScale_, D::W());
    slideAlongTilt(scoreNode_, D::W());
    runStep02();
}

// The score and its unit in one tilted row. The count passes every value between its start and
// the score, and the wider of those two texts is the widest it shows: the score label's right edge
// stands where that text ends, so the number grows leftwards into room kept for it and the unit
// never moves. The unit, in the player's language, tucks a twentieth of its width under the
// number's last digit. A row too wide for the screen is shrunk until it fits.
void ResultScene::buildScorePanel() {
    const std::string startText = r::formatScore(scoreFormat_, shownValue_);
    const std::string endText = r::formatScore(scoreFormat_, outcome_.score);
    // Created with the final text only to measure it, then given the starting text and measured
    // again. Counting up from 0 to 120 the end is wider; counting down from 12.50 to 9.50 the
    // start is.
    auto* score = eng::LabelBMFont::create(endText, "Continuum_Bold_652px.fnt");
    const float endWidth = score->contentSize().width;
    Utility::setLabelNodeString(score, startText.c_str());
    const float widest = std::max(endWidth, score->contentSize().width);
    score->setAnchorPoint({1, 0.5f});
    scoreNode_->addChild(score);
    scoreLabel_ = score;
    const std::string unitText = Utility::localizeString(scoreUnit_);
    auto* unit = eng::LabelTTF::create(unitText, "Arial-BoldMT", 60);
    unit->setAnchorPoint({0, 0.5f});
    unit->setColor(eng::kWhite);
    scoreNode_->addChild(unit);
    unitLabel_ = unit;
    auto* shadow = eng::LabelTTF::create(unit->string(), "Arial-BoldMT", 60);
    shadow->setColor(eng::kBlack);
    // 2.5 points on a screen 320 wide, growing with the screen. The shadow is a child of the unit,
    // so this offset, to the right and down, is scaled with the unit as well.
    const float k = 2.5f * D::W() / 320;
    shadow->setPosition(unit->contentSize().width * 0.5f + k, unit->contentSize().height * 0.5f - k);
    unit->addChild(shadow, -1);
    // The starting text decides the size: "0" keeps full scale, while "12.50", with 5 characters,
    // takes both labels to 0.75. A unit of more than 4 characters then gets 0.65 whichever of the
    // two it had.
    if (characterCount(startText) > 3) {
        score->setScale(0.75f);
        unit->setScale(score->scale());
    }
    if (characterCount(unitText) > 4) unit->setScale(0.65f);
    // Sets the score label's right edge so that the widest text would begin at the node's origin,
    // then puts the unit against it and measures the row. It works from the current scales, so it
    // has to run again after each change of scale.
    auto place = [&] {
        const float right = widest * score->scale();
        score->setPosition(right, score->boundingBox().size.height * 0.08f);
        unit->setPosition(right - 0.05f * unit->boundingBox().size.width, -0.02f * D::H());
        measurePanelReach(widest * score->scale());
    };
    place();
    const float room = D::W() - 2 * kPanelMargin;
    // The span is the one measured on the screen, tilt included. On a screen 320 wide the room is
    // 308, so a row reaching over 385 has both scales multiplied by 0.8, which keeps the
    // proportion of number to unit.
    if (const float span = panelRight_ - panelLeft_; span > room) {
        score->setScale(score->scale() * room / span);
        unit->setScale(unit->scale() * room / span);
        place();
    }
}

// How far the row reaches to the left and right of the score node's origin on the screen, with the
// score label at its widest text and the unit's shadow, as the node's tilt turns them.
void ResultScene::measurePanelReach(float scoreWidth) {
    const eng::Rect score = scoreLabel_->boundingBox(), unit = unitLabel_->boundingBox();
    const float shadow = 2.5f * D::W() / 320 * unitLabel_->scale();
    // The label may be showing a narrower text than the widest one, so the left end is taken from
    // the right edge, which stays put, and not from the label's own box.
    const float minX = score.maxX() - scoreWidth, maxX = std::max(score.maxX(), unit.maxX() + shadow);
    const float minY = std::min(score.minY(), unit.minY() - shadow),
                maxY = std::max(score.maxY(), unit.maxY());
    // A clockwise turn by a (y up) takes (x, y) to x cos a + y sin a across the screen.
    const float a = scoreNode_->rotation() / 180 * 3.14159265358979f;
    const float c = std::cos(a), s = std::sin(a);
    // Under a tilt the outermost point is a corner, and which one depends on the sign of the sine,
    // so both the lower and the upper corner are tried at each end.
    panelLeft_ = std::min(minX * c + minY * s, minX * c + maxY * s);
    panelRight_ = std::max(maxX * c + minY * s, maxX * c + maxY * s);
}

// The drift's end: the row's left end a margin in from the left edge, further along its tilt.
eng::Vec2 ResultScene::driftTarget() const {
    const eng::Vec2 at = scoreNode_->position();
    const float x = kPanelMargin - panelLeft_;
    return {x, at.y + (at.x - x) * tiltSlope(scoreNode_)};
}

// Moves a tilted node by dx to the right (or left) along its slope, at once.
void ResultScene::slideAlongTilt(eng::Node* node, float dx) {
    node->setPosition(node->x() + dx, node->y() - dx * tiltSlope(node));
}

// Undoes the panel's offset from runStep01 at once, then animates it in; the grade scale simply
// travels back the screen width it was moved. The panel's sequence alone leads on to runStep03,
// 0.7 s later.
void ResultScene::runStep02() {
    step_ = kStep_SlideIn;
    slideAlongTilt(scoreNode_, -D::W());
    // In along the tilt until the unit's right end stands a margin in from the right edge.
    const float dx = panelRight_ + kPanelMargin;
    scoreNode_->runAction(eng::sequence(eng::moveBy(kSlideIn, {-dx, dx * tiltSlope(scoreNode_)}),
                                        eng::delay(kAfterSlideIn), eng::call([this] { runStep03(); })));
    gradeScale_->runAction(eng::moveBy(kSlideIn, {-D::W(), D::W() * tiltSlope(gradeScale_)}));
}

// Starts the drift and the count together. lightIndex_ at -1 means that no light is on yet, which
// makes the first showStars call light grade 0 without waiting.
void ResultScene::runStep03() {
    step_ = kStep_Count;
    if (gradeLetter_) gradeLetter_->setVisible(true);
    scoreNode_->runAction(eng::moveTo(kDrift, driftTarget()));
    lightIndex_ = -1;
    lightTime_ = 0;
    countSpeed_ = r::countSpeed(outcome_, shownValue_);
    schedule(&ResultScene::showStars);
    touchFlag_ = true;
    if (FastPassMode) skipToRunStep04();
}

void ResultScene::showGrade(int grade) {
    gradeScale_->setCurrLightIndex(grade);
    swapPicture(gradeLetter_, r::gradePicture(grade));
}

// Advances the count, the lights and the pointer by one frame. Count and pointer reach their ends
// independently, and the step is over only when both have.
void ResultScene::showStars(float dt) {
    shownValue_ += countSpeed_ * dt;
    lightTime_ += dt;
    const int stars = outcome_.stars;
    const float interval = r::lightInterval(lightIndex_, stars);
    bool pointerDone = false;
    // Lights still to come: each time the interval has passed, the next one comes on and its time
    // starts from 0, so the pointer begins again at the right of the new cell. With 2 stars this
    // runs until light 2 is on, and the branch below takes over.
    if (lightIndex_ < stars) {
        if (lightIndex_ == -1 || lightTime_ > interval) {
            gatedEffect(r::risingSound(lightIndex_).c_str());
            lightTime_ = 0;
            ++lightIndex_;
            showGrade(lightIndex_);
        }
        gradeScale_->setCurrTargetPosForScore(lightIndex_, lightTime_ / interval);
    } else {
        // On the play's own grade the pointer stops part of the way. With a limit of 0.4 and an
        // interval of 0.3 s it halts 0.12 s after the light came on.
        float fraction = lightTime_ / interval;
        const float limit = r::pointerLimit(outcome_);
        if (fraction > limit) {
            fraction = limit;
            pointerDone = true;
        }
        gradeScale_->setCurrTargetPosForScore(lightIndex_, fraction);
    }
    const bool countDone = r::countReached(outcome_, shownValue_);
    if (countDone) {
        // The faster drift is stopped first, so that two moves do not pull on the panel at once.
        scoreNode_->stopAllActions();
        scoreNode_->runAction(eng::moveTo(kSlowDrift, driftTarget()));
        // This branch runs on every frame until the pointer is done too, so newBest_ keeps the
        // show from being scheduled more than once.
        if (!newBest_ && r::earnsNewBestShow(outcome_, shownValue_)) {
            newBest_ = true;
            scheduleOnce(&ResultScene::showHighScoreTimer, kNewBestDelay);
        }
        // A frame can carry shownValue_ beyond the score, say from 69.8 to 70.3 for a score of 70,
        // so the final text comes from the score itself.
        Utility::setLabelNodeString(scoreLabel_, r::formatScore(scoreFormat_, outcome_.score).c_str());
    } else {
        Utility::setLabelNodeString(scoreLabel_, r::formatScore(scoreFormat_, shownValue_).c_str());
    }
    if (countDone && pointerDone) finishCount();
}

// Stops the per-frame count, silences the rising sounds and picks the closing ones: two for a new
// best, otherwise one for any pass and an extra one for S. A fail gets none. The new-best case
// also waits longer, to leave time for the show.
void ResultScene::finishCount() {
    unschedule(&ResultScene::showStars);
    if (soundAllowed()) SoundManager::stopAllEffects();
    if (newBest_) {
        gatedEffect("hiScore01.mp3");
        gatedEffect("hiScore02.mp3");
        scheduleOnce(&ResultScene::runStep04Timer, kEndAfterNewBest);
        return;
    }
    if (outcome_.stars == 6) gatedEffect("getGradeS.mp3");
    if (outcome_.stars >= 1) gatedEffect("normalScore.mp3");
    scheduleOnce(&ResultScene::runStep04Timer, kEndAfterCount);
}

// Jumps to the end state of the count: final letter, text, pointer and light, then the ending
// after a short wait. Called by a tap, or at once from runStep03 when FastPassMode is set.
void ResultScene::skipToRunStep04() {
    unschedule(&ResultScene::showStars);
    unschedule(&ResultScene::showHighScoreTimer);
    // The tap may come after finishCount, while step_ is still kStep_Count and the long wait is
    // pending. Cancelling that wait lets the short one below take its place.
    unschedule(&ResultScene::runStep04Timer);
    const int stars = outcome_.stars;
    swapPicture(gradeLetter_, r::gradePicture(stars));
    Utility::setLabelNodeString(scoreLabel_, r::formatScore(scoreFormat_, outcome_.score).c_str());
    gradeScale_->setCurrTargetPosForScore(stars, r::pointerAfterSkip(outcome_));
    gradeScale_->setCurrLightIndex(stars);
    // The count was cut short, so the final score is tested here and not the value it had reached,
    // which may not yet have passed the old best.
    if (!newBest_ && r::earnsNewBestShow(outcome_, outcome_.score)) {
        newBest_ = true;
        showHighScore();
    }
    scheduleOnce(&ResultScene::runStep04Timer, kEndAfterSkip);
}

void ResultScene::showHighScoreTimer(float /*dt*/) {
    showHighScore();
}
void ResultScene::runStep04Timer(float /*dt*/) {
    runStep04();
}

// Prepares the new-best show. The backdrop and the flashing light are created invisible, and
// hightScoreShake reveals them; the tickers are visible from the start. Without a background there
// is nothing to attach to, and the show is left out.
void ResultScene::showHighScore() {
    if (!background_) return;
    const eng::Size ground = background_->contentSize();
    newBestBackdrop_ = Utility::createSprite<eng::Sprite>("Result_Scene_bg.png");
    if (newBestBackdrop_) {
        newBestBackdrop_->setPosition(ground.width / 2, ground.height / 2);
        newBestBackdrop_->setVisible(false);
        background_->addChild(newBestBackdrop_);
    }
    // Made only to read its unscaled width and never added to the scene. Both tickers move by that
    // width each second, so they keep the same speed despite their different scales.
    eng::Sprite* probe = Utility::createSprite<eng::Sprite>("Result_Scene_high.png");
    const float advance = probe ? probe->contentSize().width : 0;  // a ticker B picture's width
    addTicker(3, 51, 2.5f, advance);
    addTicker(4, 102, 1, advance);
    newBestLight_ = Utility::createSprite<eng::Sprite>("Result_Scene_light02.png");
    if (newBestLight_) {
        lightFrame_ = 2;
        newBestLight_->setPosition(D::Center());
        newBestLight_->setOpacity(127);
        newBestLight_->setVisible(false);
        addChild(newBestLight_, 5);
        newBestLight_->runAction(eng::repeatForever(eng::sequence(
            eng::delay(kLightFlash), eng::callWithNode([this](eng::Node* light) { changeLight(light); }))));
    }
    gradeScale_->showHighScore();
}

// Builds one row of equal pictures spaced 1.1 widths apart, at 0, 110 and 220 for a width of 100.
// The row starts half a picture beyond D::W() and then moves left for good, with changePosToRight
// called after each second of movement.
void ResultScene::addTicker(int count, std::uint8_t opacity, float scale, float advance) {
    eng::Node* ticker = eng::Node::create();
    float width = 0;
    for (int n = 0; n < count; ++n) {
        eng::Sprite* high = Utility::createSprite<eng::Sprite>("Result_Scene_high.png");
        if (!high) return;
        high->setOpacity(opacity);
        high->setScale(scale);
        width = high->boundingBox().size.width;
        high->setPosition(float(n) * width * 1.1f, 0);
        ticker->addChild(high);
    }
    ticker->setPosition(D::W() + 0.5f * width, 0.4f * D::H());
    background_->addChild(ticker);
    ticker->runAction(eng::repeatForever(
        eng::sequence(eng::moveBy(1, {-advance, 0}),
                      eng::callWithNode([this](eng::Node* node) { changePosToRight(node); }))));
}

void ResultScene::changeLight(eng::Node* light) {
    // Cycles through pictures 2, 3, 4 and back to 2. showHighScore sets the counter to 2 to match
    // the picture the light is created with.
    lightFrame_ = lightFrame_ + 1 > 4 ? 2 : lightFrame_ + 1;
    swapPicture(dynamic_cast<eng::Sprite*>(light), fmt::format("Result_Scene_light{:02d}.png", lightFrame_));
}

// A ticker's first picture, once fully off the left edge, goes to the end of the row.
void ResultScene::changePosToRight(eng::Node* ticker) {
    if (ticker->childCount() < 2) return;
    ticker->pauseSchedulerAndActions();
    eng::Node* first = ticker->children().front();
    eng::Node* last = ticker->children().back();
    const float width = first->boundingBox().size.width;
    // The ticker moves while its pictures keep their places inside it, so only the world position
    // tells whether one has left the screen. A picture 100 wide is out once its centre is at -50
    // or less.
    const eng::Vec2 anchorInWorld = first->convertToWorldSpace(first->anchorPointInPoints());
    if (anchorInWorld.x + width / 2 <= 0) {
        // Holds the picture alive between removeChild and addChild, when no parent owns it. Adding
        // it again makes it the last child, which keeps the order of the children equal to the
        // order of the row.
        eng::Ref<eng::Node> keep = first;
        first->setPosition(last->x() + 1.1f * width, first->y());
        ticker->removeChild(first, false);
        ticker->addChild(first);
    }
    ticker->resumeSchedulerAndActions();
}

void ResultScene::hightScoreShake() {
    if (newBestBackdrop_) newBestBackdrop_->setVisible(true);
    if (newBestLight_) newBestLight_->setVisible(true);
    const float h = D::H();
    std::vector<eng::Action*> parts;
    // Jumps that swing between 3% of the height above and 3% below, and add up to 0, so that the
    // nodes end where they began. With five waits in between, the shake lasts 0.15 s.
    for (float dy : {0.03f, -0.06f, 0.06f, -0.06f, 0.06f, -0.03f}) {
        if (!parts.empty()) parts.push_back(eng::delay(kShakeStep));
        parts.push_back(eng::moveBy(0, {0, dy * h}));
    }
    eng::Action* shake = eng::sequence(parts);
    // An action instance drives one node, so the first two nodes get copies and the grade scale
    // takes the original.
    if (scoreNode_) scoreNode_->runAction(shake->clone());
    if (gradeLetter_) gradeLetter_->runAction(shake->clone());
    if (gradeScale_) gradeScale_->runAction(shake);
}

// The fork between the endings: no star means the fail ending in either mode, and a pass goes on
// by mode. The drift is stopped first so that the panel holds still.
void ResultScene::runStep04() {
    step_ = kStep_Ending;
    if (scoreNode_) scoreNode_->stopAllActions();
    const bool passed = outcome_.stars >= 1;
    if (!passed) return runFailStep01();
    if (outcome_.stageMode)
        runStagePassStep01();
    else
        runArcadePassStep01();
}

// --- the endings

void ResultScene::runStagePassStep01() {
    step_ = kStep_StagePass;
    if (soundAllowed()) SoundManager::playBackgroundMusic("themeMusic.mp3");
    if (scoreNode_) scoreNode_->stopAllActions();
    runStagePassStep04();
}

// Both buttons rise from below the screen to rest 15% of their height above its lower edge: one
// 100 high has its centre at 65. The second one's action continues the chain, and if that button
// is missing the next step is called directly, or touches would stay off after a skipped count.
void ResultScene::runStagePassStep04() {
    step_ = kStep_StagePassButtons;
    firstButton_ = Utility::createSprite<eng::Sprite>("FBrank_button01.png");
    secondButton_ = Utility::createSprite<eng::Sprite>("FBrank_button02.png");
    auto rise = [this](eng::Sprite* button, float x, eng::Action* after) {
        button->setPosition(x, -0.5f * D::H());
        addChild(button, 3);
        button->runAction(
            eng::sequence(eng::moveTo(kSlideIn, {x, 0.65f * button->boundingBox().size.height}), after));
    };
    if (firstButton_) rise(firstButton_, 0.15f * D::W(), nullptr);
    if (secondButton_)
        rise(secondButton_, 0.5f * D::W(), eng::call([this] { runStagePassStep05(); }));
    else
        runStagePassStep05();
}

void ResultScene::runStagePassStep05() {
    step_ = kStep_StagePassWaits;
    if (!DataManager::getBoolForKey(SAVE_KEY_FIRST_PASS_DONE))
        DataManager::setBoolForKey(SAVE_KEY_FIRST_PASS_DONE, true);
    touchFlag_ = true;
}

// An arcade pass shows no buttons and waits for no tap: the arcade menu replaces this scene at
// once.
void ResultScene::runArcadePassStep01() {
    step_ = kStep_ArcadePass;
    if (soundAllowed()) SoundManager::playBackgroundMusic("themeMusic.mp3");
    eng::Director::shared().replaceScene(jiffy::makeMenuScene(jiffy::MenuScreen::Arcade));
}

void ResultScene::runFailStep01() {
    step_ = kStep_Fall;
    setBackground("arcade_bg.jpg");
    // Measured before the letter's anchor and scale change, since the shadow, the fall and the
    // squash are all placed by this box. Without a letter, an empty box at the same height stands
    // in for it.
    const eng::Rect letter =
        gradeLetter_ ? gradeLetter_->boundingBox() : eng::Rect{D::CX(), 0.3f * D::H(), 0, 0};
    // The space before the dot belongs to the name, and preloadMethod spells it the same way.
    if (eng::Sprite* shadow = Utility::createSprite<eng::Sprite>("fail_shadow .png")) {
        shadow->setPosition(D::CX(), letter.minY() + 0.2f * shadow->boundingBox().size.height);
        addChild(shadow, -1);
    }
    eng::Sprite* boy = Utility::createSprite<eng::Sprite>("fail_boy.png");
    if (!boy) return runFailStep02();
    boy->setPosition(0.25f * D::W(), 1.5f * D::H());
    addChild(boy, 1);
    const eng::Size boySize = boy->boundingBox().size;
    if (eng::Sprite* word = Utility::createSprite<eng::Sprite>("fail_word.png")) {
        const eng::Size wordSize = word->boundingBox().size;
        word->setPosition(boySize.width + 0.4f * wordSize.width, 0.5f * wordSize.height);
        boy->addChild(word, 1);
    }
    const r::FallTiming t = r::fallTiming(boy->y(), letter.maxY(), letter.minY(), boySize.height, kFall);
    if (gradeLetter_) {
        // Moves the anchor to the letter's foot and lowers its position by half the height to
        // match, so it does not jump. The scaling to height 0 then flattens it onto its foot: a
        // letter 100 high centred at 144 is squashed down to 94.
        gradeLetter_->setAnchorPoint({0.5f, 0});
        gradeLetter_->setPosition(gradeLetter_->x(), gradeLetter_->y() - letter.size.height / 2);
        gradeLetter_->runAction(
            eng::sequence(eng::delay(t.toTop), eng::scaleTo(t.squash, 3, 0), eng::call([this] {
                              gradeLetter_->removeFromParent(true);
                              gradeLetter_ = nullptr;
                          })));
    }
    const float x = boy->x();
    // His position is his centre, so half his height is added to put his feet on the letter's top
    // and then on its foot. The second move takes as long as the squash, so he sinks with the
    // letter as it flattens.
    boy->runAction(eng::sequence(eng::moveTo(t.toTop, {x, letter.maxY() + 0.5f * boySize.height}),
                                 eng::moveTo(t.squash, {x, letter.minY() + 0.5f * boySize.height}),
                                 eng::call([this] { playSoundForString("failDrop.mp3"); }), eng::delay(0.2f),
                                 eng::call([this] { runFailStep02(); })));
}

// Clears away the panel and the scale, then drops the cage. They are removed before the texture
// cleanup, so that the pictures only they used can be freed, and the two label pointers are
// cleared because those labels go with the panel.
void ResultScene::runFailStep02() {
    step_ = kStep_Cage;
    if (scoreNode_) scoreNode_->removeFromParent(true);
    if (gradeScale_) gradeScale_->removeFromParent(true);
    scoreNode_ = scoreLabel_ = unitLabel_ = nullptr;
    gradeScale_ = nullptr;
    eng::TextureCache::shared().removeUnusedTexturesOverSteps();
    auto* veil = eng::LayerColor::create({0, 0, 0, 255});
    veil->setOpacity(0);
    addChild(veil, 1);
    // The veil waits until the cage has landed and then darkens in one jump. At z 1 it lies under
    // the cage at 2 and the buttons at 3.
    veil->runAction(eng::sequence(eng::delay(kCageDrop),
                                  eng::callWithNode([](eng::Node* n) { n->setOpacity(kVeilOpacity); })));
    eng::Sprite* cage = Utility::createSprite<eng::Sprite>("fail_prison.png");
    if (!cage) return runFailStep03();
    // Anchored at its foot, the cage starts just above the screen and drops until it stands on the
    // lower edge. The chain goes on when it lands, or directly if its picture is missing.
    cage->setAnchorPoint({0.5f, 0});
    cage->setPosition(D::CX(), D::H());
    addChild(cage, 2);
    cage->runAction(eng::sequence(eng::moveTo(kCageDrop, {D::CX(), 0}),
                                  eng::call([this] { playSoundForString("cageDrop.mp3"); }),
                                  eng::call([this] { runFailStep03(); })));
}

void ResultScene::runFailStep03() {
    step_ = kStep_FailChosen;
    if (outcome_.stageMode)
        runStageFailStep01();
    else
        runArcadeFailStep01();
}

// Places the button in the upper left with a gap of 15% of its own size: one 80 wide has its
// centre at 52 and its left edge at 12. Returns null when the picture cannot be made.
eng::Sprite* ResultScene::addCornerButton(const char* picture) {
    eng::Sprite* button = Utility::createSprite<eng::Sprite>(picture);
    if (!button) return nullptr;
    const eng::Size size = button->boundingBox().size;
    button->setPosition(0.65f * size.width, D::H() - 0.65f * size.height);
    addChild(button, 3);
    return button;
}

// Adds one message to the board, in the board's own coordinates. The right anchor lines up the
// ends of both lines at 77% of the width, so longer texts grow to the left.
eng::Node* ResultScene::addFailLine(eng::Sprite* board, const char* key, const std::string& value,
                                    float height) {
    eng::Node* line = Utility::createLabelNode(key, "Arial-BoldMT", 16, "BigNoodleTitling_120px.fnt");
    if (!line) return nullptr;
    const eng::Size size = board->contentSize();
    Utility::setLabelNodeString(line, fillPlaceholder(Utility::localizeString(key), value).c_str());
    line->setAnchorPoint({1, 0.5f});
    line->setPosition(0.77f * size.width, height * size.height);
    board->addChild(line);
    return line;
}

void ResultScene::runStageFailStep01() {
    step_ = kStep_StageFail;
    firstButton_ = addCornerButton("fail_button01.png");
    const std::string score = r::scoreText(scoreFormat_, outcome_.score, scoreUnit_);
    const std::string need = r::needText(scoreFormat_, outcome_.thresholds, scoreUnit_);
    if (eng::Sprite* board = Utility::createSprite<eng::Sprite>("fail_kanban.png")) {
        board->setPosition(D::CX(), 0.55f * D::H());
        addChild(board, 3);
        failLines_[0] = addFailLine(board, "RESULT_FAIL_REASON_MSG1", score, 0.63f);
        failLines_[1] = addFailLine(board, "RESULT_FAIL_REASON_MSG2", need, 0.45f);
        stageFailRetryButton_ = Utility::createSprite<eng::Sprite>("arcade_button06.png");
        if (stageFailRetryButton_) {
            // The retry button is a child of this layer, not of the board, so it is placed by the
            // board's box on the layer. Its centre is 7.5% of the board's height above the lower
            // edge: at 115 for a board 200 high that starts at 100.
            const eng::Rect box = board->boundingBox();
            stageFailRetryButton_->setPosition(box.minX() + 0.5f * box.size.width,
                                               box.minY() + 0.075f * box.size.height);
            addChild(stageFailRetryButton_, 3);
        }
    }
    runStageFailStep02();
}

// The last step of both fail endings. touchFlag_ has to be set again here because a tap that
// skipped the count has cleared it.
void ResultScene::enterWaitingStep(int step) {
    step_ = step;
    runAction(eng::sequence(eng::delay(kShoutDelay), eng::call([this] {
                                playSoundForString("failShout.mp3");
                                touchFlag_ = true;
                            })));
}

void ResultScene::runStageFailStep02() {
    enterWaitingStep(kStep_StageFailWaits);
}

void ResultScene::runArcadeFailStep01() {
    step_ = kStep_ArcadeFail;
    firstButton_ = addCornerButton("fail_button03.png");
    secondButton_ = Utility::createSprite<eng::Sprite>("arcade_button04.png");
    if (secondButton_) {
        secondButton_->setPosition(0.495f * D::W(), D::CY());
        addChild(secondButton_, 3);
        addHearts();
    }
    runArcadeFailStep02();
}

// Draws three empty hearts and lays a full one over each of the first `lives` slots: 2 lives fill
// slots 0 and 1, and more than 3 look like 3. They are children of the continue button, so it has
// to exist first.
void ResultScene::addHearts() {
    const int lives = DataManager::getIntegerForKey(SAVE_KEY_ARCADE_LIVES);
    const eng::Size button = secondButton_->contentSize();
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* empty = Utility::createSprite<eng::Sprite>("fail_life02.png");
        if (!empty) return;
        const eng::Vec2 at = r::heartSlot(i, button, empty->boundingBox().size.width);
        empty->setPosition(at);
        secondButton_->addChild(empty);
        if (i >= lives) continue;
        if (eng::Sprite* full = Utility::createSprite<eng::Sprite>("fail_life01.png")) {
            full->setPosition(at);
            secondButton_->addChild(full);
        }
    }
}

void ResultScene::runArcadeFailStep02() {
    enterWaitingStep(kStep_ArcadeFailWaits);
}

// --- touches and the ways out

bool ResultScene::touchBegan(eng::Touch* touch) {
    if (!touchFlag_) return false;
    if (step_ == kStep_Count) {
        // Cleared before the skip, so a second tap cannot skip again; the waiting step of the
        // ending turns it back on.
        touchFlag_ = false;
        skipToRunStep04();
        return false;
    }
    pressButtonAt(touch->location());
    return false;
}

// Turns off touches before leaving, so that a second tap cannot start another change of scene. A
// null scene means that the caller arranges the change itself, as the ways to stage selection do.
void ResultScene::leaveBy(eng::Scene* next) {
    setTouchEnabled(false);
    touchFlag_ = false;
    if (next) eng::Director::shared().replaceScene(next);
}

// Returns true when a button took the press. In any step other than the three waiting ones nothing
// reacts, whatever touchFlag_ says.
bool ResultScene::pressButtonAt(eng::Vec2 at) {
    auto click = [] { SoundManager::playEffect("gen_click.mp3"); };
    if (step_ == kStep_StagePassWaits) {
        if (hits(firstButton_, at)) {
            click();
            leaveBy(GameScene::scene());
            return true;
        }
        if (hits(secondButton_, at)) {
            click();
            leaveBy(nullptr);
            checkShowGameOverOrNot();
            return true;
        }
        return pressFriendButtonAt(at);
    } else if (step_ == kStep_StageFailWaits) {
        if (hits(firstButton_, at)) {
            click();
            leaveBy(nullptr);
            goStageSelectScene();
            return true;
        }
        if (hits(stageFailRetryButton_, at)) {
            click();
            if (soundAllowed()) {
                SoundManager::stopBackgroundMusic();
                SoundManager::playBackgroundMusic("themeMusic.mp3");
            }
            leaveBy(GameScene::scene());
            return true;
        }
    } else if (step_ == kStep_ArcadeFailWaits) {
        const bool home = hits(firstButton_, at);
        if (!home && !hits(secondButton_, at)) return false;
        click();
        if (soundAllowed()) SoundManager::playBackgroundMusic("themeMusic.mp3");
        if (home) {
            leaveBy(jiffy::makeMenuScene(jiffy::MenuScreen::Home));
        } else {
            // The lives are read again at the press: below 1 the button leads to the arcade's
            // game-over screen, otherwise back to the arcade menu.
            const bool noLife = DataManager::getIntegerForKey(SAVE_KEY_ARCADE_LIVES) < 1;
            leaveBy(
                jiffy::makeMenuScene(noLife ? jiffy::MenuScreen::ArcadeGameOver : jiffy::MenuScreen::Arcade));
        }
        return true;
    }
    return false;
}

void ResultScene::goStageSelectScene() {
    if (soundAllowed()) {
        SoundManager::stopBackgroundMusic();
        SoundManager::playBackgroundMusic("themeMusic.mp3");
    }
    // The loading overlay goes up first and the change follows 0.3 s later, so that it can be seen
    // before stage selection is built.
    addChild(LoadingLayer::create());
    const bool extreme = DataManager::getBoolForKey(SAVE_KEY_EXTREME_PACK);
    const std::vector<std::string> order =
        Utility::split(extreme ? STAGE_ORDER_PACK1 : STAGE_ORDER_PACK0, ",");
    // A position beyond the end of the list gives 0, the same as a stage without a saved key. The
    // entries looked up have to begin with a number, because std::stoi throws otherwise.
    auto compareKeyAt = [&order](std::size_t i) {
        return i < order.size() ? DataManager::getCompareKeyOfStage(std::stoi(order[i])) : 0;
    };
    // The pack's first stage was just finished for the first time: stage selection shows its unlock.
    const int flag = compareKeyAt(1) == 0 && compareKeyAt(0) != 0 ? 1 : 0;
    runAction(eng::sequence(eng::delay(kLeaveDelay), eng::call([flag] {
                                Utility::getInstance()->delayToGotoStageSelectScene(flag);
                            })));
}

void ResultScene::checkShowGameOverOrNot() {
    goStageSelectScene();
}
