// The count-in, the round verdicts and the control demonstration.
#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/D.h"
#include "core/SoundManager.h"
#include "core/Utility.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animate.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace {

// Plays the shows around a round: ready and go before it, the mark and word after it, and the
// looping pictures that explain the controls. Each runs as actions on nodes, and their callbacks
// pass control on: the count-in ends in executePlay, while a verdict ends by removing itself.
// displayRoundResult builds the node and runVerdict animates it; roundResultNode holds the one
// verdict on screen and is null when there is none. The demonstration has no end of its own and
// loops under GAME_STATUS_DEMO.
constexpr float kCountInMove = 1.0f;      // s, each of ready and go
constexpr float kVerdictHold = 0.4f;      // s
constexpr float kMinVerdictDelay = 0.1f;  // s

// How long each verdict's flourish lasts; a quick verdict with a shorter delay shows still.
float flourishOf(ROUND_RESULT result) {
    // These times belong to the actions in runVerdict and must change with them: okay takes 0.13
    // in, 0.4 hold and 0.13 out, which is 0.66 s; perfect takes 0.15 + 0.4 + 0.2 = 0.75 s and fits
    // into its 0.8 s.
    switch (result) {
        case ROUND_RESULT_PERFECT:
            return kVerdictHold + 0.4f;
        case ROUND_RESULT_OKAY:
            return kVerdictHold + 0.26f;
        default:
            return kVerdictHold + 0.2f;
    }
}

const char* wordOf(ROUND_RESULT result) {
    // The result is used as an index, so the order must match the ROUND_RESULT values. A result
    // outside the table gives null, and the verdict then shows its mark alone.
    static constexpr std::array kWords = {"00_perfect.png", "00_great.png", "00_good.png", "00_okay.png",
                                          "00_bad.png"};
    return result >= 0 && result < int(kWords.size()) ? kWords[result] : nullptr;
}

const char* soundOf(ROUND_RESULT result) {
    // One entry fewer than the words: bad has no sound here, and runVerdict calls playFailEffect
    // for it.
    static constexpr std::array kSounds = {"perfect.mp3", "great.mp3", "good.mp3", "okay.mp3"};
    return result >= 0 && result < int(kSounds.size()) ? kSounds[result] : nullptr;
}

std::vector<std::string> demoFrames(int kind) {
    switch (kind) {
        case 1:
            return {"01-1.png", "01-2.png"};
        case 2:
            // Pictures repeat in the list to make the movement go back and forth; the order is the
            // order of play.
            return {"02-1.png", "02-2.png", "02-1.png", "02-4.png", "02-5.png", "02-4.png"};
        case 3:
            return {"03-1.png", "03-2.png"};
        default:
            return {};
    }
}

}  // namespace

// --- count-in

void StageLayer::timeCountDown(eng::Node* node, int step) {
    const float w = D::W();
    // With step 1, ready slides in and its callback calls this again with ready as the node and
    // step 0, which brings go. A higher step would show ready again, as a child of the one before.
    if (step >= 1) {
        eng::Sprite* ready = jiffy::makeSprite("ready.png");
        node->addChild(ready);
        SoundManager::playEffect("readyGo.mp3");
        ready->setPosition(w / 2 + ready->contentSize().width / 2, 0);
        ready->runAction(eng::sequence(eng::easeExponentialInOut(eng::moveTo(kCountInMove, {0, 0})),
                                       eng::call([this, ready, step] { timeCountDown(ready, step - 1); })));
        return;
    }
    eng::Node* holder = node->parent();
    // If ready no longer has a parent, the count-in ends here and executePlay isn't called.
    if (!holder) return;
    eng::Sprite* go = jiffy::makeSprite("go.png");
    // The position and the parent are both read before node is removed, because go takes over its
    // place.
    go->setPosition(node->position());
    holder->addChild(go);
    node->removeFromParent(true);
    // Half the screen plus half its own width to the left: at a width of 320, a go 100 wide ends
    // 210 left of where it began.
    const eng::Vec2 out{go->x() - w / 2 - go->contentSize().width / 2, go->y()};
    // Removing the parent takes go along with it, so that call has to be the last in the chain,
    // after executePlay.
    go->runAction(eng::sequence(eng::easeExponentialInOut(eng::moveTo(kCountInMove, out)),
                                eng::call([this] { executePlay(); }), eng::callWithNode([](eng::Node* self) {
                                    if (self->parent()) self->parent()->removeFromParent(true);
                                })));
}

