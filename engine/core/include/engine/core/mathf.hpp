#pragma once
/// Scalar helpers used by gameplay and UI code: interpolation, clamping, wrapping, rounding.
///
/// All functions work on `float`. Rounding to the nearest integer sends halves to the even
/// neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0), which the layout code relies on.

#include <cmath>
#include <cstdint>
#include <limits>

namespace eng::Mathf {

/// Circle constant.
inline constexpr float PI = 3.14159265358979f;
/// Degrees-to-radians factor.
inline constexpr float Deg2Rad = PI / 180.0f;
/// Radians-to-degrees factor.
inline constexpr float Rad2Deg = 180.0f / PI;
/// The smallest positive float (a denormal).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
/// Positive infinity.
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Absolute value.
inline float Abs(float v) noexcept { return std::fabs(v); }
/// Absolute value of an int.
inline int Abs(int v) noexcept { return v < 0 ? -v : v; }
/// Smaller of two values.
inline float Min(float a, float b) noexcept { return a < b ? a : b; }
/// Larger of two values.
inline float Max(float a, float b) noexcept { return a > b ? a : b; }
/// Smaller of two ints.
inline int Min(int a, int b) noexcept { return a < b ? a : b; }
/// Larger of two ints.
inline int Max(int a, int b) noexcept { return a > b ? a : b; }
/// `v` raised to `p`.
inline float Pow(float v, float p) noexcept { return std::pow(v, p); }
/// Square root.
inline float Sqrt(float v) noexcept { return std::sqrt(v); }
/// Largest integer not above `v`, as a float.
inline float Floor(float v) noexcept { return std::floor(v); }
/// Smallest integer not below `v`, as a float.
inline float Ceil(float v) noexcept { return std::ceil(v); }

/// `v` limited to [lo, hi].
inline float Clamp(float v, float lo, float hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }
/// Int `v` limited to [lo, hi].
inline int Clamp(int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }
/// `v` limited to [0, 1].
inline float Clamp01(float v) noexcept { return Clamp(v, 0.0f, 1.0f); }

/// Linear interpolation with `t` clamped to [0, 1].
inline float Lerp(float a, float b, float t) noexcept { return a + (b - a) * Clamp01(t); }
/// Linear interpolation without clamping `t`.
inline float LerpUnclamped(float a, float b, float t) noexcept { return a + (b - a) * t; }
/// Where `v` lies between `a` and `b`, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) noexcept {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

/// 1 for v >= 0 (zero included), -1 otherwise.
inline float Sign(float v) noexcept { return v >= 0.0f ? 1.0f : -1.0f; }

/// Moves `current` towards `target` by at most `maxDelta` (negative moves away).
inline float MoveTowards(float current, float target, float maxDelta) noexcept {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

/// True when `a` and `b` are equal within a small relative tolerance.
inline bool Approximately(float a, float b) noexcept {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

/// `t` wrapped into [0, length) (also for negative `t`).
inline float Repeat(float t, float length) noexcept {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

/// `t` bounced back and forth over [0, length].
inline float PingPong(float t, float length) noexcept {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

/// Hermite ease between `from` and `to` with `t` clamped to [0, 1].
inline float SmoothStep(float from, float to, float t) noexcept {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) noexcept {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

/// Like MoveTowards, for angles in degrees that wrap at 360.
inline float MoveTowardsAngle(float current, float target, float maxDelta) noexcept {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

/// Nearest integer value with halves to the even neighbour, as a float.
inline float Round(float v) noexcept {
    const double d = v;
    const double fl = std::floor(d);
    const double diff = d - fl;
    if (diff > 0.5) return static_cast<float>(fl + 1.0);
    if (diff < 0.5) return static_cast<float>(fl);
    return static_cast<float>(std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0);
}

namespace detail {
/// Float holding an integral value to int, saturating at the int range (NaN gives the minimum).
inline int SaturateToInt(float r) noexcept {
    if (!(r > -2147483648.0f)) return std::numeric_limits<int>::min();
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}
}  // namespace detail

/// Nearest int with halves to the even neighbour (out-of-range values saturate).
inline int RoundToInt(float v) noexcept { return detail::SaturateToInt(Round(v)); }
/// Largest int not above `v` (out-of-range values saturate).
inline int FloorToInt(float v) noexcept { return detail::SaturateToInt(std::floor(v)); }
/// Smallest int not below `v` (out-of-range values saturate).
inline int CeilToInt(float v) noexcept { return detail::SaturateToInt(std::ceil(v)); }

}  // namespace eng::Mathf
