// Out-of-line vector and quaternion operations.

#include "engine/core/math.hpp"

#include <algorithm>

namespace eng {

namespace {

template <typename V>
V MoveTowardsImpl(const V& current, const V& target, float maxDelta) {
    const V diff = target - current;
    const float sq = diff.SqrMagnitude();
    // Returning `target` itself ends the move exactly on it, with no overshoot, and the zero test
    // keeps the division below from dividing by zero. A negative `maxDelta` skips the second test
    // and moves away from the target.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + diff / std::sqrt(sq) * maxDelta;
}

// Wraps degrees into [0, 360); rounding can make a tiny negative angle come out as 360.
float WrapDegrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0) d += 360.0;
    float f = static_cast<float>(d);
    // -1e-9 becomes 359.999999999, whose nearest float is 360, so it is folded to 0.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

Vec2 Vec2::MoveTowards(const Vec2& current, const Vec2& target, float maxDelta) noexcept {
    return MoveTowardsImpl(current, target, maxDelta);
}
Vec3 Vec3::MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) noexcept {
    return MoveTowardsImpl(current, target, maxDelta);
}
Vec4 Vec4::MoveTowards(const Vec4& current, const Vec4& target, float maxDelta) noexcept {
    return MoveTowardsImpl(current, target, maxDelta);
}

// pi / 360 turns degrees into half angles in radians. The product applies Z first, then X, then Y,
// and EulerAngles relies on the same order.
Quat Quat::Euler(float xDeg, float yDeg, float zDeg) noexcept {
    const double hx = xDeg * (3.14159265358979323846 / 360.0);
    const double hy = yDeg * (3.14159265358979323846 / 360.0);
    const double hz = zDeg * (3.14159265358979323846 / 360.0);
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quat Quat::AngleAxis(float deg, const Vec3& axis) noexcept {
    const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-12) return Identity();
    const double half = deg * (3.14159265358979323846 / 360.0);
    // Dividing by the length here lets the axis have any length; only a near-zero one gives
    // identity.
    const double s = std::sin(half) / len;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
            static_cast<float>(std::cos(half))};
}

Vec3 Quat::EulerAngles() const noexcept {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-12) return Vec3::Zero();
    qx /= n; qy /= n; qz /= n; qw /= n;
    // Rotation matrix entries used by the Z-X-Y decomposition (R = Ry * Rx * Rz).
    const double m00 = 1 - 2 * (qy * qy + qz * qz);
    const double m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz);
    const double m11 = 1 - 2 * (qx * qx + qz * qz);
    const double m12 = 2 * (qy * qz - qw * qx);
    const double m20 = 2 * (qx * qz - qw * qy);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    // Rounding can push the entry just past 1, where std::asin returns NaN.
    const double sinX = std::clamp(-m12, -1.0, 1.0);
    double ex, ey, ez;
    // With X at 90 degrees either way, Y and Z turn about the same axis and cannot be told apart.
    // The whole turn goes to Y, and Z is set to 0.
    if (std::fabs(sinX) > 0.9999995) {
        ex = sinX > 0 ? 90.0 : -90.0;
        ey = std::atan2(-m20, m00) * toDeg;
        ez = 0.0;
    } else {
        ex = std::asin(sinX) * toDeg;
        ey = std::atan2(m02, m22) * toDeg;
        ez = std::atan2(m10, m11) * toDeg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

// Assumes a unit quaternion, as the formula does not divide by the length.
Vec3 Quat::operator*(const Vec3& v) const noexcept {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vec3 q{x, y, z};
    const Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Inverse() const noexcept {
    const float n = Dot(*this, *this);
    if (n == 0.0f) return Identity();
    // Dividing by the squared length gives the true inverse for a non-unit quaternion too: a lone
    // w of 2 gives 0.5.
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const noexcept {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

float Quat::Angle(const Quat& a, const Quat& b) noexcept {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180
    // degrees.
    const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Angles under about 0.16 degrees come out as 0, because so close to 1 a rounding error in the
    // dot product would show up as a visible angle.
    if (d >= 1.0f - 1e-6f) return 0.0f;
    return static_cast<float>(2.0 * std::acos(static_cast<double>(d)) * (180.0 / 3.14159265358979323846));
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) noexcept {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) noexcept {
    const Quat na = a.Normalized();
    Quat nb = b.Normalized();
    double cosTheta = Dot(na, nb);
    if (cosTheta < 0) {  // take the shorter arc
        // A negated quaternion is the same rotation, so flipping one end changes the path and not
        // the end point.
        nb = {-nb.x, -nb.y, -nb.z, -nb.w};
        cosTheta = -cosTheta;
    }
    double wa, wb;
    // sin(theta) nears zero here, and the other branch would divide by it.
    if (cosTheta > 0.9995) {  // nearly parallel: linear blend, then normalise
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    const Quat r{static_cast<float>(wa * na.x + wb * nb.x), static_cast<float>(wa * na.y + wb * nb.y),
                 static_cast<float>(wa * na.z + wb * nb.z), static_cast<float>(wa * na.w + wb * nb.w)};
    return r.Normalized();
}

}  // namespace eng