// --- verdicts

void StageLayer::deleteRoundResult() {
    if (!roundResultNode) return;
    roundResultNode->removeFromParent(true);
    roundResultNode = nullptr;
}

void StageLayer::displayRoundResult(ROUND_RESULT result, bool quick, float delay) {
    // The old verdict leaves first; otherwise its node would stay on screen with nothing pointing
    // to it.
    deleteRoundResult();
    eng::Node* node = eng::Node::create();
    node->setPosition(D::CX(), 0.43f * D::H());
    node->setScale(roundResultSize);
    addChild(node, 21);
    roundResultNode = node;

    eng::Sprite* mark = jiffy::makeSprite(result == ROUND_RESULT_BAD ? "00_cross.png" : "00_circle.png");
    node->addChild(mark, -2);
    // A smaller verdict moves down by half the height it loses, which keeps the mark's lower edge
    // in place: 200 high at size 0.6 moves by 200 * 0.4 * 0.5 = 40.
    if (roundResultSize < 1)
        node->setPosition(node->x(), node->y() - mark->contentSize().height * (1 - roundResultSize) * 0.5f);

    delay = std::max(delay, kMinVerdictDelay);
    // A quick great with a delay of 0.5 s stands still, as its flourish needs 0.6 s; with 0.7 s it
    // moves.
    const bool still = !wordOf(result) || (quick && delay < flourishOf(result));
    runVerdict(result, mark, still, delay);
}

void StageLayer::runVerdict(ROUND_RESULT result, eng::Node* mark, bool still, float delay) {
    eng::Node* node = roundResultNode;
    auto removeAfter = [this, node](float seconds) {
        node->runAction(eng::sequence(eng::delay(seconds), eng::call([this, node] {
                                          // The comparison makes sure that only the verdict this
                                          // wait was started for is removed, not a later one.
                                          if (roundResultNode == node) deleteRoundResult();
                                      })));
    };
    const char* picture = wordOf(result);
    if (!picture) {
        removeAfter(delay);
        return;
    }
    eng::Sprite* word = jiffy::makeSprite(picture);
    node->addChild(word);
    if (result == ROUND_RESULT_BAD) {
        // The word still looks centred, but its anchor is now the top right corner, so the turn at
        // the end of the switch swings it around that corner.
        word->setAnchorPoint({1, 1});
        word->setPosition(word->contentSize().width / 2, word->contentSize().height / 2);
        // The remainder plus 1 gives 1 to 3, the cases that playFailEffect knows.
        playFailEffect(eng::Random::shared().next() % 3 + 1);
    } else {
        SoundManager::playEffect(soundOf(result));
    }
    if (still) {
        removeAfter(delay);
        return;
    }
    const float hold = kVerdictHold, w = D::W();
    switch (result) {
        case ROUND_RESULT_PERFECT:
            runPerfect(node, word, mark, hold);
            break;
        case ROUND_RESULT_GREAT:
            word->runAction(eng::sequence(eng::rotateBy(0.2f, 360), eng::delay(hold)));
            break;
        case ROUND_RESULT_GOOD:
            mark->setScale(0.01f);
            mark->runAction(eng::sequence(eng::scaleTo(0.12f, 1.3f), eng::scaleTo(0.03f, 1.0f),
                                          eng::delay(hold), eng::scaleTo(0.03f, 1.2f),
                                          eng::scaleTo(0.12f, 0.01f)));
            // Starts fully beyond the right edge and, after the hold, leaves just as far to the
            // left.
            word->setPosition(w / 2 + word->contentSize().width / 2, 0);
            word->runAction(eng::sequence(eng::moveTo(0.12f, {0, 0}), eng::delay(hold),
                                          eng::moveTo(0.12f, {-w / 2 - word->contentSize().width / 2, 0})));
            break;
        case ROUND_RESULT_OKAY:
            word->runAction(eng::sequence(eng::scaleTo(0.1f, 1.3f), eng::scaleTo(0.03f, 1.0f),
                                          eng::delay(hold), eng::scaleTo(0.03f, 1.3f),
                                          eng::scaleTo(0.1f, 0)));
            // The wait equals the word's 0.1 + 0.03 s of growth plus the hold, so mark and word
            // shrink together.
            mark->runAction(
                eng::sequence(eng::delay(0.13f + hold), eng::scaleTo(0.03f, 1.3f), eng::scaleTo(0.1f, 0)));
            break;
        default:  // bad
            word->runAction(eng::rotateTo(0.2f, -40));
            break;
    }
    // A moving verdict lasts as long as its flourish; the delay passed in counts only for a still
    // one.
    removeAfter(flourishOf(result));
}

