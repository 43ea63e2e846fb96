#pragma once

#include <string>
#include <string_view>

using TTF_Font = struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace eng {

// Maps the font names game code uses to the package's font files, and opens faces.
//
// - Any name resolves: "SmileySans" / "Smiley Sans" / "得意黑" to the display face, names with
//   "DSEG" (or "digital") to the clock face, a file name in the package to that file, and every
//   other name ("Arial", "Helvetica", "Marker Felt", ...) to WenQuanYi Micro Hei, which covers
//   Latin, CJK, Cyrillic, Korean and Japanese.
// - For text that the chosen face lacks a glyph of, the text face is used instead.
// - Faces are opened once per file and pixel size and kept.
class FontRegistry {
  public:
    static constexpr const char* kTextFace = "WenQuanYiMicroHei.ttc";

    static FontRegistry& shared();
    ~FontRegistry();

    // The bare file name of the face for `fontName`.
    std::string faceFileFor(const std::string& fontName) const;
    // The face to draw `text` with at `pixelSize`; null when not even the text face is there
    // (reported missing).
    TTF_Font* faceFor(const std::string& fontName, std::u32string_view text, int pixelSize);

  private:
    FontRegistry() = default;
    TTF_Font* open(const std::string& fileName, int pixelSize);

    struct Opened;
    Opened* opened_ = nullptr;
};

}  // namespace eng
