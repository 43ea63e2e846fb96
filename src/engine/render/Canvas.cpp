/*
 * Gathers triangles in design points and sends them to an SDL renderer in pixels. beginFrame()
 * takes the size and scale from the shared director and paints the background, drawTriangles()
 * fills the batch, and flush() converts and submits it. A batch goes out when the texture changes,
 * at the end of the frame and before pixels are read. The conversion uses the viewport as it
 * stands at flush time, so beginFrame() has to come before drawing.
 */
#include "engine/render/Canvas.h"

#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
// Letterbox bars: a dark warm grey.
constexpr SDL_Color kLetterbox{38, 34, 31, 255};
}  // namespace

Canvas::Canvas(SDL_Renderer* target) : target_(target) {}

std::unique_ptr<Canvas> Canvas::offscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        logLine(LogLevel::Error, "canvas", std::string("cannot make an offscreen canvas: ") + SDL_GetError());
        // Reached with or without a surface; SDL_FreeSurface() accepts null.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto canvas = std::make_unique<Canvas>(renderer);
    // The renderer draws into this surface, so the canvas keeps it until the renderer is gone.
    canvas->surface_ = surface;
    canvas->ownsRenderer_ = true;
    return canvas;
}

Canvas::~Canvas() {
    // The order matters: textures are forgotten while the renderer still exists, and the surface
    // outlives the software renderer that draws into it. A borrowed renderer is left alone.
    Texture::forgetRenderer(target_);
    if (ownsRenderer_) SDL_DestroyRenderer(target_);
    SDL_FreeSurface(surface_);
}

void Canvas::beginFrame() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(target_, &width, &height);
    Director& director = Director::shared();
    director.setFramePixels(width, height);
    viewport_ = director.viewportPixels();
    pixelsPerPoint_ = director.pixelsPerPoint();
    designHeight_ = director.designSize().height;
    triangles_ = 0;
    drawCalls_ = 0;
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
    SDL_RenderClear(target_);
    const PixelRect pixels = viewportRect();
    const SDL_Rect frame{pixels.x, pixels.y, pixels.w, pixels.h};
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderFillRect(target_, &frame);
    // Untextured geometry (colour layers) blends with the renderer's draw mode, not a texture's:
    // left at NONE, a half-clear dimming layer paints the accelerated renderers' frame solid.
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    // Nothing is drawn over the bars.
    SDL_RenderSetClipRect(target_, &frame);
}

// Position and size are rounded separately, halves away from zero: 10.5 becomes 11. Only the black
// fill and the clip use these whole pixels; flush() places vertices by the unrounded viewport.
Canvas::PixelRect Canvas::viewportRect() const {
    return {int(std::lround(viewport_.minX())), int(std::lround(viewport_.minY())),
            int(std::lround(viewport_.size.width)), int(std::lround(viewport_.size.height))};
}

void Canvas::endFrame() {
    // Drawn before the flush so that the statistics still belong to this frame.
    if (Director::shared().statsShown()) drawFrameStats(*this);
    flush();
    if (!surface_) SDL_RenderPresent(target_);
}

void Canvas::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    // A null texture counts as a texture of its own here, so plain and textured triangles never
    // share a batch. The reference taken next keeps the texture alive until the batch is sent.
    if (texture != batchTexture_.get()) flush();
    batchTexture_ = texture;
    const int base = int(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices, vertices + vertexCount);
    // Callers number vertices from 0 in each call. With 4 vertices already in the batch, indices
    // 0, 1, 2 become 4, 5, 6.
    for (int i = 0; i < indexCount; ++i) batchIndices_.push_back(base + indices[i]);
    triangles_ += indexCount / 3;
}

void Canvas::flush() {
    if (batchIndices_.empty()) return;
    SDL_Texture* sdlTexture = batchTexture_ ? batchTexture_->sdlTexture(target_) : nullptr;
    // Null is passed to SDL only for geometry meant to be untextured. If a texture has no SDL
    // counterpart, the batch is dropped, as null would paint it as plain coloured shapes.
    if (!batchTexture_ || sdlTexture) {
        // Design points, y up, to pixels, y down.
        std::vector<SDL_Vertex> out(batchVertices_.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Vertex& v = batchVertices_[i];
            // With a design height of 533, a scale of 2 and a viewport top of 10, y = 533 lands on
            // pixel row 10 and y = 0 on row 1076.
            out[i].position = {viewport_.minX() + v.x * pixelsPerPoint_,
                               viewport_.minY() + (designHeight_ - v.y) * pixelsPerPoint_};
            out[i].color = {v.r, v.g, v.b, v.a};
            out[i].tex_coord = {v.u, v.v};
        }
        SDL_RenderGeometry(target_, sdlTexture, out.data(), int(out.size()), batchIndices_.data(),
                           int(batchIndices_.size()));
        ++drawCalls_;
    }
    batchTexture_.reset();
    batchVertices_.clear();
    batchIndices_.clear();
}

Image Canvas::readPixels() {
    flush();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(target_, &width, &height);
    Image image(width, height);
    if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0)
        logLine(LogLevel::Warning, "canvas", std::string("cannot read pixels: ") + SDL_GetError());
    return image;
}

bool Canvas::readArgbPixels(std::span<std::uint32_t> out) {
    flush();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(target_, &width, &height);
    // The read below fills width x height words with no gap between rows, so any other size is
    // refused: a 2 x 3 target needs exactly 6.
    if (out.size() != std::size_t(width) * std::size_t(height)) return false;
    if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) != 0) {
        logLine(LogLevel::Warning, "canvas", std::string("cannot read pixels: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Canvas::savePng(const std::string& path) {
    return readPixels().savePng(path);
}

}  // namespace eng
