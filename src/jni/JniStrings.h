#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace jiffy::jni {

// Java strings to and from UTF-8. JNI's own "modified UTF-8" writes characters beyond the BMP
// (emoji) as two three-byte surrogates and NUL as two bytes, so it is never used: texts go through
// UTF-16 instead. Malformed input on either side becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// A new local reference; null (with no exception pending) when the VM is out of memory.
jstring newJavaString(JNIEnv* env, std::string_view text);
// The text of `value`; empty for null.
std::string fromJavaString(JNIEnv* env, jstring value);

}  // namespace jiffy::jni
