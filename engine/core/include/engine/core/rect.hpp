#pragma once
/// Axis-aligned rectangles (2D, y up) and boxes (3D).
///
/// A `Rect` is its lower-left corner (x, y) plus a width and height. Setting one edge keeps the
/// opposite edge in place. `Contains` includes the lower edges and excludes the upper ones;
/// `Overlaps` needs a positive-area intersection. A `Bounds` is a centre and half-extents;
/// its `Contains` includes every face.

#include "engine/core/vec.hpp"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    /// Empty rectangle at the origin.
    constexpr Rect() = default;
    /// From the lower-left corner and the size.
    constexpr Rect(float xv, float yv, float w, float h) : x(xv), y(yv), width(w), height(h) {}
    /// From the lower-left corner and the size as vectors.
    constexpr Rect(const Vec2& pos, const Vec2& size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}

    /// Rectangle spanning the given edges.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) noexcept {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    /// Left edge.
    constexpr float XMin() const noexcept { return x; }
    /// Bottom edge.
    constexpr float YMin() const noexcept { return y; }
    /// Right edge.
    constexpr float XMax() const noexcept { return x + width; }
    /// Top edge.
    constexpr float YMax() const noexcept { return y + height; }
    /// Moves the left edge, keeping the right edge.
    constexpr void SetXMin(float v) noexcept { const float r = XMax(); x = v; width = r - v; }
    /// Moves the bottom edge, keeping the top edge.
    constexpr void SetYMin(float v) noexcept { const float t = YMax(); y = v; height = t - v; }
    /// Moves the right edge, keeping the left edge.
    constexpr void SetXMax(float v) noexcept { width = v - x; }
    /// Moves the top edge, keeping the bottom edge.
    constexpr void SetYMax(float v) noexcept { height = v - y; }

    /// Lower-left corner.
    constexpr Vec2 Position() const noexcept { return {x, y}; }
    /// Moves the rectangle so its lower-left corner is `p`.
    constexpr void SetPosition(const Vec2& p) noexcept { x = p.x; y = p.y; }
    /// (width, height).
    constexpr Vec2 Size() const noexcept { return {width, height}; }
    /// Changes width and height, keeping the lower-left corner.
    constexpr void SetSize(const Vec2& s) noexcept { width = s.x; height = s.y; }
    /// Middle point.
    constexpr Vec2 Center() const noexcept { return {x + width / 2, y + height / 2}; }
    /// Moves the rectangle so its middle is `c`, keeping the size.
    constexpr void SetCenter(const Vec2& c) noexcept { x = c.x - width / 2; y = c.y - height / 2; }
    /// Lower-left corner as a point (same as Position).
    constexpr Vec2 Min() const noexcept { return {x, y}; }
    /// Upper-right corner.
    constexpr Vec2 Max() const noexcept { return {XMax(), YMax()}; }

    /// True when `p` lies inside (lower edges included, upper ones excluded).
    constexpr bool Contains(const Vec2& p) const noexcept {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    /// True when the two rectangles share an area larger than zero.
    constexpr bool Overlaps(const Rect& o) const noexcept {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    /// Exact field-wise equality.
    constexpr bool operator==(const Rect& o) const noexcept = default;
};

struct Bounds {
    Vec3 center;
    Vec3 extents;

    /// Empty box at the origin.
    constexpr Bounds() = default;
    /// Box around `c` with the full `size` (extents are half of it).
    constexpr Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    /// Full size (twice the extents).
    constexpr Vec3 Size() const noexcept { return extents * 2.0f; }
    /// Changes the size, keeping the centre.
    constexpr void SetSize(const Vec3& s) noexcept { extents = s * 0.5f; }
    /// Lowest corner.
    constexpr Vec3 Min() const noexcept { return center - extents; }
    /// Highest corner.
    constexpr Vec3 Max() const noexcept { return center + extents; }
    /// Sets the box from its two corners.
    constexpr void SetMinMax(const Vec3& mn, const Vec3& mx) noexcept {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    /// Grows the box to include `p`.
    void Encapsulate(const Vec3& p) noexcept { SetMinMax(Vec3::Min(Min(), p), Vec3::Max(Max(), p)); }
    /// Grows the box to include `b`.
    void Encapsulate(const Bounds& b) noexcept {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    /// True when `p` lies inside or on a face.
    constexpr bool Contains(const Vec3& p) const noexcept {
        const Vec3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    /// True when the boxes touch or overlap.
    constexpr bool Intersects(const Bounds& o) const noexcept {
        const Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    /// Exact field-wise equality.
    constexpr bool operator==(const Bounds& o) const noexcept = default;
};

}  // namespace eng
