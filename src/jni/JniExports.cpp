// The library's entry points for a Java host: the game's own front class JiffyNative, and every
// native callback of the host's classes under their exported names. The host calls all of them on
// the game's main thread.
#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/GameApplication.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scheduler.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/FontRegistry.h"
#include "host/NativeCallbacks.h"
#include "jni/JniHost.h"
#include "jni/JniStrings.h"
#include "social/SocialCallbacks.h"

using namespace jiffy;

namespace {

// Touch phases as JiffyNative.touch numbers them.
enum TouchPhase : jint { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

struct Front {
    std::unique_ptr<jni::JniHost> host;
    // No surface here: frames are drawn into pixels that the host reads with frame().
    std::unique_ptr<eng::Canvas> canvas;
    // The surface size of the last init, and whether the canvas holds a frame drawn at it.
    int width = 0, height = 0;
    bool frameDrawn = false;
    bool started = false;
};

// What step() draws into: the canvas, cleared only once the director draws a frame into it. A call
// that runs no step (less than a step's time passed, or the game is in the background) so keeps
// the last frame for frame() instead of a blank one.
class FrameTarget final : public eng::Renderer {
  public:
    explicit FrameTarget(eng::Canvas& canvas) : canvas_(canvas) {}
    bool drawsAnything() const override { return true; }
    void drawTriangles(eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        if (!begun_) canvas_.beginFrame();
        begun_ = true;
        canvas_.drawTriangles(texture, vertices, vertexCount, indices, indexCount);
    }
    bool begun() const { return begun_; }

