#pragma once
/// 2-, 3- and 4-component float vectors.
///
/// Axes: x right, y up, z forward (left-handed). Equality is exact, component by component;
/// use `Mathf::Approximately` or a distance check for tolerant comparisons. `Lerp` clamps `t`
/// to [0, 1], `LerpUnclamped` does not. `Normalized()` of a vector shorter than 1e-5 is zero.

#include "engine/core/mathf.hpp"

namespace eng {

struct Vec2 {
    float x = 0, y = 0;

    /// (0, 0).
    constexpr Vec2() = default;
    /// From components.
    constexpr Vec2(float xv, float yv) : x(xv), y(yv) {}

    /// (0, 0).
    static constexpr Vec2 Zero() { return {0, 0}; }
    /// (1, 1).
    static constexpr Vec2 One() { return {1, 1}; }
    /// (0, 1).
    static constexpr Vec2 Up() { return {0, 1}; }
    /// (0, -1).
    static constexpr Vec2 Down() { return {0, -1}; }
    /// (1, 0).
    static constexpr Vec2 Right() { return {1, 0}; }
    /// (-1, 0).
    static constexpr Vec2 Left() { return {-1, 0}; }

    /// Length.
    float Magnitude() const noexcept { return std::sqrt(x * x + y * y); }
    /// Squared length.
    constexpr float SqrMagnitude() const noexcept { return x * x + y * y; }
    /// Unit vector in the same direction, or zero for a (near-)zero vector.
    Vec2 Normalized() const noexcept {
        const float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Zero();
    }

