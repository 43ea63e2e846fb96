#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/BitmapFont.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

// Text in a bitmap font, anchored at its centre, white by default.
//
// - UTF-8; '\n' starts a line. Characters the font lacks are skipped (and reported once per font).
// - The size follows the text at once: the widest line by the line count times the line height,
//   in points. With a width > 0 the text wraps to that width (between words, and between any two
//   CJK characters), the label is at least that wide, and lines align within it.
// - Tint and opacity apply to every glyph.
class LabelBMFont : public Node {
  public:
    LabelBMFont(std::string text, std::string fntFile, float width, TextAlignment alignment);
    bool init() override;
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextAlignment alignment = TextAlignment::Left) {
        return makeAutoreleased<LabelBMFont>(text, fntFile, width, alignment);
    }

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    void setWidth(float width);
    void setAlignment(TextAlignment alignment);
    BitmapFont* font() const { return font_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(std::string& picture, std::string& text) const override;

  private:
    struct Quad {
        Texture* page = nullptr;  // held by the font
        Rect rect;                // in the label, points
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Line {
        std::vector<Quad> quads;
        float width = 0;
    };
    Line layOutLine(const std::u32string& line, float top);
    void layOut();

    std::string text_, fntFile_;
    float width_;
    TextAlignment alignment_;
    Ref<BitmapFont> font_;
    std::vector<Quad> quads_;
};

}  // namespace eng
