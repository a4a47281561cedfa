/*
 * Works out which part of the UI rectangular masks leave visible. One walk goes from a node up
 * through its parents and hands over each active mask, and the queries differ in what they do with
 * it: stop at the first mask, stop at the first that excludes a point, or intersect them all into
 * one rectangle.
 */
#include "engine/ui/rect_mask_2d.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "ui_kinds.hpp"

namespace eng {

namespace {

// Starts at the node itself, so a mask also applies to its own node. The callback returns false to
// end the walk early.
template <class F>
void ForEachMask(const Node* node, F&& fn) {
    for (const Node* n = node; n; n = n->Parent()) {
        bool sortsAlone = false;  // a nested canvas with its own sorting: masks above it do not clip
        for (auto& c : n->Components()) {
            if (ui_detail::Is(c.get(), ui_detail::kRectMask) && c->IsActiveAndEnabled())
                if (!fn(*static_cast<RectMask2D*>(c.get()))) return;
            if (ui_detail::Is(c.get(), ui_detail::kCanvas) && c->IsActiveAndEnabled())
                sortsAlone = sortsAlone || static_cast<const Canvas*>(c.get())->OverrideSorting();
        }
        // Tested after the node's components have been gone through, so a mask on the same node as
        // the canvas still counts, whatever their order.
        if (sortsAlone) return;
    }
}

}  // namespace

Rect RectMask2D::ClipRectLocal() const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->GetRect();
    // Padding moves the edges inwards in the order left, bottom, right, top. An x range of 0 to
    // 100 with x = 10 and z = 20 becomes 10 to 80; negative values widen it.
    return Rect::MinMaxRect(r.XMin() + padding_.x, r.YMin() + padding_.y, r.XMax() - padding_.z, r.YMax() - padding_.w);
}

bool RectMask2D::ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = GetRectTransform();
    Vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) return false;
    return ClipRectLocal().Contains(local);
}

bool RectMask2D::IsMasked(const Node* node) {
    bool masked = false;
    ForEachMask(node, [&](const RectMask2D&) {
        masked = true;
        return false;
    });
    return masked;
}

// One mask that excludes the point is enough, so the walk stops there. A node without masks is not
// clipped.
bool RectMask2D::IsClippedAt(const Node* node, Vec2 screenPoint, const Camera* camera) {
    bool clipped = false;
    ForEachMask(node, [&](const RectMask2D& m) {
        clipped = !m.ContainsScreenPoint(screenPoint, camera);
        return !clipped;
    });
    return clipped;
}

// Writes the shared clip rectangle in the axes of space, or in world axes when space is null. When
// no mask applies it returns false and leaves out untouched.
bool RectMask2D::ClipRectIn(const Node* node, const Node* space, Rect& out) {
    bool any = false;
    Rect acc;
    ForEachMask(node, [&](const RectMask2D& m) {
        const Rect r = m.ClipRectLocal();
        const Node* mn = m.GetNode();
        // Starting from reversed infinities lets the first corner set both bounds.
        Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
        const Vec3 corners[4] = {{r.XMin(), r.YMin(), 0}, {r.XMin(), r.YMax(), 0}, {r.XMax(), r.YMax(), 0}, {r.XMax(), r.YMin(), 0}};
        // Four corners are needed because a rotated mask may have its extremes at any of them. The
        // result is their bounding box: a square of 100 turned by 45 degrees gives a box about 141
        // wide.
        for (const Vec3& c : corners) {
            Vec3 p = mn->TransformPoint(c);
            if (space) p = space->InverseTransformPoint(p);
            lo = Vec2::Min(lo, {p.x, p.y});
            hi = Vec2::Max(hi, {p.x, p.y});
        }
        Rect box = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        if (!any) {
            acc = box;
        } else {
            const float x0 = Mathf::Max(acc.XMin(), box.XMin()), y0 = Mathf::Max(acc.YMin(), box.YMin());
            // The upper edge is held at or above the lower one, so masks that do not overlap give
            // an empty rectangle, not a negative size. Ranges 0 to 50 and 80 to 120 give 80 to 80.
            const float x1 = Mathf::Max(x0, Mathf::Min(acc.XMax(), box.XMax()));
            const float y1 = Mathf::Max(y0, Mathf::Min(acc.YMax(), box.YMax()));
            acc = Rect::MinMaxRect(x0, y0, x1, y1);
        }
        any = true;
        return true;
    });
    if (any) out = acc;
    return any;
}

}  // namespace eng
