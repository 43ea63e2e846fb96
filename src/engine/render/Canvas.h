#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// Draws nodes into an SDL renderer: a window's (the desktop front), or a software renderer over a
// surface of its own (screenshots, tools). Maps the director's design frame onto the target with
// its show-all viewport, y up.
class Canvas : public Renderer {
public:
    // Draws into a renderer someone else owns (a window's). Textures are created for it lazily.
    explicit Canvas(SDL_Renderer* target);
    // Owns a software renderer over a width x height pixel surface.
    static std::unique_ptr<Canvas> offscreen(int width, int height);
    ~Canvas() override;

    // Clears to the letterbox colour and sets the viewport from Director::shared().
    void beginFrame();
    // Presents the frame (a window's renderer); for an offscreen canvas the pixels stay readable.
    void endFrame();
    // Writes the offscreen canvas's pixels as a PNG. False on failure (logged).
    bool savePng(const std::string& path) const;

    bool drawsAnything() const override { return true; }
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;

    SDL_Renderer* sdlRenderer() const { return target_; }
    // Triangles and draw calls of the last frame (frame statistics).
    int trianglesLastFrame() const { return triangles_; }

private:
    SDL_Renderer* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // owned, for offscreen canvases
    bool ownsRenderer_ = false;
    int triangles_ = 0;
};

}  // namespace eng
