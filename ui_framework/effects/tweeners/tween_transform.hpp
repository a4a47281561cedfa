#pragma once
// TweenTransform: moves its object between the placements of two reference objects: world
// position, world rotation (along the shorter arc) and local scale. Without `from` it starts
// from its own placement, taken at its first step with a `to`; nothing happens while `to` is
// missing. With `parentWhenFinished` the object moves under `to` (keeping its world placement)
// on the finishing step.

#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

class TweenTransform : public UITweener {
public:
    /// Start placement; none starts from the object's own placement.
    eng::Handle<eng::Node> from;
    /// End placement.
    eng::Handle<eng::Node> to;
    /// Re-parent under `to` when the tween finishes.
    bool parentWhenFinished = false;

    /// A tweener with the default start and end values.
    TweenTransform() = default;
    /// Copies the settings; the copy takes its own start placement.
    TweenTransform(const TweenTransform& other) = default;

    /// Moves `go` from where it is to the placement of `toNode` over `seconds`.
    static TweenTransform* Begin(eng::Node* go, float seconds, eng::Node* toNode);
    /// Moves `go` from the placement of `fromNode` (its own when null) to that of `toNode`.
    static TweenTransform* Begin(eng::Node* go, float seconds, eng::Node* fromNode, eng::Node* toNode);

    /// Copies the object's world position, world rotation and local scale onto `from`.
    void SetStartToCurrentValue() override;
    /// Copies the object's world position, world rotation and local scale onto `to`.
    void SetEndToCurrentValue() override;

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    /// The own placement taken at the first step without `from`; a copy takes its own.
    struct Start {
        bool captured = false;
        eng::Vec3 pos{};
        eng::Quat rot{};
        eng::Vec3 scale{1, 1, 1};
    };
    eng::Transient<Start> start_;
};
