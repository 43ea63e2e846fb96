/*
 * Lays text out as textured quads from a bitmap font and draws them. A change of text, width or
 * alignment runs the whole layout again: the text is decoded and wrapped, each line becomes quads
 * starting at x = 0, then the lines are shifted for the alignment and gathered into one list,
 * which draw() submits with the tint. Glyph numbers come in page pixels and are divided by the
 * font's pixels per point on the way into a quad.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace eng {

LabelBMFont::LabelBMFont(std::string text, std::string fntFile, float width, TextAlignment alignment)
    : text_(std::move(text)), fntFile_(std::move(fntFile)), width_(width), alignment_(alignment) {
    setAnchorPoint({0.5f, 0.5f});
}

bool LabelBMFont::init() {
    // A missing font still gives a label, empty, so that a stage does not fall over (reported).
    font_ = BitmapFont::fromFile(fntFile_);
    layOut();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layOut();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    layOut();
}

LabelBMFont::Line LabelBMFont::layOutLine(const std::u32string& line, float top) {
    const float ppp = font_->pixelsPerPoint();
    Line out;
    float pen = 0;  // pixels
    char32_t previous = 0;
    for (char32_t c : line) {
        const BitmapFont::Glyph* glyph = font_->glyph(c);
        if (!glyph) {
            // Skipped before `previous` changes, so kerning is taken between the neighbours that
            // do have glyphs.
            font_->reportMissing(c);
            continue;
        }
        pen += font_->kerning(previous, c);
        previous = c;
        Texture* page = font_->page(glyph->page);
        if (page && glyph->width > 0 && glyph->height > 0) {
            const float pw = float(page->pixelsWide()), ph = float(page->pixelsHigh());
            // yOffset counts down from the line's top, while the rect's origin is its lower edge.
            // With top 60, yOffset 4, height 20 and 2 pixels per point, the origin is 60 - 24 / 2
            // = 48 and the glyph's upper edge is at 58.
            const Rect rect{(pen + glyph->xOffset) / ppp, top - (glyph->yOffset + glyph->height) / ppp,
                            glyph->width / ppp, glyph->height / ppp};
            out.quads.push_back({page, rect, glyph->x / pw, glyph->y / ph, (glyph->x + glyph->width) / pw,
                                 (glyph->y + glyph->height) / ph});
        }
        pen += glyph->xAdvance;
    }
    out.width = pen / ppp;
    return out;
}

void LabelBMFont::layOut() {
    quads_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    // A width wraps the text, between words and between CJK characters, as system-font labels do.
    const auto measure = [this](std::u32string_view part) {
        // Measuring runs the same routine as the final layout, so kerning counts in the wrap too;
        // the quads made here are thrown away.
        return layOutLine(std::u32string(part), 0).width;
    };
    const std::vector<std::u32string> lines = breakLines(decodeUtf8(text_), width_, measure);
    const float lineHeight = font_->lineHeight() / font_->pixelsPerPoint();
    const float height = lineHeight * float(lines.size());
    std::vector<Line> laid;
    float widest = std::max(0.0f, width_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // y points up, so the first line gets the largest top: three lines of 20 points start at
        // 60, 40 and 20.
        laid.push_back(layOutLine(lines[i], height - float(i) * lineHeight));
        widest = std::max(widest, laid.back().width);
    }
    for (Line& line : laid) {
        const float spare = widest - line.width;
        const float shift = alignment_ == TextAlignment::Left     ? 0
                            : alignment_ == TextAlignment::Center ? spare / 2
                                                                  : spare;
        for (Quad& quad : line.quads) {
            quad.rect.origin.x += shift;
            quads_.push_back(quad);
        }
    }
    // breakLines() gives one empty line for empty text, so the height has to be forced to 0 here;
    // a width that was set still counts.
    setContentSize({widest, text_.empty() ? 0 : height});
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    if (!renderer.drawsAnything() || opacity() == 0 || quads_.empty()) return;
    const AffineTransform shaken = withDrawOffset(*this, world);
    const Color4B tint{color().r, color().g, color().b, opacity()};
    for (const Quad& q : quads_) renderer.drawQuad(q.page, shaken, q.rect, q.u0, q.v0, q.u1, q.v1, tint);
}

void LabelBMFont::describe(std::string&, std::string& text) const {
    text = text_;
}

}  // namespace eng
