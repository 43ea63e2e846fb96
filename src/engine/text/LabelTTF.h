#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"

namespace eng {

enum class VerticalAlignment { Top, Center, Bottom };

// Text in a system font, anchored at its centre, white by default.
//
// - The font size is in points; glyphs are rendered at the package's pixels per point so they stay
//   sharp, and sizes read back in points.
// - Any font name resolves to a face that has the text (see FontRegistry).
// - With dimensions of width > 0 the text wraps to that width: at spaces between Latin words and
//   between any two CJK characters (a closing mark stays with the character before it). '\n'
//   always breaks. The label is then as wide as the dimensions, and as high as given or, with
//   height 0, as the text; the text aligns within by hAlign and vAlign.
// - The size follows the text at once (setString). Glyphs are rendered white and tinted at draw
//   time (setColor), so a colour change costs nothing.
// - The glyphs are rendered when the label is next drawn (or texture() asked), not when the text
//   changes: a text changed every step costs one rendering a frame shown, and none on a front that
//   draws nothing. The last few texts rendered are kept, so a text that comes back is not
//   rendered again.
class LabelTTF : public Node {
  public:
    LabelTTF(std::string text, std::string fontName, float fontSize, Size dimensions, TextAlignment hAlign,
             VerticalAlignment vAlign);
    bool init() override;
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions = {}, TextAlignment hAlign = TextAlignment::Center,
                            VerticalAlignment vAlign = VerticalAlignment::Top) {
        return makeAutoreleased<LabelTTF>(text, fontName, fontSize, dimensions, hAlign, vAlign);
    }

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    float fontSize() const { return fontSize_; }
    void setFontSize(float points);
    Size dimensions() const { return dimensions_; }
    void setDimensions(Size dimensions);
    void setHorizontalAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    // The rendered text, white on transparent; null for empty text.
    Texture* texture() const;
    // Lines after wrapping (tools, tests).
    int lineCount() const { return lineCount_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(std::string& picture, std::string& text) const override;

  private:
    // Lays the text out (size, lines) and leaves the glyphs to texture().
    void layout();
    // A change of font, size, dimensions or alignment: the kept renderings no longer fit.
    void restyle();
    Texture* rasterise() const;

    std::string text_, fontName_;
    float fontSize_;
    Size dimensions_;
    TextAlignment hAlign_;
    VerticalAlignment vAlign_;
    int lineCount_ = 0;
    // What layout() found, for the rendering.
    struct Layout {
        void* face = nullptr;  // TTF_Font
        std::vector<std::u32string> lines;
        int width = 0, height = 0, lineSkip = 0;
    };
    Layout layout_;
    mutable Ref<Texture> texture_;
    mutable bool rendered_ = false;
    // Renderings of recent texts in this style, the newest last.
    mutable std::vector<std::pair<std::string, Ref<Texture>>> recent_;
};

}  // namespace eng
