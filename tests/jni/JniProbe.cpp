// Test-only natives of org.tarnivelle.games.Probe: each runs one game call into the host, so that
// the Java side can check what arrived and what came back.
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/D.h"
#include "core/DataManager.h"
#include "core/Utility.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"
#include "jni/JniStrings.h"
#include "menus/HomeScene.h"
#include "play/GameScene.h"
#include "play/ResultScene.h"
#include "play/StageLayer.h"
#include "social/FBLoadingLayer.h"
#include "social/FBManager.h"
#include "social/QihooAddFriendLayer.h"
#include "social/RankFrame.h"
#include "social/RankLayer.h"
#include "social/RankScene.h"

using jiffy::jni::fromJavaString;
using jiffy::jni::newJavaString;

namespace {

// Stands as the observer for the subscriptions made in observe() and observeTexts(). It carries no
// behaviour: what happens on a notification is in the lambda passed along with it, and what
// arrives is kept in lastAnswer() and postedTexts(), where later calls from Java pick it up.
struct Listener : eng::Object {
    bool init() { return true; }
};

// The static Ref holds on to the autoreleased object, so the pointer stays valid between native
// calls and each subscription gets the same observer.
eng::Object* listener() {
    static eng::Ref<Listener> held = eng::makeAutoreleased<Listener>();
    return held.get();
}

// Empty until an alert watched by observe() is answered. A later answer overwrites the earlier
// one, whatever its tag.
std::optional<std::string>& lastAnswer() {
    static std::optional<std::string> answer;
    return answer;
}

// Texts in order of arrival: observeTexts() appends, takeTexts() empties.
std::vector<std::string>& postedTexts() {
    static std::vector<std::string> texts;
    return texts;
}

eng::Scene* runningScene() {
    return eng::Director::shared().runningScene();
}

template <class T>
T* findIn(eng::Node* parent) {
    // A null parent gives null, so callers can pass runningScene() without checking it.
    if (!parent) return nullptr;
    for (eng::Node* child : parent->children()) {
        // Depth first, each child before its own subtree. The parent itself is not tested. The
        // cast also matches derived classes, so asking for StageLayer finds whichever concrete
        // stage is running. Visibility plays no part here, unlike in showing().
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* deeper = findIn<T>(child)) return deeper;
    }
    return nullptr;
}

// The centre of a node in surface pixels (the surface is the design size, y from the top).
std::string centreInPixels(eng::Node* node) {
    // An empty text means there is nothing to tap. Only this node is asked whether it is visible;
    // its parents are not.
    if (!node || !node->isVisible()) return {};
    const eng::Rect box = Utility::getBoundingBox(node);
    // The box has y growing upwards while touches count from the top, hence the subtraction: with
    // a height of 533, a midY of 133 becomes 400. The casts drop any fraction.
    return std::to_string(int(box.midX())) + "," + std::to_string(int(D::H() - box.midY()));
}

// The first visible node that shows `picture` (named as the game asks for it), or null.
eng::Node* showing(eng::Node* parent, const std::string& picture) {
    // A hidden node ends the search for its whole subtree, so a picture below a hidden parent
    // counts as not shown.
    if (!parent || !parent->isVisible()) return nullptr;
    std::string shown, text;
    // Fills both strings; only the picture name is compared. The node itself is tested before its
    // children, so the first match in tree order wins.
    parent->describe(shown, text);
    if (shown == picture) return parent;
    for (eng::Node* child : parent->children())
        if (eng::Node* found = showing(child, picture)) return found;
    return nullptr;
}

// Whether the stage is listed in the second pack, as the menus ask before they open it.
bool inSecondPack(int stage) {
    const auto order = Utility::split(STAGE_ORDER_PACK1, ",");
    // Entries are compared as text, so stage 7 matches an entry "7" but not "07" or " 7".
    return std::find(order.begin(), order.end(), std::to_string(stage)) != order.end();
}

