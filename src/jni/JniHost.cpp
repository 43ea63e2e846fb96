/*
 * Converts HostValue arguments to Java values, calls a static Java method and turns its result
 * back into a HostValue. callStatic opens a local reference frame, looks up class and method, has
 * toJava fill the arguments, and lets invoke pick the JNI call from the signature's result type.
 * hasStatic makes the same lookup but stops before the call. Both work only on a thread already
 * attached to the VM, because GetEnv does not attach one.
 */
#include "jni/JniHost.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "jni/JniStrings.h"

namespace jiffy::jni {

namespace {

// Written by JNI_OnLoad, before Java can call another export; env() answers null until then.
JavaVM* gVm = nullptr;
// Arguments plus the class and a result string, with room to spare.
constexpr jint kLocalFrame = 16;

// True when an exception was pending; it is cleared either way.
bool clearedException(JNIEnv* env) {
    // JNI allows few calls while an exception is pending, so this follows each step that can
    // throw.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The result type of a JNI method signature: the text after ')'.
std::string_view resultType(std::string_view signature) {
    // "(ILjava/lang/String;)Z" gives "Z". A signature without ')' gives an empty type, which
    // invoke answers with nullopt.
    const auto close = signature.rfind(')');
    return close == std::string_view::npos ? std::string_view{} : signature.substr(close + 1);
}

// Java values of the arguments; texts become new local references (freed with the frame).
bool toJava(JNIEnv* env, std::span<const HostValue> args, std::vector<jvalue>& out) {
    for (const HostValue& arg : args) {
        // jvalue is a union and JNI does not check which member was set, so the number and types
        // of the arguments must match the signature.
        jvalue v{};
        if (const bool* b = std::get_if<bool>(&arg))
            v.z = *b ? JNI_TRUE : JNI_FALSE;
        else if (const int* i = std::get_if<int>(&arg))
            v.i = *i;
        else if (const float* f = std::get_if<float>(&arg))
            v.f = *f;
        else if (const std::string* s = std::get_if<std::string>(&arg)) {
            v.l = newJavaString(env, *s);
            if (!v.l) return false;
        } else
            v.l = nullptr;
        out.push_back(v);
    }
    return true;
}

// A void method and a null text both answer a default HostValue, which the caller can tell from
// the nullopt of a failed call.
std::optional<HostValue> invoke(JNIEnv* env, jclass cls, jmethodID id, std::string_view type,
                                const jvalue* args) {
    HostValue result;
    if (type == "V")
        env->CallStaticVoidMethodA(cls, id, args);
    else if (type == "Z")
        result = env->CallStaticBooleanMethodA(cls, id, args) == JNI_TRUE;
    else if (type == "I")
        result = int(env->CallStaticIntMethodA(cls, id, args));
    else if (type == "F")
        result = float(env->CallStaticFloatMethodA(cls, id, args));
    else if (type == "Ljava/lang/String;") {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
        // Reading the text takes further JNI calls, which are not allowed while an exception is
        // pending.
        if (!env->ExceptionCheck() && text) result = fromJavaString(env, text);
    } else {
        return std::nullopt;  // no host method of ours answers another type
    }
    // The value returned by a method that threw means nothing, so it is dropped.
    if (clearedException(env)) {
        eng::logLine(eng::LogLevel::Warning, "HostBridge", "a host method threw; its answer is dropped");
        return std::nullopt;
    }
    return result;
}

}  // namespace

void JniHost::setVm(JavaVM* vm) {
    gVm = vm;
}
JavaVM* JniHost::vm() {
    return gVm;
}

JNIEnv* JniHost::env() {
    if (!gVm) return nullptr;
    void* env = nullptr;
    if (gVm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

std::optional<HostValue> JniHost::callStatic(std::string_view classPath, std::string_view method,
                                             std::string_view signature, std::span<const HostValue> args) {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return std::nullopt;
    // Each text argument takes one local reference, hence the added size: three arguments ask for
    // room for 19.
    if (env->PushLocalFrame(kLocalFrame + jint(args.size())) != JNI_OK) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::optional<HostValue> answer;
    // JNI needs NUL-terminated names, which a string_view does not promise.
    const std::string className(classPath), methodName(method), signatureText(signature);
    jclass cls = env->FindClass(className.c_str());
    if (clearedException(env) || !cls) {
        env->PopLocalFrame(nullptr);
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName.c_str(), signatureText.c_str());
    std::vector<jvalue> javaArgs;
    // The order matters: the lookup's exception is cleared before toJava makes new strings, and a
    // failed conversion skips the call.
    if (!clearedException(env) && id && toJava(env, args, javaArgs))
        answer = invoke(env, cls, id, resultType(signature), javaArgs.data());
    // The answer holds no Java reference, since a text was already copied out, so it outlives the
    // frame.
    env->PopLocalFrame(nullptr);
    return answer;
}

bool JniHost::hasStatic(std::string_view classPath, std::string_view method, std::string_view signature) {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return false;
    if (env->PushLocalFrame(kLocalFrame) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    const std::string className(classPath), methodName(method), signatureText(signature);
    jclass cls = env->FindClass(className.c_str());
    bool found = false;
    if (!clearedException(env) && cls) {
        // This lookup initialises the class if needed, so even a probe can run its static
        // initialiser.
        jmethodID id = env->GetStaticMethodID(cls, methodName.c_str(), signatureText.c_str());
        found = !clearedException(env) && id;
    }
    env->PopLocalFrame(nullptr);
    return found;
}

}  // namespace jiffy::jni
