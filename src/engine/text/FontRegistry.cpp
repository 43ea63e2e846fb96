/*
 * Turns a font name and a text into an open SDL_ttf face. The name is first resolved to a file of
 * the package, then that file is opened at the asked pixel size through a cache keyed by both, and
 * the text face takes over when the first choice can't be opened or lacks a character. The
 * registry owns the faces it hands out and closes them in its destructor, so callers hold plain
 * pointers and must not close them.
 */
#include "engine/text/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/base/Events.h"
#include "engine/render/PackageFiles.h"
#include "engine/text/Utf8.h"

namespace eng {

struct FontRegistry::Opened {
    std::map<std::pair<std::string, int>, TTF_Font*> faces;  // null: tried and failed
};

namespace {

constexpr const char* kDisplayFaces[] = {"SmileySans.otf", "SmileySans.ttf", "SmileySans-Oblique.ttf"};
constexpr const char* kClockFace = "DSEG7Classic-Bold.ttf";

// Lower case, without spaces, dashes and underscores: "Marker Felt" -> "markerfelt".
std::string folded(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_')
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Folding leaves the dot in place, so "My Font.TTF" becomes "myfont.ttf" and counts as a file
// name.
bool isFontFileName(const std::string& name) {
    const std::string f = folded(name);
    return endsWith(f, ".ttf") || endsWith(f, ".otf") || endsWith(f, ".ttc");
}

bool providesAll(TTF_Font* face, std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [face](char32_t c) {
        return c == U'\n' || isBreakingSpace(c) || TTF_GlyphIsProvided32(face, Uint32(c));
    });
}

}  // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::~FontRegistry() {
    if (!opened_) return;
    for (auto& [key, face] : opened_->faces)
        if (face) TTF_CloseFont(face);
    delete opened_;
}

std::string FontRegistry::faceFileFor(const std::string& fontName) const {
    const std::string f = folded(fontName);
    // Tested before the name patterns, so a packaged "DSEG7-Light.ttf" is used itself and not
    // swapped for the clock face. A file name that isn't found goes on to the patterns.
    if (isFontFileName(fontName) && findFile(fontName)) return fontName;
    if (f.find("smiley") != std::string::npos || fontName.find("得意黑") != std::string::npos) {
        for (const char* file : kDisplayFaces)
            if (findFile(file)) return file;
    }
    if ((f.find("dseg") != std::string::npos || f.find("digital") != std::string::npos) &&
        findFile(kClockFace))
        return kClockFace;
    return kTextFace;
}

TTF_Font* FontRegistry::open(const std::string& fileName, int pixelSize) {
    static std::once_flag once;
    std::call_once(once, [] { TTF_Init(); });
    if (!opened_) opened_ = new Opened;
    const auto key = std::pair{fileName, pixelSize};
    // A stored null also ends here, so a missing file is looked for and reported once per pixel
    // size, not at every layout.
    if (const auto it = opened_->faces.find(key); it != opened_->faces.end()) return it->second;
    const FoundFile file = findFile(fileName);
    TTF_Font* face = file ? TTF_OpenFontIndex(file.path.c_str(), pixelSize, 0) : nullptr;
    if (!face) reportEvent(EventKind::Missing, fileName);
    opened_->faces[key] = face;
    return face;
}

TTF_Font* FontRegistry::faceFor(const std::string& fontName, std::u32string_view text, int pixelSize) {
    const std::string file = faceFileFor(fontName);
    TTF_Font* face = open(file, pixelSize);
    // The text face is returned unchecked, since the fallback below would only give the same face
    // again.
    if (face && (file == kTextFace || providesAll(face, text))) return face;
    return open(kTextFace, pixelSize);
}

}  // namespace eng
