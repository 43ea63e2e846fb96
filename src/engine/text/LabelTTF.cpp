/*
 * Draws text as one texture made with SDL_ttf, in two stages. layout() runs at each change and
 * settles the face, the wrapped lines and the size; texture() turns that result into a picture
 * when first asked after a layout, as draw() does. Changes of style go through restyle(), which
 * empties the store of recent pictures, while setString() keeps it, because the store is searched
 * by text alone. Layout works in pixels, and the content size is converted back to points.
 */
#include "engine/text/LabelTTF.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/PackageFiles.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace eng {

namespace {

float measure(TTF_Font* face, std::u32string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(face, encodeUtf8(text).c_str(), &w, &h);
    return float(w);
}

// Renders one line white and lays it into `image` at (left, top), pixels; alpha keeps the larger.
void blitLine(TTF_Font* face, const std::u32string& line, Image& image, int left, int top) {
    if (line.empty()) return;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(face, encodeUtf8(line).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    // Fixes the byte order to R, G, B, A, so that byte 3 of each pixel below is the alpha whatever
    // format the rendering came in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= image.height()) continue;
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= image.width()) continue;
            std::uint8_t* p = image.pixel(tx, ty);
            p[0] = p[1] = p[2] = 255;
            // Lines can overlap when a rendered line is taller than the line skip; keeping the
            // larger alpha stops a later line's empty pixels from erasing the earlier line.
            p[3] = std::max(p[3], row[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

LabelTTF::LabelTTF(std::string text, std::string fontName, float fontSize, Size dimensions,
                   TextAlignment hAlign, VerticalAlignment vAlign)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      dimensions_(dimensions),
      hAlign_(hAlign),
      vAlign_(vAlign) {
    setAnchorPoint({0.5f, 0.5f});
}

bool LabelTTF::init() {
    layout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelTTF::setFontName(const std::string& name) {
    fontName_ = name;
    restyle();
}

void LabelTTF::setFontSize(float points) {
    fontSize_ = points;
    restyle();
}

void LabelTTF::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    restyle();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
    hAlign_ = alignment;
    restyle();
}

void LabelTTF::setVerticalAlignment(VerticalAlignment alignment) {
    vAlign_ = alignment;
    restyle();
}

void LabelTTF::restyle() {
    recent_.clear();
    layout();
}

void LabelTTF::layout() {
    // The old results go first, so that the early returns below leave a layout without a face, for
    // which rasterise() gives null.
    texture_.reset();
    rendered_ = false;
    layout_ = {};
    lineCount_ = 0;
    const float ppp = packagePixelsPerPoint();
    const std::u32string text = decodeUtf8(text_);
    // 12.4 points at 2 pixels per point make 24.8, so a 25-pixel face is asked for; the lower
    // bound of 1 covers sizes that round to 0.
    TTF_Font* face =
        FontRegistry::shared().faceFor(fontName_, text, std::max(1, int(std::lround(fontSize_ * ppp))));
    // Empty text ends here only when no width is set. With a width it goes on as one empty line
    // and takes that line's height, unless a height is given.
    if (!face || (text.empty() && dimensions_.width <= 0)) {
        setContentSize(dimensions_.width > 0 ? dimensions_ : Size{});
        return;
    }
    std::vector<std::u32string> lines =
        breakLines(text, dimensions_.width * ppp, [face](std::u32string_view s) { return measure(face, s); });
    lineCount_ = int(lines.size());
    const int lineSkip = TTF_FontLineSkip(face);
    const int textHeight = lineSkip * lineCount_;
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, measure(face, line));
    // Rounded up so that a partial last pixel isn't cut off: 50.3 points at 2 pixels per point
    // give 101 pixels, and the content size then reads 50.5 points.
    const int width =
        dimensions_.width > 0 ? int(std::ceil(dimensions_.width * ppp)) : int(std::ceil(widest));
    const int height = dimensions_.height > 0 ? int(std::ceil(dimensions_.height * ppp)) : textHeight;
    setContentSize({float(width) / ppp, float(height) / ppp});
    if (width <= 0 || height <= 0) return;
    layout_ = {face, std::move(lines), width, height, lineSkip};
}

Texture* LabelTTF::texture() const {
    if (!rendered_) {
        // Set before rendering, so that a null result is remembered too and isn't tried again at
        // every draw.
        rendered_ = true;
        texture_ = rasterise();
    }
    return texture_;
}

Texture* LabelTTF::rasterise() const {
    constexpr std::size_t kKept = 4;
    if (!layout_.face) return nullptr;
    for (const auto& [text, texture] : recent_)
        if (text == text_) return texture;
    auto* face = static_cast<TTF_Font*>(layout_.face);
    const int width = layout_.width, height = layout_.height;
    Image image(width, height);
    // With height 100, line skip 30 and two lines, 40 pixels are spare: centred text starts at 20,
    // bottom text at 40. The value is negative when the text is higher than the box, and
    // blitLine() then drops the rows that fall outside.
    const int spareY = height - layout_.lineSkip * int(layout_.lines.size());
    int top = vAlign_ == VerticalAlignment::Top      ? 0
              : vAlign_ == VerticalAlignment::Center ? spareY / 2
                                                     : spareY;
    for (const auto& line : layout_.lines) {
        const int spareX = width - int(measure(face, line));
        const int left = hAlign_ == TextAlignment::Left     ? 0
                         : hAlign_ == TextAlignment::Center ? spareX / 2
                                                            : spareX;
        blitLine(face, line, image, left, top);
        top += layout_.lineSkip;
    }
    Texture* texture = Texture::create(std::move(image), packagePixelsPerPoint(), "");
    // The front is the oldest rendering. A hit above doesn't move its entry, so age counts from
    // the rendering and not from the last use.
    if (recent_.size() == kKept) recent_.erase(recent_.begin());
    recent_.emplace_back(text_, texture);
    return texture;
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world) {
    if (!renderer.drawsAnything() || opacity() == 0) return;
    Texture* glyphs = texture();
    if (!glyphs) return;
    const Size size = contentSize();
    const Color4B tint{color().r, color().g, color().b, opacity()};
    renderer.drawQuad(glyphs, withDrawOffset(*this, world), {0, 0, size.width, size.height}, 0, 0, 1, 1,
                      tint);
}

void LabelTTF::describe(std::string&, std::string& text) const {
    text = text_;
}

}  // namespace eng
