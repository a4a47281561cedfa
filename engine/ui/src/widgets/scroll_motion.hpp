#pragma once
// Motion arithmetic of the scroll view: the critically damped spring of the elastic return,
// the rubber-band damping of an over-stretched drag, and the widening of content bounds that
// are smaller than the view.

#include "engine/core/math.hpp"

namespace eng::scrollmotion {

/// One step of a critically damped spring from `current` towards `target` with the smooth time
/// `smoothTime` (about the time to get there), over `dt` seconds. `velocity` is read and updated.
/// Uses the usual rational approximation of exp(-2 dt / smoothTime) and never overshoots.
inline float SpringStep(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Arriving past the target means the step was too long: stop on it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

/// How far a drag that over-stretches the content by `overStretch` actually moves it, for a
/// view `viewSize` long on that axis: the motion grows ever slower and stays below `viewSize`.
/// A view of no length, or a negative one (padding larger than a view tweened open from zero),
/// gives no motion.
inline float RubberDelta(float overStretch, float viewSize) {
    if (!(viewSize > 0.0f)) return 0.0f;  // an empty or inverted view has nothing to stretch into
    return (1.0f - 1.0f / (Mathf::Abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretch);
}

}  // namespace eng::scrollmotion
