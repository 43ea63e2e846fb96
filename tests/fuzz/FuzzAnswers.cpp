// What the servers answer: the settings document, friends' and world records, the country lookup,
// up to four answers in a row, then everything that reads what they left in the saved state.
#include <array>

#include "FuzzSupport.h"
#include "core/DataManager.h"
#include "core/HttpManagerAnswers.h"
#include "engine/net/HttpClient.h"

namespace {

constexpr std::array kTags = {"999", "901", "902", "903", "904", "905", "HTTP_TAG_LOCAL_STR"};
constexpr std::array kStages = {1, 7, 24, 50};

void answer(const std::string& piece) {
    if (piece.empty()) return;
    const std::string tag = kTags[std::uint8_t(piece[0]) % kTags.size()];
    eng::HttpResponse response;
    response.tag = tag;
    response.succeeded = true;
    response.status = 200;
    response.body.assign(piece.begin() + 1, piece.end());
    if (jiffy::answerProblem(tag, response).empty())
        jiffy::handleAnswer(tag, response.text());
    else
        jiffy::handleFailedAnswer(tag);
}

void readEverything() {
    for (const char* key :
         {"LATEST_VERSION_NUM", "IS_MANDATORY_UPDATE", "STAGE_07_MIN", "UPLOAD_SCORE_AT_RESULT_COUNT"}) {
        DataManager::getSettingForKey(key);
        DataManager::getSettingForKey(key, true, "");
    }
    DataManager::checkVersionUpdate();
    for (int stage : kStages) {
        DataManager::getFBRecordOfStage(stage);
        DataManager::getCurrStageRankNum(stage, true);
        DataManager::getWhoWasDefeated(stage, 12.5f, false);
        DataManager::getWorldRankOfStage(stage);
        DataManager::getWorldHighScoreOfStage(stage);
        DataManager::saveScoreOfStage(stage, 30.0f, 3);  // grades by today's thresholds
    }
    DataManager::getUserScores();
    DataManager::getUserScoresJSON();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshGame();
    for (const std::string& piece : fuzz::pieces({reinterpret_cast<const char*>(data), size}, '\0', 4))
        answer(piece);
    readEverything();
    fuzz::endInput();
    return 0;
}
