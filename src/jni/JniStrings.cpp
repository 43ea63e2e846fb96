/*
 * Converts text between UTF-8 and Java strings by way of code points and UTF-16 units, joining and
 * splitting surrogate pairs by hand.
 */
#include "jni/JniStrings.h"

#include "engine/text/Utf8.h"

namespace jiffy::jni {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (char32_t c : eng::decodeUtf8(text)) {
        // Surrogate values are not characters, and the split below only works up to 0x10FFFF.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits 0x200
            // give 0xDE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::u32string points;
    // A code point takes at least one unit, so this is enough room.
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The length is tested before the next unit is read, so a high half at the end counts as
        // lone.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            points += char32_t(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            points += kReplacement;  // a lone half of a pair
        } else {
            points += char32_t(c);
        }
    }
    return eng::encodeUtf8(points);
}

jstring newJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    // Clears the OutOfMemoryError so that the caller can go on making JNI calls.
    if (!made) env->ExceptionClear();
    return made;
}

std::string fromJavaString(JNIEnv* env, jstring value) {
    if (!value) return {};
    const jsize length = env->GetStringLength(value);
    std::u16string units(std::size_t(length), u'\0');
    env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

}  // namespace jiffy::jni
