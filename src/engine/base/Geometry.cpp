/*
 * Computes the bounding box of a transformed rectangle.
 */
#include "engine/base/Geometry.h"

namespace eng {

Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed: once rotated or mirrored, a different one may hold each
    // extreme.
    const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                             apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
