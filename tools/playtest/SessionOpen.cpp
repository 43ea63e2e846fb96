// The commands that open a screen directly and get a play going: open, begin.
#include <algorithm>
#include <string>

#include "Look.h"
#include "Session.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/director/Director.h"
#include "menus/OtherGamesLayer.h"
#include "play/GameOverLayer.h"
#include "play/GameScene.h"
#include "play/MenuScreens.h"
#include "social/QihooAddFriendLayer.h"
#include "social/RankScene.h"

namespace playtest {

namespace {

using json = nlohmann::json;

json error(const std::string& why) {
    return {{"error", why}};
}

constexpr int kArcadeLives = 3;
constexpr double kBeginLimitSeconds = 60;

// Which pack lists the stage: 0, 1, or -1 for the two stages in neither.
int packOf(int stage) {
    for (int pack = 0; pack < 2; ++pack) {
        const auto order = Utility::split(pack == 0 ? STAGE_ORDER_PACK0 : STAGE_ORDER_PACK1, ",");
        if (std::find(order.begin(), order.end(), std::to_string(stage)) != order.end()) return pack;
    }
    return -1;
}

}  // namespace

// Sets the saved values the menus would set for a play of the stage, then shows the play host.
json Session::openStage(int stage, bool arcade) {
    const int pack = packOf(stage);
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, pack == 1);
    DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, arcade ? 0 : 1);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, stage);
    if (arcade) {
        DataManager::setIntegerForKey(SAVE_KEY_ARCADE_STAGE, stage);
        DataManager::setIntegerForKey(SAVE_KEY_ARCADE_LIVES, kArcadeLives);
        DataManager::setStringForKey(SAVE_KEY_ARCADE_CLEARED, "");
        DataManager::setStringForKey(SAVE_KEY_ARCADE_RESULTS, "");
    }
    eng::Director::shared().replaceScene(GameScene::scene());
    steps(1);
    return json::object();
}

// The screen for having cleared every stage of a difficulty, 1 easy to 4 insane.
json Session::openCleared(const std::string& word) {
    int difficulty = 0;
    try {
        difficulty = std::stoi(word);
    } catch (...) {
        return error("open cleared N: N is a difficulty, 1 to 4");
    }
    if (difficulty < 1 || difficulty > 4) return error("open cleared N: N is a difficulty, 1 to 4");
    eng::Scene* scene = GameOverLayer::scene();
    if (!scene->children().empty())
        if (auto* layer = dynamic_cast<GameOverLayer*>(scene->children().front()))
            layer->showClearedBanner(difficulty);
    eng::Director::shared().replaceScene(scene);
    steps(1);
    return json::object();
}

// The ranking screen, as a logged-out player sees it; with friends, logged in among five friends
// who have played the first stages of each pack.
json Session::openRanking(bool withFriends) {
    host_.setFacebookLoggedIn(withFriends);
    if (withFriends) {
        DataManager::setStringForKey(SAVE_KEY_FB_USER_ID, "1000");
        DataManager::setStringForKey(SAVE_KEY_FB_USER_NAME, "Me");
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_IDS, "1001,1002,1003,1004,1005");
        DataManager::setStringForKey(SAVE_KEY_FB_FRIEND_NAMES, "Ada,Bo,Chen,Dora,Emil");
        std::string records;
        for (int id = 1001; id <= 1005; ++id) {
            records += (records.empty() ? "" : ";") + std::to_string(id) + "@";
            for (int stage = 1; stage <= 50; ++stage)
                records += (stage > 1 ? "," : "") + (stage % 7 == id % 7
                                                         ? std::string("na")
                                                         : std::to_string(400 + 37 * ((id * stage) % 23)));
        }
        DataManager::setStringForKey(SAVE_KEY_FRIEND_RECORDS, records);
    }
    eng::Director::shared().replaceScene(RankScene::scene());
    steps(1);
    return json::object();
}

// The friend-invite page over the title screen, filled with its made-up contacts.
json Session::openInvite() {
    eng::Scene* scene = jiffy::makeMenuScene(jiffy::MenuScreen::Home);
    eng::Director::shared().replaceScene(scene);
    steps(1);
    auto* below = scene->children().empty() ? nullptr : dynamic_cast<eng::Layer*>(scene->children().front());
    if (!below) return error("the title screen has no layer to open the page over");
    below->setKeypadEnabled(false);
    if (QihooAddFriendLayer* page = QihooAddFriendLayer::create()) {
        below->addChild(page, 100);
        qihoo::doTestJsonData();
    }
    steps(1);
    return json::object();
}

json Session::open(const Words& w) {
    if (!launched_) return error("open needs a launched game");
    if (w.size() >= 3 && w[1] == "stage") {
        int stage = 0;
        try {
            stage = std::stoi(w[2]);
        } catch (...) {
            return error("open stage N: N is a stage number");
        }
        if (stage < 1 || stage > 50) return error("stages are numbered 1 to 50");
        if (w.size() == 3) return openStage(stage, false);
        if (w.size() == 4 && w[3] == "arcade") return openStage(stage, true);
        return error("open stage N [arcade]");
    }
    if (w.size() == 2 && w[1] == "developer") {
        eng::Director::shared().replaceScene(OtherGamesLayer::scene());
        steps(1);
        return json::object();
    }
    if (w.size() == 3 && w[1] == "cleared") return openCleared(w[2]);
    if (w[1] == "ranking" && (w.size() == 2 || (w.size() == 3 && w[2] == "friends")))
        return openRanking(w.size() == 3);
    if (w.size() == 2 && w[1] == "invite") return openInvite();
    return error("open stage N [arcade], open ranking, open invite, open developer, open cleared N");
}

// Taps through card and demonstration; stops at the step in which the count-in ends. The count-in
// ends into the first round, which is live at once in some stages and waits in state 4 (for a ring,
// for the player's hands) in others: the step that leaves state 3 is the end, whatever follows.
json Session::begin(const Words& w) {
    if (w.size() != 1) return error("begin takes no arguments");
    const double start = time();
    bool tappedCard = false, tappedDemo = false, countingIn = false;
    while (time() - start < kBeginLimitSeconds) {
        const Screen screen = captureScreen();
        if (screen.stageState == GAME_STATUS_PLAYING ||
            (countingIn && screen.stageState != GAME_STATUS_COUNT_IN))
            return json::object();
        if (screen.stageNumber == 0) return error("no stage is being played");
        countingIn = screen.stageState == GAME_STATUS_COUNT_IN;
        if (!tappedCard) {
            if (const SeenNode* play = screen.find("title_btplay.png")) {
                tappedCard = true;
                run("tap " + std::to_string(play->center().x) + " " + std::to_string(play->center().y));
                continue;
            }
        }
        if (screen.stageState == GAME_STATUS_DEMO && !tappedDemo) {
            tappedDemo = true;
            run("tap 160 300");
            continue;
        }
        steps(1);
    }
    return error("the count-in did not end within a minute");
}

}  // namespace playtest
