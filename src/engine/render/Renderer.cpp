/*
 * Builds quads out of triangles for whichever renderer is in use. Both drawQuad() forms and
 * fillQuad() end in the virtual drawTriangles(), and they return before doing any geometry when
 * drawsAnything() is false.
 */
#include "engine/render/Renderer.h"

namespace eng {

void Renderer::drawQuad(Texture* texture, const AffineTransform& world, const Rect& rect, float u0, float v0,
                        float u1, float v1, Color4B color) {
    if (!drawsAnything()) return;
    const Vec2 bl = world.apply({rect.minX(), rect.minY()});
    const Vec2 br = world.apply({rect.maxX(), rect.minY()});
    const Vec2 tl = world.apply({rect.minX(), rect.maxY()});
    const Vec2 tr = world.apply({rect.maxX(), rect.maxY()});
    // Local y runs up while v runs down the texture, so the bottom corners take v1 and the top
    // ones v0. Swapping them would draw the picture upside down.
    const Vertex v[4] = {
        {bl.x, bl.y, u0, v1, color.r, color.g, color.b, color.a},
        {br.x, br.y, u1, v1, color.r, color.g, color.b, color.a},
        {tl.x, tl.y, u0, v0, color.r, color.g, color.b, color.a},
        {tr.x, tr.y, u1, v0, color.r, color.g, color.b, color.a},
    };
    // Two triangles sharing the edge from bottom right (1) to top left (2).
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, v, 4, kIndices, 6);
}

void Renderer::drawQuad(Texture* texture, const std::array<Vec2, 4>& corners, float u0, float v0, float u1,
                        float v1, Color4B color) {
    if (!drawsAnything()) return;
    const auto& [bl, br, tl, tr] = corners;
    const Vec2 middle = (bl + br + tl + tr) * 0.25f;
    const Vertex v[5] = {
        {bl.x, bl.y, u0, v1, color.r, color.g, color.b, color.a},
        {br.x, br.y, u1, v1, color.r, color.g, color.b, color.a},
        {tl.x, tl.y, u0, v0, color.r, color.g, color.b, color.a},
        {tr.x, tr.y, u1, v0, color.r, color.g, color.b, color.a},
        {middle.x, middle.y, (u0 + u1) / 2, (v0 + v1) / 2, color.r, color.g, color.b, color.a},
    };
    // Each triangle is one side of the quad plus the middle, vertex 4: bottom, right, top, left.
    static constexpr int kIndices[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
    drawTriangles(texture, v, 5, kIndices, 12);
}

// Without a texture the colour alone is drawn, so the texture coordinates passed here do not
// matter.
void Renderer::fillQuad(const AffineTransform& world, const Rect& rect, Color4B color) {
    drawQuad(nullptr, world, rect, 0, 0, 1, 1, color);
}

}  // namespace eng
