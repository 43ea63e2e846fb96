#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// Draws nodes into an SDL renderer: a window's (the desktop front), or a software renderer over a
// surface of its own (screenshots, tools; needs no window and no video driver).
//
// - beginFrame() reads the renderer's output size and hands it to the director
//   (Director::setFramePixels), so the director's viewport always matches the canvas it draws into.
//   The design frame is shown whole ("show all"), y up; the bars around it are a dark warm grey,
//   and nothing is drawn over them.
// - All triangles go through SDL_RenderGeometry; consecutive triangles of one texture are batched
//   into one call. Textures are made for this renderer on first use.
class Canvas : public Renderer {
  public:
    // Draws into a renderer someone else owns (a window's). Textures are created for it lazily.
    explicit Canvas(SDL_Renderer* target);
    // Owns a software renderer over a width x height pixel RGBA surface. Null on failure (logged).
    static std::unique_ptr<Canvas> offscreen(int width, int height);
    ~Canvas() override;

    // Clears to the letterbox colour and sets the viewport from the renderer's size.
    void beginFrame();
    // Draws the frame statistics when the director shows them, then presents the frame (a window's
    // renderer); for an offscreen canvas the pixels stay readable.
    void endFrame();
    // The whole target's pixels, RGBA, rows top to bottom.
    Image readPixels();
    // The same as 0xAARRGGBB words (native byte order) into `out`, which must hold exactly the
    // target's width x height of them. False when it does not, or the read fails (logged).
    bool readArgbPixels(std::span<std::uint32_t> out);
    // Writes the target's pixels as a PNG. False on failure (logged).
    bool savePng(const std::string& path);

    bool drawsAnything() const override { return true; }
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    // Sends the pending batch to the renderer.
    void flush();

    SDL_Renderer* sdlRenderer() const { return target_; }
    // Triangles and draw calls of the frame so far (frame statistics).
    int trianglesLastFrame() const { return triangles_; }
    int drawCallsLastFrame() const { return drawCalls_; }

  private:
    // The design frame in whole pixels.
    struct PixelRect {
        int x, y, w, h;
    };
    PixelRect viewportRect() const;

    SDL_Renderer* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned, for offscreen canvases
    bool ownsRenderer_ = false;
    Rect viewport_;
    float pixelsPerPoint_ = 1;
    float designHeight_ = 533;
    Ref<Texture> batchTexture_;
    std::vector<Vertex> batchVertices_;  // in design points
    std::vector<int> batchIndices_;
    int triangles_ = 0;
    int drawCalls_ = 0;
};

}  // namespace eng
