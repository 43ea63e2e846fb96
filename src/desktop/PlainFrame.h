#pragma once

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace jiffy::desktop {

// Draws the scene's untextured triangles into the window's renderer, mapped through the director's
// show-all viewport, y up. Textured triangles are drawn in their vertex colours.
class PlainFrame : public eng::Renderer {
  public:
    explicit PlainFrame(SDL_Renderer* target) : target_(target) {}

    // Clears to the letterbox colour.
    void beginFrame();
    void endFrame() { SDL_RenderPresent(target_); }

    bool drawsAnything() const override { return true; }
    void drawTriangles(eng::Texture* texture, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;

  private:
    SDL_Renderer* target_;
};

}  // namespace jiffy::desktop
