#pragma once
/// Animation curves: keyframes joined by cubic Hermite segments.
///
/// A key has a time, a value and the slopes on either side of it (`inTangent` arriving,
/// `outTangent` leaving). Between keys k0 and k1, with d = k1.time - k0.time and
/// s = (t - k0.time) / d, the curve is
///
///     h00(s) k0.value + h10(s) d k0.outTangent + h01(s) k1.value + h11(s) d k1.inTangent
///
/// with the Hermite basis h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2,
/// h11 = s^3 - s^2. An infinite tangent on either side makes the segment a step that holds
/// k0's value. Before the first key the curve holds the first value, after the last key the
/// last value. An empty curve is 0 everywhere.
///
/// Curves are plain values (copied with the component that holds them). Used as tween eases
/// and by the game's own tweeners.

#include <vector>

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    /// A key at time 0 with value 0 and flat tangents.
    constexpr Keyframe() = default;
    /// A key at time `t` with value `v` and the given tangents (flat by default).
    constexpr Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
    /// Exact equality of all four fields.
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    /// An empty curve (0 everywhere).
    AnimationCurve() = default;
    /// A curve through `keys`, sorted by time; of keys with the same time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), held flat outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-shaped ease from (t0, v0) to (t1, v1): both tangents 0.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value `v` from t0 to t1 (and everywhere else).
    static AnimationCurve Constant(float t0, float t1, float v);
    /// The two keys the studio's tweeners start with: (0, 0, in 0, out 1) and (1, 1, in 1, out 0);
    /// it maps every t in [0, 1] to itself.
    static AnimationCurve DefaultKeyPair();

    /// The curve's value at `time`.
    float Evaluate(float time) const noexcept;

    /// Inserts `key` in time order; returns its index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    /// Removes the key at `index`; false when out of range.
    bool RemoveKey(int index);
    /// The keys in time order.
    const std::vector<Keyframe>& Keys() const noexcept { return keys_; }
    /// Number of keys.
    int Length() const noexcept { return static_cast<int>(keys_.size()); }
    /// Time of the first key, 0 for an empty curve.
    float StartTime() const noexcept { return keys_.empty() ? 0.0f : keys_.front().time; }
    /// Time of the last key, 0 for an empty curve.
    float EndTime() const noexcept { return keys_.empty() ? 0.0f : keys_.back().time; }

    /// Equal keys, exactly.
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace eng
