/*
 * Draws triangles as plain coloured geometry on black. A frame runs from beginFrame through the
 * drawTriangles calls to endFrame, which presents it. The viewport and scale are read at each
 * draw, so a new window size needs no call here.
 */
#include "desktop/PlainFrame.h"

#include <vector>

#include "engine/director/Director.h"

namespace jiffy::desktop {

void PlainFrame::beginFrame() {
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
}

void PlainFrame::drawTriangles(eng::Texture*, const eng::Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    const auto& director = eng::Director::shared();
    const eng::Rect viewport = director.viewportPixels();
    const float scale = director.pixelsPerPoint(), top = director.designSize().height;
    std::vector<SDL_Vertex> out(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const eng::Vertex& v = vertices[i];
        // SDL's y runs down, so the height is flipped: with a design height of 480, scale 2 and a
        // viewport starting at 10, y 480 lands at 10 and y 0 at 970.
        out[std::size_t(i)] = {{viewport.minX() + v.x * scale, viewport.minY() + (top - v.y) * scale},
                               {v.r, v.g, v.b, v.a},
                               {v.u, v.v}};
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(target_, nullptr, out.data(), vertexCount, indices, indexCount);
}

}  // namespace jiffy::desktop
