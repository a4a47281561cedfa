#pragma once
// TweenPosition: moves its object. With `rectPos` on a rectangle it tweens the anchored
// position (x and y; z reads as 0 and is not written); else the world position when
// `worldSpace`, else the local position.

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenPosition : public ValueTweener<TweenPosition, eng::Vec3> {
public:
    /// Tween the world position instead of the local one.
    bool worldSpace = false;
    /// On a rectangle, tween its anchored position.
    bool rectPos = false;

    /// A tweener with the default start and end values.
    TweenPosition() : ValueTweener({}, {}) {}

    /// The current position in the tweened space.
    eng::Vec3 Value() const;
    /// Sets the position in the tweened space.
    void SetValue(const eng::Vec3& v);

    /// Moves `go` from where it is to `pos` over `seconds`.
    static TweenPosition* Begin(eng::Node* go, float seconds, const eng::Vec3& pos);
    /// Same, setting `worldSpace` to `inWorldSpace` first (so `pos` and the start are in that space).
    static TweenPosition* Begin(eng::Node* go, float seconds, const eng::Vec3& pos, bool inWorldSpace);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
