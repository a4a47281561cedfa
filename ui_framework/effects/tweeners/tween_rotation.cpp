/*
 * Begin restarts the tweener with the node's current angles and the target's, and each sampled
 * factor is then written as a local rotation.
 */
#include "ui_framework/effects/tweeners/tween_rotation.hpp"

#include "engine/core/mathf.hpp"

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
    using eng::Mathf::Lerp;
    // From 350 to 10 degrees, factor 0.5 gives 180 angle by angle, while Slerp passes through 0.
    SetValue(quaternionLerp ? eng::Quat::Slerp(eng::Quat::Euler(from), eng::Quat::Euler(to), factor)
                            : eng::Quat::Euler(Lerp(from.x, to.x, factor), Lerp(from.y, to.y, factor),
                                               Lerp(from.z, to.z, factor)));
}

TweenRotation* TweenRotation::Begin(eng::Node* go, float seconds, const eng::Quat& rot) {
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, seconds);
    if (!comp) return nullptr;
    comp->from = comp->Value().EulerAngles();
    comp->to = rot.EulerAngles();
    comp->EndAtOnceWhenInstant(seconds);
    return comp;
}
