#pragma once
// TweenScale: tweens the local scale of its object.

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenScale : public ValueTweener<TweenScale, eng::Vec3> {
public:
    /// A tweener with the default start and end values.
    TweenScale() : ValueTweener(eng::Vec3::One(), eng::Vec3::One()) {}

    /// The local scale.
    eng::Vec3 Value() const { return GetNode()->LocalScale(); }
    /// Sets the local scale.
    void SetValue(const eng::Vec3& v) { GetNode()->SetLocalScale(v); }

    /// Scales `go` from its current scale to `scale` over `seconds`.
    static TweenScale* Begin(eng::Node* go, float seconds, const eng::Vec3& scale) {
        return BeginFromCurrent(go, seconds, scale);
    }

protected:
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(from * (1 - factor) + to * factor); }
};
