#pragma once
/// 2D colliders: circles and boxes on the node's layer, used by the overlap queries of Physics2D.
///
/// A collider takes part in queries while it is enabled, its node is active in the hierarchy and
/// neither is being destroyed (a node whose deferred destruction was requested this frame is
/// already out). Its shape follows the node: world position, the x and y of the lossy scale and
/// the rotation about z. Colliders are numbered in the order they are created (added, or copied
/// by instantiation); queries list them in that order.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class Collider2D : public Component {
public:
    Vec2 offset;  ///< centre relative to the node, in the node's local units

    /// The shape's centre in world space.
    Vec2 WorldCenter() const;
    /// True when the shape overlaps the circle (touching counts).
    virtual bool OverlapsCircle(Vec2 center, float radius) const = 0;
    /// True when `point` lies inside the shape or on its edge.
    virtual bool OverlapPoint(Vec2 point) const = 0;
    /// The world box around the shape (z extent 0).
    virtual Bounds GetBounds() const = 0;
    /// Creation number: the order in which queries list colliders.
    uint64_t CreationOrder() const noexcept { return serial_; }
    /// True when the collider takes part in queries now.
    bool IsQueryable() const noexcept;

protected:
    Collider2D();
    /// Copies the settings; the copy takes a serial of its own (its place in the collider list).
    Collider2D(const Collider2D& other);
    void Awake() override;
    void OnDestroy() override;
    /// The world angle about z, in radians.
    float WorldAngle() const;

private:
    uint64_t serial_;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;  ///< local units; scaled by the larger of |scale.x| and |scale.y|

    /// The radius in world units.
    float WorldRadius() const;
    /// True when the circles overlap or touch.
    bool OverlapsCircle(Vec2 center, float r) const override;
    /// True when `point` lies within the world radius of the centre.
    bool OverlapPoint(Vec2 point) const override;
    /// The square around the circle.
    Bounds GetBounds() const override;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size{1, 1};  ///< local units

    /// The box's half size in world units.
    Vec2 WorldHalfSize() const;
    /// True when the circle reaches the (rotated) box.
    bool OverlapsCircle(Vec2 center, float r) const override;
    /// True when `point` lies inside the (rotated) box or on its edge.
    bool OverlapPoint(Vec2 point) const override;
    /// The axis-aligned box around the rotated box.
    Bounds GetBounds() const override;
};

}  // namespace eng