// The parts are timed against each other: the first flash until 0.075 s, the second until 0.175 s,
// the word from 0.15 s. With a hold of 0.4 s the sparkle goes at 0.55 s, when word and mark start
// to fade for 0.2 s. A change to one delay has to be carried over to the others.
void StageLayer::runPerfect(eng::Node* node, eng::Node* word, eng::Node* mark, float hold) {
    eng::Sprite* flash1 = jiffy::makeSprite("00_perfect01.png");
    node->addChild(flash1);
    flash1->runAction(eng::sequence(eng::delay(0.075f), eng::hide()));
    eng::Sprite* flash2 = jiffy::makeSprite("00_perfect02.png");
    flash2->setVisible(false);
    node->addChild(flash2);
    flash2->runAction(eng::sequence(eng::delay(0.075f), eng::show(), eng::delay(0.1f), eng::hide()));
    eng::Sprite* sparkle = jiffy::makeSprite("00_perfect03.png");
    sparkle->setPosition(0, word->contentSize().height * 0.5f + sparkle->contentSize().height * 0.1f);
    // At -1 the sparkle lies behind the word and in front of the mark, which is at -2.
    node->addChild(sparkle, -1);
    sparkle->runAction(eng::sequence(eng::delay(hold + 0.15f), eng::hide()));
    word->setVisible(false);
    word->runAction(eng::sequence(eng::delay(0.15f), eng::show(), eng::delay(hold),
                                  eng::spawn(eng::scaleTo(0.2f, 1.3f), eng::fadeOut(0.2f))));
    mark->runAction(
        eng::sequence(eng::delay(0.15f + hold), eng::spawn(eng::scaleTo(0.2f, 0), eng::fadeOut(0.2f))));
}

// --- sounds

void StageLayer::playSoundEffect(const std::string& file) {
    SoundManager::playEffect(file);
}

void StageLayer::playFailEffect(int which) {
    // The argument isn't the number in the file name: 1 plays 03 and 3 plays 04. Other values are
    // silent.
    switch (which) {
        case 1:
            SoundManager::playEffect("instantFail03.mp3");
            break;
        case 2:
            SoundManager::playEffect("instantFail02.mp3");
            break;
        case 3:
            SoundManager::playEffect("instantFail04.mp3");
            break;
        default:
            break;
    }
}

// --- control demonstration

std::vector<std::string> StageLayer::controlDemoPictures() const {
    return demoFrames(controlDemoKind);
}

void StageLayer::displayControlDemo() {
    // This status makes touchesBegan treat the next touch as the end of the demonstration.
    gameStatus = GAME_STATUS_DEMO;
    std::vector<eng::Ref<eng::SpriteFrame>> frames;
    // Pictures without a texture are left out; if none remains, the sprite below stands still.
    for (const std::string& name : controlDemoPictures())
        if (eng::Texture* texture = eng::TextureCache::shared().addImage(Utility::addSuffix(name)))
            frames.emplace_back(eng::SpriteFrame::create(texture));
    demoSprite = jiffy::makeSprite(fmt::format("0{}-1.png", controlDemoKind));
    demoSprite->setPosition(D::Center());
    addChild(demoSprite, 50);
    if (!frames.empty()) {
        eng::Animation* animation =
            eng::Animation::create(std::move(frames), controlDemoKind == 3 ? 0.1f : 0.3f);
        animation->setRestoreOriginalFrame(false);
        demoSprite->runAction(eng::repeatForever(eng::animate(animation)));
    }
    // Needed because only a touch leads out of the loop.
    setTouchEnabled(true);
}
