// The instant fail: the referee's show, then the fail screen; once, a hint at the retry button.
#include "core/D.h"
#include "core/DataManager.h"
#include "core/SoundManager.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/text/LabelTTF.h"
#include "play/FailLayer.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace {

// Ends a play on the spot: instantFail checks that the mode allows it, cleans up and counts the
// fail, runInstantFailShow sends the pictures across the screen, and the sign's last action calls
// executeFail, which puts the fail screen in place of the play. On the one fail that shows the
// hint, that last action is never set up, so the play waits for a touch instead. gameStatus ties
// the steps together: it turns to failed at the start, and executeFail does nothing if it has
// changed by the end of the show.
constexpr float kMoveIn = 0.2f;   // s
constexpr float kStay = 1.0f;     // s
constexpr float kMoveOut = 0.4f;  // s
constexpr float kWobble = 15;     // degrees each way, 0.1 s
constexpr int kHintAtFail = 5;    // the fifth instant fail ever shows the hint
constexpr const char* kHintText = "使用立即重试按钮可快速重玩这个阶段。现在点击重试！";

// Every picture of the show carries the same tag, so they can be found as one group whatever their
// z.
eng::Sprite* addShowPicture(eng::Node* layer, const char* picture, eng::Vec2 at, int z) {
    eng::Sprite* sprite = jiffy::makeSprite(picture);
    sprite->setPosition(at);
    layer->addChild(sprite, z, StageLayer::kInstantFailTag);
    return sprite;
}

// In, stay, out: the referees' and the sign's way across the screen.
eng::Action* crossing(eng::Vec2 stop, eng::Vec2 exit, float easeInRate) {
    // The three parts add up to 0.2 + 1.0 + 0.4 = 1.6 s; an action chained behind a crossing
    // starts only then.
    return eng::sequence(eng::easeIn(eng::moveTo(kMoveIn, stop), easeInRate), eng::delay(kStay),
                         eng::easeOut(eng::moveTo(kMoveOut, exit), 0.3f));
}

}  // namespace

bool StageLayer::instantFail(const char* reason) {
    const GAME_STATUS before = gameStatus;
    gameStatus = GAME_STATUS_FAILED;
    if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) != 1 || RunWithOutInstantFail) {
        // A false return leaves the status as it was found, so the caller can go on with the play.
        gameStatus = before;
        return false;
    }
    cleanup();
    // The way on is the retry button, also where the stage had switched touches off.
    setTouchEnabled(true);
    const int count = DataManager::getIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT, 0);
    // With 4 stored, this fail is the fifth: the hint shows and 5 is stored. From then on count +
    // 1 is 6 and nothing more is written, so the hint can't come back.
    const bool withHint = count + 1 == kHintAtFail;
    if (count < kHintAtFail) DataManager::setIntegerForKey(SAVE_KEY_INSTANT_FAIL_COUNT, count + 1);
    // A std::string must not be built from a null pointer, hence the empty text.
    runInstantFailShow(reason ? reason : "", withHint);
    return true;
}

void StageLayer::runInstantFailShow(const std::string& reason, bool withHint) {
    const float w = D::W(), h = D::H();
    const eng::Vec2 start{2 * w, 0.5f * h}, exit{-1.5f * w, 0.5f * h}, centre = D::Center();

    if (retryButton)
        retryButton->runAction(
            eng::repeatForever(eng::sequence(eng::rotateBy(0.1f, kWobble), eng::rotateBy(0.1f, -kWobble))));

    eng::Sprite* red = addShowPicture(this, "Instant_red.png", start, 28);
    // The red picture gets no way out: it stays at the centre behind the others.
    red->runAction(eng::easeIn(eng::moveTo(kMoveIn, centre), 0.1f));

    eng::Sprite* referee = addShowPicture(this, "Instant_referee01.png", start, 30);
    // The offsets are shares of the picture's own width, known only once the sprite exists, so the
    // position is set a second time. For a width of 200, shift1 is {50, -20} and the stop lies at
    // {50, -40} from the centre.
    const float refereeW = referee->contentSize().width;
    const eng::Vec2 shift1{0.25f * refereeW, -0.1f * refereeW};
    referee->setPosition(start + shift1);
    referee->runAction(crossing(centre + eng::Vec2{shift1.x, 2 * shift1.y}, exit + shift1, 0.6f));

    const eng::Vec2 shift2{0.3f * refereeW, -0.15f * refereeW};
    eng::Sprite* second = addShowPicture(this, "Instant_referee02.png", start + shift2, 29);
    second->runAction(crossing(centre + shift2, exit + shift2, 0.9f));

    eng::Sprite* out = addShowPicture(this, "Instant_out.png", start, 29);
    const float outW = out->contentSize().width;
    const eng::Vec2 shift3{-0.3f * outW, 0.5f * outW};
    out->setPosition(start + shift3);

    SoundManager::playEffect("whistle.mp3");
    runAction(eng::sequence(eng::delay(0.6f), eng::call([this] { playSoundEffect("instantFail01.mp3"); })));

    if (withHint) {
        showRetryHint();  // the sign stays beyond the edge; the player retries
        return;
    }
    // The fail screen is due after 1.6 + 0.1 = 1.7 s. The lambda holds its own copy of reason,
    // since this method has long returned by then.
    out->runAction(eng::sequence(crossing(centre + shift3, exit + shift3, 1.9f), eng::delay(0.1f),
                                 eng::call([this, reason] { executeFail(reason); })));
}

void StageLayer::showRetryHint() {
    retryHintShade_ = eng::LayerColor::create({0, 0, 0, 128});
    retryHintShade_->setContentSize(D::getWinSize());
    // At 21 the shade lies under the retry and pause buttons, which buildButtons adds at 22, so
    // they stay bright.
    addChild(retryHintShade_, 21);

    eng::Sprite* note = jiffy::makeSprite("00_announcement.png");
    // Anchored at its top right corner, the note grows from scale 0 down and to the left, out of
    // the button's position.
    note->setAnchorPoint({1, 1});
    note->setScale(0);
    note->setPosition(retryButton ? retryButton->position() : eng::Vec2{D::W(), 0.95f * D::H()});
    eng::LabelTTF* text = eng::LabelTTF::create(kHintText, "Arial", 22, {270, 250}, eng::TextAlignment::Left,
                                                eng::VerticalAlignment::Center);
    text->setPosition(note->contentSize().width / 2, note->contentSize().height / 2 - 15);
    note->addChild(text);
    note->runAction(eng::sequence(eng::delay(0.5f), eng::easeBackOut(eng::scaleTo(0.3f, 1))));
    addChild(note, 200);
    retryHint_ = note;
}

// Clearing both pointers makes a second call harmless, also when no hint was ever shown.
void StageLayer::removeRetryHint() {
    if (retryHint_) retryHint_->removeFromParent(true);
    if (retryHintShade_) retryHintShade_->removeFromParent(true);
    retryHint_ = nullptr;
    retryHintShade_ = nullptr;
}

void StageLayer::executeFail(const std::string& reason) {
    if (gameStatus != GAME_STATUS_FAILED) return;  // a retry came first
    eng::Scene* scene = FailLayer::scene();
    if (!scene || scene->children().empty()) return;
    // The fail layer is looked for as the scene's last child; if another type sits there, the
    // scene is still shown, only without the reason.
    if (auto* failLayer = dynamic_cast<FailLayer*>(scene->children().back()))
        failLayer->setFailReason(reason.c_str());
    eng::Director::shared().replaceScene(scene);
}
