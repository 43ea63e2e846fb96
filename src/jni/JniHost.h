#pragma once

#include <jni.h>

#include "host/HostBridge.h"

namespace jiffy::jni {

// The Java host, through JNI: each call looks the class and static method up by name and
// signature, calls it synchronously and copies a text result out. A missing class or method
// answers nullopt and leaves no exception pending; so does a method that threw (its exception is
// logged and cleared). Every local reference made here is freed before the call returns.
class JniHost : public HostBridge {
  public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    std::optional<HostValue> callStatic(std::string_view classPath, std::string_view method,
                                        std::string_view signature, std::span<const HostValue> args) override;
    bool hasStatic(std::string_view classPath, std::string_view method, std::string_view signature) override;
    void quit() override { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // The VM the library was loaded into, and the environment of the calling thread.
    static void setVm(JavaVM* vm);
    static JavaVM* vm();
    static JNIEnv* env();

  private:
    JavaVM* vm_;
    bool ended_ = false;
};

}  // namespace jiffy::jni