  private:
    eng::Canvas& canvas_;
    bool begun_ = false;
};

Front& front() {
    static Front held;
    return held;
}

bool running() {
    return front().started && !(front().host && front().host->hasEnded());
}

// Ends the game's services once: when the host destroys the game, or at the latest when the VM
// exits (before the engine's singletons go, which would otherwise free scenes in the wrong order).
void shutDown() {
    Front& f = front();
    if (!f.started) return;
    f.started = false;
    eng::stopRuntime();
    // The next init launches the game afresh, as a new process would.
    GameApplication::shared().end();
    HostBridge::install(nullptr);
    f.host.reset();
    f.canvas.reset();
    f.frameDrawn = false;
}

// Exit handlers run in reverse order of registration, and each engine singleton registers its
// destructor when first used. Making them all now puts shutDown before every one of them. Once is
// enough for every life of the game in this process.
void armShutDownAtExit() {
    static bool armed = false;
    if (armed) return;
    armed = true;
    eng::Director::shared();
    eng::ActionManager::shared();
    eng::Scheduler::shared();
    eng::TouchDispatcher::shared();
    eng::NotificationCenter::shared();
    eng::TextureCache::shared();
    eng::SpriteFrameCache::shared();
    eng::AnimationCache::shared();
    eng::FontRegistry::shared();
    eng::AudioEngine::shared();
    eng::HttpClient::shared();
    eng::KeyValueStore::shared();
    eng::FileUtils::shared();
    std::atexit(shutDown);
}

// Reads the last drawn frame into `pixels` when it holds exactly the width x height of the last init
// and a frame is drawn at that size; otherwise leaves it as it is. A null `pixels` is refused too.
bool readFrameInto(JNIEnv* env, jintArray pixels) {
    Front& f = front();
    if (!pixels || !f.canvas || !f.frameDrawn) return false;
    const jsize count = jsize(f.width) * jsize(f.height);
    if (env->GetArrayLength(pixels) != count) return false;
    static_assert(sizeof(jint) == sizeof(std::uint32_t));
    auto* words = static_cast<std::uint32_t*>(env->GetPrimitiveArrayCritical(pixels, nullptr));
    if (!words) return false;  // the VM's OutOfMemoryError is pending
    const bool read = f.canvas->readArgbPixels({words, std::size_t(count)});
    env->ReleasePrimitiveArrayCritical(pixels, words, 0);
    return read;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    jni::JniHost::setVm(vm);
    return JNI_VERSION_1_6;
}

// init(int width, int height, String packageDir, String saveDir): the surface in pixels. A second
// call (the surface was made again) only takes the new size. After destroy, or once the player has
// left, the game launches afresh on the save folder given, as in a new process.
JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_JiffyNative_init(JNIEnv* env, jclass, jint width,
                                                                      jint height, jstring packageDir,
                                                                      jstring saveDir) {
    Front& f = front();
    if (f.started && !running()) shutDown();
    f.canvas = eng::Canvas::offscreen(int(width), int(height));
    f.width = int(width);
    f.height = int(height);
    f.frameDrawn = false;
    eng::Texture::setUploadTarget(f.canvas ? f.canvas->sdlRenderer() : nullptr);
    eng::Director::shared().setFramePixels(int(width), int(height));
    if (f.started) return JNI_TRUE;
    eng::RuntimeConfig config;
    config.packageRoot = jni::fromJavaString(env, packageDir);
    config.saveDir = jni::fromJavaString(env, saveDir);
    const eng::RuntimeStart start = eng::startRuntime(config);
    if (!start.notice.empty()) eng::logLine(eng::LogLevel::Warning, "jiffy", start.notice);
    if (!start.ok) {
        eng::logLine(eng::LogLevel::Error, "jiffy", start.problem);
        return JNI_FALSE;
    }
    f.host = std::make_unique<jni::JniHost>(jni::JniHost::vm());
    HostBridge::install(f.host.get());
    f.started = true;
    GameApplication::shared().launch();
    armShutDownAtExit();
    return JNI_TRUE;
}

// step(double seconds): the real time since the last call.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_step(JNIEnv*, jclass, jdouble seconds) {
    if (!running()) return;
    Front& f = front();
    if (!f.canvas) {
        eng::Director::shared().advance(double(seconds), nullptr);
        return;
    }
    FrameTarget target(*f.canvas);
    eng::Director::shared().advance(double(seconds), &target);
    if (!target.begun()) return;
    f.canvas->endFrame();
    f.frameDrawn = true;
}

// frame() and frame(int[]) share a name, so both are exported under their long names (name and
// argument types): a short name would be bound to both overloads.

// int[] frame(): the last drawn frame, 0xAARRGGBB row by row from the top left, at the size of the
// last init, in a new array; empty before a frame is drawn at that size. Converted here, on demand,
// so that a host that never asks pays nothing in step().
JNIEXPORT jintArray JNICALL Java_org_tarnivelle_games_JiffyNative_frame__(JNIEnv* env, jclass) {
    Front& f = front();
    const bool drawn = f.canvas && f.frameDrawn;
    jintArray pixels = env->NewIntArray(drawn ? jsize(f.width) * jsize(f.height) : 0);
    if (!pixels || !drawn) return pixels;  // null: the VM's OutOfMemoryError is pending
    if (readFrameInto(env, pixels)) return pixels;
    env->DeleteLocalRef(pixels);
    return env->ExceptionCheck() ? nullptr : env->NewIntArray(0);
}

// boolean frame(int[] pixels): the same frame into an array the host allocated once, so that a host
// showing sixty frames a second makes no garbage. False, the array untouched, when its length is not
// the width x height of the last init or no frame is drawn at that size.
JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_JiffyNative_frame___3I(JNIEnv* env, jclass,
                                                                            jintArray pixels) {
    return readFrameInto(env, pixels) ? JNI_TRUE : JNI_FALSE;
}

// touch(int phase, int id, float x, float y): x and y in surface pixels from the top left.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_touch(JNIEnv*, jclass, jint phase, jint id,
                                                                   jfloat x, jfloat y) {
    if (!running()) return;
    auto& director = eng::Director::shared();
    auto& input = director.input();
    const eng::Vec2 at = director.windowToDesign(float(x), float(y));
    if (phase == kDown && !input.isFingerDown(id)) input.touchDown(id, at);
    if (phase == kMove && input.isFingerDown(id)) input.touchMove(id, at);
    if (phase == kUp && input.isFingerDown(id)) input.touchUp(id);
    if (phase == kCancel && input.isFingerDown(id)) input.touchCancel(id);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_back(JNIEnv*, jclass) {
    if (running()) eng::Director::shared().input().backKey();
}

// tilt(float x, float y, float z): the accelerometer in g.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_tilt(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                  jfloat z) {
    if (running()) eng::Director::shared().input().setAcceleration(x, y, z);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_pause(JNIEnv*, jclass) {
    if (!running()) return;
    eng::Director::shared().input().cancelAllTouches();
    GameApplication::shared().enterBackground();
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_resume(JNIEnv*, jclass) {
    if (running()) GameApplication::shared().enterForeground();
}

// The host is done with the game (its activity is destroyed): saves are flushed, services end.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_JiffyNative_destroy(JNIEnv*, jclass) {
    shutDown();
}

// Whether the game still runs: false once the player chose to leave (the host then finishes).
JNIEXPORT jboolean JNICALL Java_org_tarnivelle_games_JiffyNative_isRunning(JNIEnv*, jclass) {
    return running() ? JNI_TRUE : JNI_FALSE;
}

// --- The host's callbacks

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AlertDelegate_OnClickListener(JNIEnv* env, jclass,
                                                                               jstring tag, jint index) {
    native::alertClicked(jni::fromJavaString(env, tag), int(index));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_HostDelegate_exitResponse(JNIEnv*, jclass, jint answer) {
    native::exitResponse(int(answer));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AdMobAdapter_AdMobCallback(JNIEnv*, jclass, jint event) {
    native::adMobEvent(int(event));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_InMobiAdapter_InMobiCallback(JNIEnv*, jclass, jint event) {
    native::inMobiEvent(int(event));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_MMediaAdapter_MMediaCallback(JNIEnv*, jclass, jint event) {
    native::mMediaEvent(int(event));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AdMoPubAdapter_AdMoPubCallBack(JNIEnv*, jclass, jint flag) {
    native::moPubEvent(int(flag));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AdMobclixAdapter_AdMobclixCallback(JNIEnv*, jclass,
                                                                                    jint flag) {
    native::mobclixEvent(int(flag));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AdSmaatoAdapter_AdSmaatoCallback(JNIEnv*, jclass,
                                                                                  jint flag) {
    native::smaatoEvent(int(flag));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_AdTapitAdapter_AdTapitCallback(JNIEnv*, jclass, jint flag) {
    native::tapitEvent(int(flag));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_FakeIntro_clickFakeIntro(JNIEnv*, jclass) {
    native::fakeIntroClicked();
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_qihoo_QihooCallBack_doSdkLoginCallback(JNIEnv*, jclass,
                                                                                        jboolean loggedIn) {
    native::qihooLoginResult(int(loggedIn));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_qihoo_QihooCallBack_doSdkCheckAutoLoginCallBack(
    JNIEnv*, jclass, jboolean loggedIn) {
    native::qihooCheckAutoLogin(loggedIn != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_qihoo_QihooCallBack_doSdkGetContactContentCallBack(
    JNIEnv* env, jclass, jstring json) {
    native::qihooContactList(jni::fromJavaString(env, json));
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_qihoo_QihooCallBack_doSdkInviteFriendCallback(JNIEnv* env,
                                                                                               jclass,
                                                                                               jstring json,
                                                                                               jint result) {
    native::qihooInviteResult(jni::fromJavaString(env, json), int(result));
}

JNIEXPORT void JNICALL
Java_org_tarnivelle_games_qihoo_QihooCallBack_doSdkInviteFriendCallbackNoInternet(JNIEnv*, jclass) {
    native::qihooInviteNoInternet();
}

// callBackFBFlow(int code, String data): data is read for code 1 only.
JNIEXPORT void JNICALL Java_org_tarnivelle_games_FBDelegate_callBackFBFlow(JNIEnv* env, jclass, jint code,
                                                                           jstring data) {
    native::fbFlow(int(code), code == 1 ? jni::fromJavaString(env, data) : std::string());
}

JNIEXPORT void JNICALL Java_org_tarnivelle_games_FBDelegate_callBackOpenOrCloseLoadingLayer(JNIEnv*, jclass,
                                                                                            jint command) {
    native::fbLoadingLayerCommand(int(command));
}

}  // extern "C"
