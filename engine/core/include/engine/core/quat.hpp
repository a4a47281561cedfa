#pragma once
/// Rotation quaternions and Euler angles.
///
/// Conventions (used by every transform in the engine):
/// - Axes are left-handed: x right, y up, z forward. Positive angles follow the left-hand rule
///   (thumb along the axis, fingers curl the way of the turn): `AngleAxis(90, Up) * Forward == Right`
///   and `AngleAxis(90, Forward) * Right == Up` (up to rounding).
/// - Euler angles are in degrees and apply about Z first, then X, then Y:
///   `Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)`.
/// - `EulerAngles()` returns each angle in [0, 360). At x = +-90 (gimbal lock) z is reported
///   as 0 and the whole turn about the vertical goes into y.
/// - `a * b` applies `b` first, then `a`. Equality is exact, component by component.

#include "engine/core/vec.hpp"

namespace eng {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    /// The identity rotation.
    constexpr Quat() = default;
    /// From raw components (not normalised).
    constexpr Quat(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

    /// The rotation that changes nothing.
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quat Euler(float xDeg, float yDeg, float zDeg) noexcept;
    /// Rotation from Euler angles in degrees held in a vector.
    static Quat Euler(const Vec3& deg) noexcept { return Euler(deg.x, deg.y, deg.z); }
    /// Rotation by `deg` degrees about `axis` (need not be unit length; zero gives identity).
    static Quat AngleAxis(float deg, const Vec3& axis) noexcept;
    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const noexcept;

    /// Composition: `*this` after `o`.
    constexpr Quat operator*(const Quat& o) const noexcept {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vec3 operator*(const Vec3& v) const noexcept;
    /// Exact component-wise equality.
    constexpr bool operator==(const Quat& o) const noexcept = default;

    /// The opposite rotation (conjugate over squared norm).
    Quat Inverse() const noexcept;
    /// Same rotation scaled to unit length (identity for a zero quaternion).
    Quat Normalized() const noexcept;

    /// Four-component dot product.
    static constexpr float Dot(const Quat& a, const Quat& b) noexcept {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations (0 when they are nearly equal).
    static float Angle(const Quat& a, const Quat& b) noexcept;
    /// Spherical interpolation along the shorter arc, `t` clamped to [0, 1]; the result is unit length.
    static Quat Slerp(const Quat& a, const Quat& b, float t) noexcept;
    /// Spherical interpolation without clamping `t`.
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) noexcept;
};

}  // namespace eng