jboolean asJava(bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_showAlert(JNIEnv* env, jclass, jstring title,
                                                                 jstring message, jstring tag, jstring first,
                                                                 jstring second) {
    // Returns no answer. The pressed button is reported through a notification named after the
    // tag, so observe() has to be called with that tag before the alert is answered.
    AlertManager::showAlert(fromJavaString(env, title), fromJavaString(env, message),
                            fromJavaString(env, tag),
                            {fromJavaString(env, first), fromJavaString(env, second)});
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_observe(JNIEnv* env, jclass, jstring tag) {
    const std::string name = fromJavaString(env, tag);
    // The tag is captured by value because the lambda outlives this call. It must not capture env
    // either, which is valid only on its own thread.
    eng::NotificationCenter::shared().addObserver(listener(), name, [name](eng::Object* payload) {
        // A null payload, another type or another tag leaves the last answer as it was. Button 1
        // of an alert tagged "quit" is stored as "quit:1".
        if (auto* result = dynamic_cast<AlertResult*>(payload); result && result->tag == name)
            lastAnswer() = result->tag + ":" + std::to_string(result->buttonIndex);
    });
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_lastAnswer(JNIEnv* env, jclass) {
    // Null means that no answer has come yet. Reading does not clear the answer, so a second alert
    // with the same tag and button cannot be told from the first by this text.
    return lastAnswer() ? newJavaString(env, *lastAnswer()) : nullptr;
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_internet(JNIEnv*, jclass) {
    return asJava(ConnectCheckManager::isInternetWorking());
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_serverWorking(JNIEnv* env, jclass, jstring url) {
    return asJava(ConnectCheckManager::isServerWorking(fromJavaString(env, url)));
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_music(JNIEnv*, jclass) {
    return asJava(ProjUtil::isMusicEnabled());
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_openURL(JNIEnv* env, jclass, jstring url) {
    return asJava(ProjUtil::openURL(fromJavaString(env, url)));
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_deviceId(JNIEnv* env, jclass) {
    const auto id = ProjUtil::getAndroidDeviceID();
    // Null tells Java that there is no id, as distinct from an id that is empty.
    return id ? newJavaString(env, *id) : nullptr;
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_samsung(JNIEnv*, jclass) {
    return asJava(ProjUtil::isSamsungS2());
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_exit(JNIEnv*, jclass) {
    return asJava(ProjUtil::exit());
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_moreGames(JNIEnv*, jclass) {
    return asJava(ProjUtil::viewMoreGames());
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_vibrate(JNIEnv*, jclass) {
    ProjUtil::playVibration();
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_initFB(JNIEnv*, jclass) {
    FBManager::initFB();
}

JNIEXPORT jint JNICALL Java_org_tarnivelle_games_Probe_repeatDeviceId(JNIEnv*, jclass, jint times) {
    jint answered = 0;
    // Each round asks afresh and drops the id, so the result equals `times` only if every call
    // gave one. Zero or negative `times` gives 0.
    for (jint i = 0; i < times; ++i) answered += ProjUtil::getAndroidDeviceID() ? 1 : 0;
    return answered;
}

// --- Social play

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_setenv(JNIEnv* env, jclass, jstring name,
                                                              jstring value) {
    ::setenv(fromJavaString(env, name).c_str(), fromJavaString(env, value).c_str(), 1);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_observeTexts(JNIEnv* env, jclass, jstring name) {
    const std::string observed = fromJavaString(env, name);
    eng::NotificationCenter::shared().addObserver(listener(), observed, [observed](eng::Object* object) {
        // A payload that is null or not a String is still recorded, as "?", so Java can see that
        // the notification came. Name "share" with text "ok" gives "share ok".
        const auto* text = dynamic_cast<eng::String*>(object);
        postedTexts().push_back(observed + " " + (text ? text->text() : std::string("?")));
    });
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_takeTexts(JNIEnv* env, jclass) {
    std::string joined;
    // Every entry holds at least the name and a space, so `joined` is empty only before the first
    // one and the separator test is reliable.
    for (const std::string& text : postedTexts()) joined += (joined.empty() ? "" : ";") + text;
    // Cleared so that each text is reported once. With nothing posted since the last call, Java
    // gets an empty string, not null.
    postedTexts().clear();
    return newJavaString(env, joined);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_saveText(JNIEnv* env, jclass, jint key,
                                                                jstring value) {
    DataManager::setStringForKey(SAVE_KEY(key), fromJavaString(env, value));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_login(JNIEnv*, jclass) {
    FBManager::login();
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_inviteMaxNumFriends(JNIEnv* env, jclass,
                                                                           jstring message) {
    FBManager::inviteMaxNumFriends(fromJavaString(env, message));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_dialogFeed(JNIEnv*, jclass, jint n) {
    FBManager::dialogFeed(int(n));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_detectLike(JNIEnv*, jclass) {
    FBManager::detectLike();
}

JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_overlayShown(JNIEnv*, jclass) {
    return asJava(FBManager::getIsLoadingLayerShown());
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_centreOf(JNIEnv* env, jclass, jstring what) {
    const std::string name = fromJavaString(env, what);
    eng::Node* node = nullptr;
    // Tested first, so a picture whose name happens to begin with "row" is still looked up as a
    // picture.
    if (name.ends_with(".png")) {
        node = showing(runningScene(), name);
    } else if (name == "cancel") {
        if (auto* overlay = findIn<FBLoadingLayer>(runningScene())) node = overlay->cancelButton();
    } else if (auto* page = findIn<QihooAddFriendLayer>(runningScene())) {
        if (name == "next") node = page->nextPageButton();
        // Skips the three letters of "row": "row2" asks for index 2, counted from 0. A bare "row"
        // reads as 0.
        if (name.starts_with("row")) node = page->inviteButton(std::atoi(name.c_str() + 3));
    }
    const std::string centre = centreInPixels(node);
    // Null covers every way of having no centre: an unknown name, a screen that is not up, or a
    // hidden node.
    return centre.empty() ? nullptr : newJavaString(env, centre);
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_rankingRows(JNIEnv* env, jclass, jint page) {
    eng::Scene* scene = RankScene::scene();
    eng::Director::shared().replaceScene(scene);
    // Searches the scene just built, not the running one, so the result does not depend on when
    // the director completes the switch.
    auto* screen = findIn<RankScene>(scene);
    if (!screen) return nullptr;
    // Set together with the stage change below, so that the page and the listed stage agree when
    // the rows are read.
    screen->currentPage = int(page);
    screen->changeToStage(int(page));
    std::string rows;
    // Children that are not rows, and rows without a place label, are skipped. Two rows read like
    // "1 A 90;2 B 80". An empty string means no rows, while null above means no ranking screen.
    for (eng::Node* child : screen->listLayer->children())
        if (auto* row = dynamic_cast<RankFrame*>(child); row && row->placeLabel())
            rows += (rows.empty() ? "" : ";") + Utility::getLabelNodeString(row->placeLabel()) + " " +
                    Utility::getLabelNodeString(row->nameLabel()) + " " +
                    Utility::getLabelNodeString(row->scoreLabel());
    return newJavaString(env, rows);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_openInvitePage(JNIEnv*, jclass) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* below = eng::Layer::create();
    scene->addChild(below);
    // If the page cannot be created, the scene is still shown, only without it.
    if (QihooAddFriendLayer* page = QihooAddFriendLayer::create()) below->addChild(page);
    eng::Director::shared().replaceScene(scene);
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_invitePage(JNIEnv* env, jclass) {
    QihooAddFriendLayer* page = qihoo::page();
    if (!page) return nullptr;
    int rows = 0;
    // Adds 1 for each visible invite button. It asks for all kRows of them, so the page must have
    // a button for every row, even the hidden ones.
    for (int row = 0; row < QihooAddFriendLayer::kRows; ++row) rows += page->inviteButton(row)->isVisible();
    return newJavaString(env, "page " + std::to_string(page->pageIndex) + " rows " + std::to_string(rows) +
                                  " next " + std::to_string(int(page->nextPageButton()->isVisible())) +
                                  " inviting " + std::to_string(int(page->isInviting)));
}

// --- A play and its record

// Sets the saved values the menus set for a stage-mode play of the stage, then shows the play host.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_openStage(JNIEnv*, jclass, jint stage) {
    // All three values are written before GameScene::scene() is called, so anything it reads while
    // building belongs to this play. A stage that is not in the second pack's list is saved as not
    // extreme.
    DataManager::setBoolForKey(SAVE_KEY_EXTREME_PACK, inSecondPack(int(stage)));
    DataManager::setIntegerForKey(SAVE_KEY_GAME_MODE, 1);
    DataManager::setIntegerForKey(SAVE_KEY_CURRENT_STAGE, int(stage));
    eng::Director::shared().replaceScene(GameScene::scene());
}

JNIEXPORT jint JNICALL Java_org_tarnivelle_games_Probe_stageState(JNIEnv*, jclass) {
    const auto* stage = findIn<StageLayer>(runningScene());
    // -1 means that no stage is on the running scene; otherwise it is the number behind
    // gameStatus.
    return stage ? jint(stage->gameStatus) : -1;
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_screen(JNIEnv* env, jclass) {
    eng::Scene* scene = runningScene();
    // The first match wins, so a scene holding more than one of these is named by the earliest in
    // this order. The null test leads because "none" and "other" are different answers.
    const char* name = !scene                       ? "none"
                       : findIn<HomeScene>(scene)   ? "title"
                       : findIn<ResultScene>(scene) ? "result"
                       : findIn<GameScene>(scene)   ? "play"
                                                    : "other";
    return newJavaString(env, name);
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_recordOf(JNIEnv* env, jclass, jint stage) {
    // The word is fixed: a single star reads "1 stars", and Java has to compare with that.
    return newJavaString(env, std::to_string(DataManager::getScoreOfStage(int(stage))) + " " +
                                  std::to_string(DataManager::getStarOfStage(int(stage))) + " stars");
}

// Whether the music sounds from an open device (a device the library opened itself).
JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_Probe_musicFromDevice(JNIEnv*, jclass) {
    // Casting the address gives null for any other audio engine, where casting the reference would
    // throw. The null test must stay first in the condition below.
    const auto* mixer = dynamic_cast<eng::MixerAudio*>(&eng::AudioEngine::shared());
    return asJava(mixer && mixer->hasDevice() && mixer->isMusicPlaying());
}

}  // extern "C"
