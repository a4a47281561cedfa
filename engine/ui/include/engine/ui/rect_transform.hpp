#pragma once
/// Rectangles of the UI: anchors, pivot, anchored position and size delta.
///
/// A rect transform lays its node out inside the parent's rectangle (a node without a parent
/// rectangle counts as a zero-size parent at its origin). With the parent rectangle P (in the
/// parent's local space):
///
///     anchor points   a0 = P.min + anchorMin * P.size,   a1 = P.min + anchorMax * P.size
///     size            (a1 - a0) + sizeDelta
///     pivot point     a0 + (a1 - a0) * pivot + anchoredPosition   (the node's local x and y)
///     local rect      (-pivot * size, size), in the node's own space
///     offsetMin       rect's lower-left corner - a0;  offsetMax = upper-right corner - a1
///
/// The node's local position always equals the pivot point (z is left alone): every setter
/// places the node at once and re-places the child rectangles whose parent rectangle changed,
/// so `Node::Position()` is right at any time. When something else moves the node (a tween of
/// its local position, `Node::SetPosition`, re-parenting that keeps the world position) the
/// anchored position follows the node on the next read. Copies made by instantiation keep their
/// anchored position and are placed in their new parent when they wake, at the next UI step or
/// when a UI call reads them, whichever comes first. A rectangle that never woke (a template,
/// or a node never active) also settles its ancestors when read. Rectangles under a canvas are placed in canvas units; the root
/// canvas drives its own rectangle (see canvas.hpp).
///
/// Corners are listed bottom-left, top-left, top-right, bottom-right. Main thread only.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace eng {

/// The two axes of a rectangle.
enum class Axis { Horizontal = 0, Vertical = 1 };
/// The four edges of a parent rectangle.
enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform final : public Component {
public:
    RectTransform() = default;
    /// Copies the layout values; the copy is placed again in its own parent.
    RectTransform(const RectTransform& other);
    RectTransform& operator=(const RectTransform&) = delete;
    /// Lets layout sweeps in progress know that the rectangle is gone.
    ~RectTransform() override;

    /// The rect transform of `node`, or null (also for a null node).
    static RectTransform* Of(const Node* node);

    /// Lower-left anchor, as a fraction of the parent rectangle.
    Vec2 AnchorMin() const;
    /// Sets the lower-left anchor.
    void SetAnchorMin(Vec2 v);
    /// Upper-right anchor, as a fraction of the parent rectangle.
    Vec2 AnchorMax() const;
    /// Sets the upper-right anchor.
    void SetAnchorMax(Vec2 v);
    /// Sets both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max);
    /// The pivot as a fraction of the own rectangle, (0, 0) lower-left.
    Vec2 Pivot() const;
    /// Sets the pivot; the anchored position is kept, so the rectangle moves around the pivot point.
    void SetPivot(Vec2 v);
    /// The pivot point relative to the anchor reference point.
    Vec2 AnchoredPosition() const;
    /// Sets the anchored position (moves the node).
    void SetAnchoredPosition(Vec2 v);
    /// Size minus the distance between the anchor points.
    Vec2 SizeDelta() const;
    /// Sets the size delta.
    void SetSizeDelta(Vec2 v);
    /// Lower-left corner relative to the lower-left anchor point.
    Vec2 OffsetMin() const;
    /// Moves the lower-left corner (the upper-right corner stays).
    void SetOffsetMin(Vec2 v);
    /// Upper-right corner relative to the upper-right anchor point.
    Vec2 OffsetMax() const;
    /// Moves the upper-right corner (the lower-left corner stays).
    void SetOffsetMax(Vec2 v);
    /// Sets anchors, anchored position and size delta in one placement (layout code uses it).
    void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);

    /// The rectangle in the node's own space (its lower-left corner is -pivot * size).
    Rect GetRect() const;
    /// The rectangle's size.
    Vec2 Size() const { return GetRect().Size(); }
    /// The four corners in the node's own space (bottom-left, top-left, top-right, bottom-right).
    void GetLocalCorners(Vec3 corners[4]) const;
    /// The four corners in world space (bottom-left, top-left, top-right, bottom-right).
    void GetWorldCorners(Vec3 corners[4]) const;
    /// Makes the size along `axis` equal `size` with the current anchors (changes the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors the rectangle to one parent edge at `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent's rect transform, or null.
    RectTransform* ParentRect() const;
    /// Places this rectangle (and re-places its children) now; normally automatic.
    void ForceUpdateRectTransforms();
    /// Places the copies made by instantiation that were not placed yet (the UI steps do it).
    static void FlushPendingCopies();
    /// The rectangle as last placed, without looking for outside changes first (for walks
    /// that have brought the tree up to date already).
    const Rect& PlacedRect() const noexcept { return rect_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    friend class UISystem;

    /// Brings the stored values in line with the node (outside moves, new parent) and places it.
    void Sync() const;
    /// Takes an outside move of the node into the anchored position, against parent rect `pr`.
    void AdoptNodePosition(const Rect& pr) const;
    /// Places the node from the stored values in parent rect `pr`; re-places children when the rect changed.
    void Place(const Rect& pr) const;
    Rect ParentRectOrEmpty() const;
    void Changed();
    /// SetLayout without settling first (the caller has).
    void Assign(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);
    /// The root canvas sets its own rectangle: size in canvas units, world placement and scale.
    void DriveAsRootCanvas(Vec2 size, const Vec3& worldPosition, const Quat& worldRotation, float scale);

    mutable Vec2 anchorMin_{0.5f, 0.5f};
    mutable Vec2 anchorMax_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    mutable Vec2 sizeDelta_{100, 100};
    mutable Vec2 pivot_{0.5f, 0.5f};
    // Placement cache: what this transform last wrote to the node, and for which parent.
    mutable Rect rect_{-50, -50, 100, 100};
    mutable Vec3 placedLocal_{};
    mutable ObjectId placedParent_{};
    mutable bool placed_ = false;
    mutable bool placing_ = false;
    // The parent's rect transform, remembered for the parent node it was found on.
    mutable Handle<RectTransform> parentRect_;
    mutable ObjectId parentRectOf_{};
};

}  // namespace eng
