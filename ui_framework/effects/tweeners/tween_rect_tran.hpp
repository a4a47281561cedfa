#pragma once
// TweenRectTran: tweens the size of its object's rectangle. The size is read as the size delta
// and written as width and height with the current anchors; the parent rectangle's layout is
// then rebuilt at once, so a layout group around it follows in the same step.

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenRectTran : public ValueTweener<TweenRectTran, eng::Vec2> {
public:
    /// A tweener with the default start and end values.
    TweenRectTran() : ValueTweener({}, {}) {}

    /// The rectangle's size delta (zero without a rectangle).
    eng::Vec2 Value() const;
    /// Sets width and height with the current anchors and rebuilds the parent's layout.
    void SetValue(const eng::Vec2& size);

    /// Sizes `go` from its current size delta to `pos`.x by `pos`.y over `seconds`.
    static TweenRectTran* Begin(eng::Node* go, float seconds, const eng::Vec3& pos);
    /// Same; the world-space flag has no meaning for a size and is ignored.
    static TweenRectTran* Begin(eng::Node* go, float seconds, const eng::Vec3& pos, bool inWorldSpace);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
