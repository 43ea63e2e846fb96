// The end of a play: the shared ends of the last round, cut and grade the score, save it or report
// it to the arcade run, and open the result screen.
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "core/BoxedNumber.h"
#include "core/DataManager.h"
#include "core/DataManagerGrading.h"
#include "engine/director/Director.h"
#include "play/ArcadeRun.h"
#include "play/GameScene.h"
#include "play/ResultScene.h"
#include "play/StageKit.h"
#include "play/StageLayer.h"

namespace {

// A decimal number at the start of the text, as the settings and records write them; 0 otherwise.
float leadingNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    float value = 0;
    // Reading stops at the first character that cannot belong to the number, so "12.5,x" gives
    // 12.5. Text without a number, or one beyond a float's range, gives 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

// Entry `index` of a ";" list, empty entries counted; nullopt when the list is shorter.
std::optional<std::string_view> entryAt(std::string_view list, std::size_t index) {
    // In "a;;c" index 1 is an empty entry, index 2 is "c" and index 3 is nullopt. A closing ";"
    // opens no further entry, while index 0 of an empty list is an empty entry.
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t next = list.find(';', start);
        if (next == std::string_view::npos) return std::nullopt;
        start = next + 1;
    }
    if (start >= list.size() && index > 0) return std::nullopt;
    // For the last entry find returns npos, and substr cuts the resulting huge length at the end
    // of the list.
    return list.substr(start, list.find(';', start) - start);
}

}  // namespace

bool StageLayer::countRoundAndPassLast(int rounds) {
    if (gameStatus != GAME_STATUS_PLAYING) return false;
    // The qualified call sets the state alone; a stage's own override, with its verdict and next
    // round, does not run.
    StageLayer::displayPassRound();
    ++roundCount;
    // Only an exact match passes the play, so roundCount must start below `rounds`. With 10
    // rounds, counts 1 to 9 return true and 10 passes.
    if (roundCount != rounds) return true;
    // Without this the state would still be ready, and a displayPassGame that calls passPlayWith
    // or passPlayAfter would return at their first line.
    gameStatus = GAME_STATUS_PLAYING;  // the pass of the play goes on from a play
    displayPassGame();
    return false;
}

void StageLayer::passPlayWith(float total, float delay) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    // Called on the base by name, since a stage's displayPassGame may itself call this method and
    // would otherwise recurse. The new state also turns away a second call, so goPass is scheduled
    // once.
    StageLayer::displayPassGame();
    totalScore = total;
    // Cleared so that a later countTotalScore adds nothing to the given total.
    roundScore = 0;
    scheduleOnce(&StageLayer::goPassWhenDue, delay);
}

void StageLayer::passPlayAfter(float delay) {
    if (gameStatus != GAME_STATUS_PLAYING) return;
    StageLayer::displayPassGame();
    scheduleOnce(&StageLayer::goPassWhenDue, delay);
}

void StageLayer::goPassWhenDue(float) {
    // The scheduler needs a method that takes the elapsed time. goPass stays a virtual call, so a
    // stage's override is the one that runs.
    goPass();
}

void StageLayer::goPass() {
    setTouchEnabled(false);
    // The cut comes first, so that stars, record test, saving and result screen all work from the
    // same number.
    totalScore = jiffy::cutToScoreFormat(totalScore, scoreFormat, jiffy::scoreClockAllowance(scoreMode));
    const int direction = minThreshold() < maxThreshold() ? 1 : -1;
    const int stars = countStars();
    bool first = false;
    float previousBest = -1;
    // The stored best is compared before anything is saved. The state set here steers the friend
    // lookup, saveStageRecord and the result screen.
    if (isNewRecord(first, previousBest)) gameStatus = GAME_STATUS_NEW_RECORD;
    const bool stageMode = DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) != 0;
    if (stageMode) flagUploadIfBeaten(direction);

    // Taken before the record is saved; the result screen may show it.
    eng::Ref<eng::Object> beatenFriend;
    int friendPlace = 0;
    if (gameStatus == GAME_STATUS_NEW_RECORD) {
        const auto beaten = DataManager::getWhoWasDefeated(stageId, totalScore, first);
        if (!beaten.empty()) {
            // The Ref keeps the friend alive after the list of beaten ones is gone at the end of
            // this block.
            beatenFriend = beaten.front().get();
            friendPlace = DataManager::getCurrStageRankNum(stageId, first);
        }
    }
    if (stageMode)
        saveStageRecord(stars);
    else
        settleArcade(stars);
    openResultScreen(stars, previousBest, friendPlace, beatenFriend);
}

int StageLayer::countStars() const {
    const float min = minThreshold(), max = maxThreshold();
    return jiffy::starsForScore(totalScore, min, max, min < max ? 1 : -1);
}

