/*
 * Small value types for 2D geometry and colours, copied freely and owning nothing. Rectangles
 * store an origin and a size and derive their edges on each call, so the hit tests expect a width
 * and height that are not negative. Transforms map points with apply() and chain with operator*,
 * and inverted() gives the way back.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Design points, origin at the bottom left, y up.
struct Vec2 {
    float x = 0, y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    // Exact comparison of the floats, with no tolerance for rounding.
    friend bool operator==(Vec2 a, Vec2 b) = default;
    Vec2& operator+=(Vec2 b) { return *this = *this + b; }
    Vec2& operator-=(Vec2 b) { return *this = *this - b; }
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 other) const { return (*this - other).length(); }
};

struct Size {
    float width = 0, height = 0;
    friend bool operator==(Size a, Size b) = default;
    friend Size operator*(Size a, float s) { return {a.width * s, a.height * s}; }
};

// An axis-aligned rectangle. It contains its edges.
struct Rect {
    Vec2 origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin{x, y}, size{w, h} {}
    Rect(Vec2 o, Size s) : origin(o), size(s) {}

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    Vec2 center() const { return {midX(), midY()}; }

    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersectsRect(const Rect& r) const {
        // One gap on either axis rules out an overlap. The comparisons are strict, so rectangles
        // that only touch do intersect: x from 0 to 10 meets x from 10 to 20.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // Grown by dx on the left and the right and dy at the bottom and the top.
    Rect grown(float dx, float dy) const {
        // The origin moves out by dx, so the width needs it twice: x 10, width 20 grown by 3 gives
        // x 7, width 26.
        return {origin.x - dx, origin.y - dy, size.width + 2 * dx, size.height + 2 * dy};
    }
    friend bool operator==(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults are the identity, which identity() and inverted() rely on when they return {}.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p)).
    AffineTransform operator*(const AffineTransform& o) const {
        // The other's translation goes through this linear part first: doubling after a move by
        // (3, 0) moves by (6, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the identity is returned instead of
        // dividing by zero.
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is carried through the inverted linear part: scale 2 with tx 6 gives
        // scale 0.5 with tx -3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The axis-aligned box around a transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Color3B x, Color3B y) = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color4B x, Color4B y) = default;
};

inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};

inline float degreesToRadians(float degrees) {
    // The factor is pi / 180, so 180 degrees gives about 3.14159.
    return degrees * 0.017453292519943295f;
}

}  // namespace eng