    /// Negation, sums, differences and scalar products, component by component.
    constexpr Vec2 operator-() const noexcept { return {-x, -y}; }
    constexpr Vec2 operator+(const Vec2& o) const noexcept { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const noexcept { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const noexcept { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const noexcept { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) noexcept { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(const Vec2& o) noexcept { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) noexcept { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) noexcept { x /= s; y /= s; return *this; }
    /// Exact component-wise equality.
    constexpr bool operator==(const Vec2& o) const noexcept = default;

    /// Dot product.
    static constexpr float Dot(const Vec2& a, const Vec2& b) noexcept { return a.x * b.x + a.y * b.y; }
    /// Component-wise product.
    static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) noexcept { return {a.x * b.x, a.y * b.y}; }
    /// Distance between two points.
    static float Distance(const Vec2& a, const Vec2& b) noexcept { return (a - b).Magnitude(); }
    /// Interpolation with `t` clamped to [0, 1].
    static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) noexcept { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// Interpolation without clamping.
    static constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) noexcept {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Moves `current` towards `target` by at most `maxDelta` units.
    static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) noexcept;
    /// Component-wise minimum.
    static Vec2 Min(const Vec2& a, const Vec2& b) noexcept { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    /// Component-wise maximum.
    static Vec2 Max(const Vec2& a, const Vec2& b) noexcept { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
};

/// Scalar times vector.
constexpr Vec2 operator*(float s, const Vec2& v) noexcept { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    /// (0, 0, 0).
    constexpr Vec3() = default;
    /// From components.
    constexpr Vec3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
    /// (x, y, 0).
    constexpr Vec3(float xv, float yv) : x(xv), y(yv), z(0) {}

    /// (0, 0, 0).
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    /// (1, 1, 1).
    static constexpr Vec3 One() { return {1, 1, 1}; }
    /// (0, 1, 0).
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    /// (0, -1, 0).
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    /// (1, 0, 0).
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    /// (-1, 0, 0).
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    /// (0, 0, 1).
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    /// (0, 0, -1).
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    /// Length.
    float Magnitude() const noexcept { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length.
    constexpr float SqrMagnitude() const noexcept { return x * x + y * y + z * z; }
    /// Unit vector in the same direction, or zero for a (near-)zero vector.
    Vec3 Normalized() const noexcept {
        const float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Zero();
    }

    /// Negation, sums, differences and scalar products, component by component.
    constexpr Vec3 operator-() const noexcept { return {-x, -y, -z}; }
    constexpr Vec3 operator+(const Vec3& o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const noexcept { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) noexcept { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) noexcept { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) noexcept { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) noexcept { x /= s; y /= s; z /= s; return *this; }
    /// Exact component-wise equality.
    constexpr bool operator==(const Vec3& o) const noexcept = default;

    /// Dot product.
    static constexpr float Dot(const Vec3& a, const Vec3& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product (left-handed: Cross(Right, Up) == Forward).
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) noexcept {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) noexcept { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Distance between two points.
    static float Distance(const Vec3& a, const Vec3& b) noexcept { return (a - b).Magnitude(); }
    /// Interpolation with `t` clamped to [0, 1].
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) noexcept { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// Interpolation without clamping.
    static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) noexcept {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Moves `current` towards `target` by at most `maxDelta` units.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) noexcept;
    /// Component-wise minimum.
    static Vec3 Min(const Vec3& a, const Vec3& b) noexcept {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static Vec3 Max(const Vec3& a, const Vec3& b) noexcept {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

/// Scalar times vector.
constexpr Vec3 operator*(float s, const Vec3& v) noexcept { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    /// (0, 0, 0, 0).
    constexpr Vec4() = default;
    /// From components.
    constexpr Vec4(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

    /// (0, 0, 0, 0).
    static constexpr Vec4 Zero() { return {0, 0, 0, 0}; }
    /// (1, 1, 1, 1).
    static constexpr Vec4 One() { return {1, 1, 1, 1}; }

    /// Length.
    float Magnitude() const noexcept { return std::sqrt(SqrMagnitude()); }
    /// Squared length.
    constexpr float SqrMagnitude() const noexcept { return x * x + y * y + z * z + w * w; }
    /// Unit vector in the same direction, or zero for a (near-)zero vector.
    Vec4 Normalized() const noexcept {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }

    /// Negation, sums, differences and scalar products, component by component.
    constexpr Vec4 operator-() const noexcept { return {-x, -y, -z, -w}; }
    constexpr Vec4 operator+(const Vec4& o) const noexcept { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(const Vec4& o) const noexcept { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const noexcept { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4 operator/(float s) const noexcept { return {x / s, y / s, z / s, w / s}; }
    /// Exact component-wise equality.
    constexpr bool operator==(const Vec4& o) const noexcept = default;

    /// Dot product.
    static constexpr float Dot(const Vec4& a, const Vec4& b) noexcept {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Component-wise product.
    static constexpr Vec4 Scale(const Vec4& a, const Vec4& b) noexcept {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Distance between two points.
    static float Distance(const Vec4& a, const Vec4& b) noexcept { return (a - b).Magnitude(); }
    /// Interpolation with `t` clamped to [0, 1].
    static Vec4 Lerp(const Vec4& a, const Vec4& b, float t) noexcept { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    /// Interpolation without clamping.
    static constexpr Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t) noexcept { return a + (b - a) * t; }
    /// Moves `current` towards `target` by at most `maxDelta` units.
    static Vec4 MoveTowards(const Vec4& current, const Vec4& target, float maxDelta) noexcept;
    /// Component-wise minimum.
    static Vec4 Min(const Vec4& a, const Vec4& b) noexcept {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    /// Component-wise maximum.
    static Vec4 Max(const Vec4& a, const Vec4& b) noexcept {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

/// Scalar times vector.
constexpr Vec4 operator*(float s, const Vec4& v) noexcept { return v * s; }

/// (v.x, v.y, 0).
constexpr Vec3 ToVec3(const Vec2& v) noexcept { return {v.x, v.y, 0}; }
/// (v.x, v.y), dropping z.
constexpr Vec2 ToVec2(const Vec3& v) noexcept { return {v.x, v.y}; }
/// (v.x, v.y, v.z, 0).
constexpr Vec4 ToVec4(const Vec3& v) noexcept { return {v.x, v.y, v.z, 0}; }
/// (v.x, v.y, v.z), dropping w.
constexpr Vec3 ToVec3(const Vec4& v) noexcept { return {v.x, v.y, v.z}; }

}  // namespace eng
