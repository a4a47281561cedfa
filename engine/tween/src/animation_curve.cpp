/*
 * Keeps a curve as keys in rising time order and joins neighbours with cubic Hermite segments. The
 * constructor and AddKey both hold to that order with one key per time, and Evaluate needs it for
 * its binary search and for dividing by the gap between two keys.
 */
#include "engine/tween/animation_curve.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // The sort is stable, so of several keys at one time the first given wins.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys)
        if (keys_.empty() || keys_.back().time != k.time) keys_.push_back(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so one key with the end value remains.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v)});
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

AnimationCurve AnimationCurve::DefaultKeyPair() { return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)}); }

float AnimationCurve::Evaluate(float time) const noexcept {
    if (keys_.empty()) return 0;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; its predecessor starts the segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The early returns leave time strictly inside the keys, so next is dereferenceable and has a
    // predecessor.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float m0 = k0.outTangent, m1 = k1.inTangent;
    // A non-finite tangent on either side makes a step: the earlier value holds until the next
    // key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    const float d = k1.time - k0.time;
    const float s = (time - k0.time) / d;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor d.
    return h00 * k0.value + h10 * d * m0 + h01 * k1.value + h11 * d * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

}  // namespace eng
