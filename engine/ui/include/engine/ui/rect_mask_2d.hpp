#pragma once
/// Rectangular masks: graphics on the mask's node and below it are drawn and hit only inside
/// the mask's rectangle shrunk by its padding.
///
/// Padding is (left, bottom, right, top) in the mask's local units; positive values shrink the
/// visible area. Only active, enabled masks clip. Nested masks intersect. A nested canvas with
/// `overrideSorting` draws on its own: masks above its node do not clip it or its children
/// (masks on its node and below still do), so a card lifted out of a masked strip stays seen.

#include "engine/core/math.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class Camera;

class RectMask2D : public UIBehaviour {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    /// Insets (left, bottom, right, top).
    const Vec4& Padding() const noexcept { return padding_; }
    /// Sets the insets.
    void SetPadding(const Vec4& p) noexcept { padding_ = p; }

    /// The visible area in the mask's own space: its rectangle shrunk by the padding.
    Rect ClipRectLocal() const;
    /// True when the screen point (seen through `camera`, null for overlay) lies in the visible area.
    bool ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const;
    /// True when `node` is drawn through at least one active mask (itself or an ancestor).
    static bool IsMasked(const Node* node);
    /// True when some active mask on `node` or above it hides the screen point.
    static bool IsClippedAt(const Node* node, Vec2 screenPoint, const Camera* camera);
    /// The intersection of the visible areas of every mask over `node`, in the space of the node
    /// `space` (usually the root canvas). False when no mask applies.
    static bool ClipRectIn(const Node* node, const Node* space, Rect& out);

private:
    Vec4 padding_{};
};

}  // namespace eng
