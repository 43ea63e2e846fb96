#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {

class Texture;

// One corner of a drawn triangle, in design points (world space), with texture coordinates in 0..1
// and a colour that multiplies the texture (straight, not premultiplied, alpha).
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Where nodes draw. The director visits the scene every logic step; when no frame is to be shown,
// it passes a renderer whose drawsAnything() is false, so that drawing hooks still run but nodes
// build no geometry.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual bool drawsAnything() const = 0;
    // Triangles, three indices each. A null texture draws the vertex colours alone.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;

    // A textured quad: the rectangle `rect` of local space mapped by `world`, showing the texture
    // region uv (u0, v0) to (u1, v1), v down.
    void drawQuad(Texture* texture, const AffineTransform& world, const Rect& rect, float u0, float v0,
                  float u1, float v1, Color4B color);
    // The same with the corners given in world space, bottom left, bottom right, top left, top right:
    // moved apart, they warp the picture. Four triangles meet in the middle of the picture, placed at
    // the mean of the corners, so that the picture bends evenly about it rather than folding along
    // one diagonal.
    void drawQuad(Texture* texture, const std::array<Vec2, 4>& corners, float u0, float v0, float u1,
                  float v1, Color4B color);
    void fillQuad(const AffineTransform& world, const Rect& rect, Color4B color);
};

// Draws nothing: used for logic steps whose frame is not shown.
class NullRenderer : public Renderer {
  public:
    bool drawsAnything() const override { return false; }
    void drawTriangles(Texture*, const Vertex*, int, const int*, int) override {}
};

}  // namespace eng