// A first finished stage-mode play, or a strictly better score than the stored best.
bool StageLayer::isNewRecord(bool& first, float& previousBest) {
    const int direction = minThreshold() < maxThreshold() ? 1 : -1;
    if (DataManager::getCompareKeyOfStage(stageId) == COMPARE_KEY_NONE) {
        first = true;
        // An arcade play leaves the key unset, so the stage still counts as unplayed afterwards.
        // In stage mode the key is stored at once, so a second call in the same pass would no
        // longer report a first play.
        if (DataManager::getIntegerForKey(SAVE_KEY_GAME_MODE) != 0)
            DataManager::saveCompareKeyOfStage(
                stageId, direction > 0 ? COMPARE_KEY_HIGHER_BETTER : COMPARE_KEY_LOWER_BETTER);
        previousBest = -1;
        return true;
    }
    first = false;
    const float best = DataManager::getScoreOfStage(stageId);
    previousBest = best;
    // The sign turns both directions into one test: a time of 12.3 against 12.5 compares -12.3 >
    // -12.5 and is a record. An equal score is not.
    return totalScore * float(direction) > best * float(direction);
}

// A score above the world record (or, without world records, the stage's MAX) waits for upload.
void StageLayer::flagUploadIfBeaten(int direction) {
    eng::String* max = DataManager::getSettingForKey(fmt::format("STAGE_{:02d}_MAX", stageId).c_str());
    float value = max ? leadingNumber(max->text()) : 0;
    if (DataManager::getBoolForKey(SAVE_KEY_WORLD_LOADED) && stageId >= 1) {
        // Stage 1 is entry 0, and the score ends at the entry's first comma: for stage 2,
        // "9.5,x;8.1,y" gives 8.1. If the list is too short, MAX remains the mark.
        const std::string records = DataManager::getStringForKey(SAVE_KEY_WORLD_RECORDS)->text();
        if (const auto entry = entryAt(records, std::size_t(stageId - 1)))
            value = leadingNumber(entry->substr(0, entry->find(',')));
    }
    if (totalScore * float(direction) > value * float(direction))
        DataManager::setBoolForKey(SAVE_KEY_UPLOAD_PENDING, true);
}

void StageLayer::settleArcade(int stars) {
    GameScene* host = playHost();
    ArcadeRun* run = dynamic_cast<ArcadeRun*>(host ? host->parent() : nullptr);
    if (stars >= 1) {
        // The arcade run gets one more than the stars, which leaves 1 to mean a play without a
        // star, as passed below.
        if (run) run->saveArcade(stageId, stars + 1);
        return;
    }
    const int lives = std::max(DataManager::getIntegerForKey(SAVE_KEY_ARCADE_LIVES) - 1, 0);
    if (run) run->saveArcade(stageId, 1);
    if (lives == 0) {
        DataManager::setBoolForKey(SAVE_KEY_ARCADE_OVER, true);
        if (run) run->resetArcade();
    }
    // Written after resetArcade, so the count worked out here is the one that stands. It is stored
    // even when no arcade run is found.
    DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, lives);
}

void StageLayer::saveStageRecord(int stars) {
    DataManager::saveScoreOfStage(stageId, totalScore, stars);
    const bool newRecord = gameStatus == GAME_STATUS_NEW_RECORD;
    if (newRecord) {
        DataManager::setIntegerForKey(SAVE_KEY_UPLOAD_COUNT,
                                      DataManager::getIntegerForKey(SAVE_KEY_UPLOAD_COUNT) + 1);
        DataManager::setIntegerForKey(SAVE_KEY_NEW_RECORD_STAGE, stageId);
    }
    // A play without a star is saved but neither counts as a pass nor unlocks a stage. Unlocking
    // also takes a new record, so repeating a pass without beating the best opens nothing.
    if (stars < 1) return;
    DataManager::setIntegerForKey(SAVE_KEY_PASS_COUNT,
                                  DataManager::getIntegerForKey(SAVE_KEY_PASS_COUNT) + 1);
    if (newRecord) DataManager::unlockOneStage(true);
}

void StageLayer::openResultScreen(int stars, float previousBest, int friendPlace, eng::Object* beatenFriend) {
    eng::Scene* scene = ResultScene::scene();
    // Without a usable result scene the current one stays on screen.
    if (!scene || scene->children().empty()) return;
    std::vector<float> bounds;
    for (const auto& item : *thresholds)
        if (const auto* number = dynamic_cast<const BoxedNumber<float>*>(item.get()))
            bounds.push_back(number->getValue());
    // The result layer is expected as the scene's last child and is filled before the scene
    // changes. A null friend stays null through the cast.
    if (auto* result = dynamic_cast<ResultScene*>(scene->children().back()))
        result->resetPassWithScoreAndStar(friendPlace, previousBest, totalScore, 1.0f, scoreFormat, scoreUnit,
                                          stars, gameStatus, bounds, dynamic_cast<FBRecord*>(beatenFriend));
    eng::Director::shared().replaceScene(scene);
}
