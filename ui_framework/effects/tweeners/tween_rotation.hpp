#pragma once
// TweenRotation: tweens the local rotation of its object between two sets of Euler angles in
// degrees, either angle by angle or, with `quaternionLerp`, along the shorter arc between the
// two rotations.

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

class TweenRotation : public UITweener {
public:
    eng::Vec3 from{};
    eng::Vec3 to{};
    /// Spherical interpolation between the two rotations instead of per-angle lerps.
    bool quaternionLerp = false;

    /// The local rotation.
    eng::Quat Value() const { return GetNode()->LocalRotation(); }
    /// Sets the local rotation.
    void SetValue(const eng::Quat& q) { GetNode()->SetLocalRotation(q); }

    /// Turns `go` from its current rotation to `rot` over `seconds`.
    static TweenRotation* Begin(eng::Node* go, float seconds, const eng::Quat& rot);

    /// Reads the rotation's Euler angles into `from`.
    void SetStartToCurrentValue() override { from = Value().EulerAngles(); }
    /// Reads the rotation's Euler angles into `to`.
    void SetEndToCurrentValue() override { to = Value().EulerAngles(); }
    /// Writes `from` to the object.
    void SetCurrentValueToStart() { SetValue(eng::Quat::Euler(from)); }
    /// Writes `to` to the object.
    void SetCurrentValueToEnd() { SetValue(eng::Quat::Euler(to)); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
