// Test-only natives of org.tarnivelle.games.Probe: each runs one game call into the host, so that
// the Java side can check what arrived and what came back.
#include <jni.h>

#include <optional>
#include <string>

#include "engine/base/NotificationCenter.h"
#include "host/AlertManager.h"
#include "host/AlertResult.h"
#include "host/ConnectCheckManager.h"
#include "host/ProjUtil.h"
#include "jni/JniStrings.h"
#include "social/FBManager.h"

using jiffy::jni::fromJavaString;
using jiffy::jni::newJavaString;

namespace {

struct Listener : eng::Object {
    bool init() { return true; }
};

eng::Object* listener() {
    static eng::Ref<Listener> held = eng::makeAutoreleased<Listener>();
    return held.get();
}

std::optional<std::string>& lastAnswer() {
    static std::optional<std::string> answer;
    return answer;
}

jboolean asJava(bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_showAlert(JNIEnv* env, jclass, jstring title,
                                                                 jstring message, jstring tag, jstring first,
                                                                 jstring second) {
    AlertManager::showAlert(fromJavaString(env, title), fromJavaString(env, message),
                            fromJavaString(env, tag),
                            {fromJavaString(env, first), fromJavaString(env, second)});
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_Probe_observe(JNIEnv* env, jclass, jstring tag) {
    const std::string name = fromJavaString(env, tag);
    eng::NotificationCenter::shared().addObserver(listener(), name, [name](eng::Object* payload) {
        if (auto* result = dynamic_cast<AlertResult*>(payload); result && result->tag == name)
            lastAnswer() = result->tag + ":" + std::to_string(result->buttonIndex);
    });
}

JNIEXPORT jstring JNICALL Java_org_tarnivelle_games_Probe_lastAnswer(JNIEnv* env, jclass) {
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
    for (jint i = 0; i < times; ++i) answered += ProjUtil::getAndroidDeviceID() ? 0 : 1;
    return answered;
}

}  // extern "C"
