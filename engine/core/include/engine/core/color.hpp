#pragma once
/// Colours: `Color` holds 0..1 floats, `Color32` holds 0..255 bytes.
///
/// Converting to `Color32` clamps each channel to [0, 1] and rounds to the nearest byte.
/// Named colours are opaque except `Clear()`.

#include <cstdint>

#include "engine/core/mathf.hpp"

namespace eng {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    /// Opaque black.
    constexpr Color() = default;
    /// From channels in 0..1.
    constexpr Color(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

    /// (1, 1, 1, 1).
    static constexpr Color White() { return {1, 1, 1, 1}; }
    /// (0, 0, 0, 1).
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    /// (0, 0, 0, 0).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// (1, 0, 0, 1).
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    /// (0, 1, 0, 1).
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    /// (0, 0, 1, 1).
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// (1, 1, 0, 1).
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    /// (0.5, 0.5, 0.5, 1).
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Channel-wise interpolation with `t` clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) noexcept {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    /// Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const noexcept { return {r, g, b, alpha}; }
    /// Exact channel-wise equality.
    constexpr bool operator==(const Color& o) const noexcept = default;

    /// Byte colour, each channel clamped and rounded to the nearest byte.
    Color32 ToColor32() const noexcept;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    /// Opaque black.
    constexpr Color32() = default;
    /// From byte channels.
    constexpr Color32(uint8_t rv, uint8_t gv, uint8_t bv, uint8_t av = 255) : r(rv), g(gv), b(bv), a(av) {}

    /// Float colour (each byte divided by 255).
    constexpr Color ToColor() const noexcept { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    /// Byte colour from a float colour (clamped, nearest byte).
    static Color32 FromColor(const Color& c) noexcept { return c.ToColor32(); }
    /// Exact channel-wise equality.
    constexpr bool operator==(const Color32& o) const noexcept = default;
};

inline Color32 Color::ToColor32() const noexcept {
    auto byte = [](float v) -> uint8_t {
        if (!(v > 0.0f)) return 0;  // also NaN
        if (v >= 1.0f) return 255;
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace eng
