#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/Texture.h"

namespace eng {

// A bitmap font in the common text .fnt form:
//   info ... / common lineHeight= base= scaleW= scaleH= pages= / page id= file="..." /
//   char id= x= y= width= height= xoffset= yoffset= xadvance= page= / kerning first= second= amount=
// Numbers are pixels of the page pictures; metrics() gives them in points (pixels / the page's
// pixels per point). Pages load through the texture cache, by bare name or beside the .fnt file.
class BitmapFont : public Object {
  public:
    struct Glyph {
        float x = 0, y = 0, width = 0, height = 0;  // on the page, pixels, y down
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    bool init() { return true; }
    // From the font cache; null when the file is missing or unreadable (reported missing).
    static BitmapFont* fromFile(const std::string& fntFile);
    // Forgets the cached fonts that no label holds; their pages then belong to the texture cache alone.
    static void removeUnusedFonts();
    // Parses the text; pages are looked up by name, then in `folder`. False when it has no page.
    bool parse(const std::string& text, const std::string& folder);

    const Glyph* glyph(char32_t c) const;
    // Pixels added between two characters.
    float kerning(char32_t first, char32_t second) const;
    Texture* page(int index) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    // Pixels of the pages per point.
    float pixelsPerPoint() const;
    const std::string& fileName() const { return fileName_; }

    // Reports a missing glyph once per font and character.
    void reportMissing(char32_t c);

  private:
    void parseLine(const std::string& tag, const std::map<std::string, std::string>& fields,
                   const std::string& folder);

    std::string fileName_;
    float lineHeight_ = 0, base_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
    std::vector<Ref<Texture>> pages_;
    std::set<char32_t> reported_;
};

}  // namespace eng
