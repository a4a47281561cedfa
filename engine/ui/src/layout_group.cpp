/*
 * Gathers the children a group lays out, adds up their sizes, and places them in a row or column.
 * The horizontal calculation must come first, as it fills the child list that the later steps
 * read; totals stored by the calculate steps then drive the placing steps. Placing a child can run
 * hooks that change the tree, so lists are tied to the layout tree epoch and are checked again by
 * handle once it moves. Marks for rebuild are raised when settings, parents or dimensions change.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/scene/node.hpp"
#include "engine/ui/rect_transform.hpp"
#include "layout_sweep.hpp"
#include "ui_kinds.hpp"
#include "ui_state.hpp"

namespace eng {

namespace {

// One active ignorer that answers true is enough to leave the child out, whatever other ignorers
// on the node say.
bool Ignored(const Node* n) {
    for (auto& c : n->Components())
        if (ui_detail::Is(c.get(), ui_detail::kLayoutIgnorer) && c->IsActiveAndEnabled() &&
            dynamic_cast<ILayoutIgnorer*>(c.get())->IgnoreLayout())
            return true;
    return false;
}

// The children a group lays out: active in the hierarchy, with a rect transform, not ignored.
template <class F>
void ForEachLaidOutChild(const Node* n, F&& fn) {
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        const Node* child = n->GetChild(i);
        if (!child->ActiveInHierarchy() || child->IsBeingDestroyed() || Ignored(child)) continue;
        if (RectTransform* rt = ui_detail::RectOf(child)) fn(rt);
    }
}

float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Moving the epoch makes cached raw pointers count as stale. SweepChildren takes an unmoved epoch
// as proof that its group is alive, so a group that died without this step would still be used by
// a running sweep.
LayoutGroup::~LayoutGroup() { ++LayoutTreeEpoch(); }

void LayoutGroup::SetPadding(const RectOffset& p) { SetProperty(padding_, p); }
void LayoutGroup::SetChildAlignment(TextAnchor a) { SetProperty(childAlignment_, a); }

// The children that may take part in a layout, by node: active and not being destroyed. What
// else decides (an ignorer, a rect transform) marks the layout itself when it changes.
template <class F>
void ForEachActiveChild(const Node* n, F&& fn) {
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        const Node* child = n->GetChild(i);
        if (child->ActiveInHierarchy() && !child->IsBeingDestroyed()) fn(child);
    }
}

// Rebuilds the child list from scratch, with a raw pointer and a handle at the same index for each
// child. Derived groups call this before their own sums, and the vertical step reuses the result.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_->rects.clear();
    children_->handles.clear();
    ForEachLaidOutChild(GetNode(), [&](RectTransform* rt) {
        children_->rects.push_back(rt);
        children_->handles.emplace_back(rt);
    });
    children_->epoch = LayoutTreeEpoch();
    // The signature also covers active children that are ignored or have no rect transform, so it
    // must be built with the same walk that ChildrenChanged uses, or the two would differ without
    // a real change.
    children_->signature.clear();
    ForEachActiveChild(GetNode(), [&](const Node* child) { children_->signature.push_back(child->Id()); });
}

// While the epoch stands still the raw pointers are returned as they are. After a change, entries
// that were destroyed or moved to another parent are dropped. New children are not added here;
// they come in with the next horizontal calculation.
const std::vector<RectTransform*>& LayoutGroup::RectChildren() const noexcept {
    if (children_->epoch == LayoutTreeEpoch()) return children_->rects;
    children_->epoch = LayoutTreeEpoch();
    const Node* own = GetNode();
    size_t kept = 0;
    for (size_t i = 0; i < children_->handles.size(); ++i) {
        RectTransform* rt = children_->handles[i].Get();
        if (!rt || rt->GetNode()->Parent() != own) continue;
        // Kept entries are moved forward in place, and their order is preserved. Since kept never
        // exceeds i, no entry is overwritten before it has been read. Both arrays move together so
        // their indexes keep matching.
        children_->handles[kept] = children_->handles[i];
        children_->rects[kept] = rt;
        ++kept;
    }
    children_->handles.resize(kept);
    children_->rects.resize(kept);
    return children_->rects;
}

// Compares node ids in order, so an added, removed, swapped or reordered child counts as a change.
bool LayoutGroup::ChildrenChanged() {
    size_t i = 0;
    bool changed = false;
    ForEachActiveChild(GetNode(), [&](const Node* child) {
        if (!changed && (i >= children_->signature.size() || children_->signature[i] != child->Id())) changed = true;
        ++i;
    });
    // The count catches children missing from the end: a signature of 4, 7, 9 against 4, 7 shows
    // no mismatch in the walk, but 2 differs from 3.
    return changed || i != children_->signature.size();
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnEnable() {
    RegisterHandle(UI().layoutGroups, this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    UnregisterHandle(UI().layoutGroups, this);
    // Marks without the IsActive test in SetDirty, so the mark does not depend on the group's
    // state while it is being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A nested group is laid out by its parent's pass; only a root group rebuilds on its own.
    const Node* parent = GetNode()->Parent();
    if (parent && ui_detail::HasActive(parent, ui_detail::kLayoutGroup)) return;
    SetDirty();
}

void LayoutGroup::OnTransformParentChanged() { SetDirty(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    (axis == 0 ? totalMinSize_.x : totalMinSize_.y) = totalMin;
    (axis == 0 ? totalPreferredSize_.x : totalPreferredSize_.y) = totalPreferred;
    (axis == 0 ? totalFlexibleSize_.x : totalFlexibleSize_.y) = totalFlexible;
}

// Reads the anchor as a cell in a grid of three columns and turns it into 0, 0.5 or 1. Value 5
// gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Gives the distance from the left or top edge at which the content begins. With size 300, padding
// 10 and 20, content 200 and centre alignment, the surplus is 70 and the start is 10 + 35 = 45. A
// negative surplus is kept, so centred content that is too large spills over both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const RectTransform* rt = GetRectTransform();
    const float available = rt ? At(rt->Size(), axis) : 0;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child but passes its current size delta as the size, for groups that do not control
// this dimension.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    if (!rect) return;
    SetChildAlongAxis(rect, axis, pos, At(rect->SizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (!rect) return;
    // The driven properties cover one axis, so a call for the other axis has to claim its own.
    tracker_.Add(this, rect,
                 axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX |
                                 DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMaxX
                           : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY |
                                 DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxY);
    // Vertical positions are insets from the top edge, so a larger value places the child further
    // down.
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, pos, size);
}

// ---- horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its slot cannot shrink below it.
    if (!controlSize) {
        min = At(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a weight of at least 1 even to an uncontrolled child: its slot then
    // grows while the child keeps its size and is aligned inside.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
    const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis crosses the stacking direction: width in a vertical group, height in a
    // horizontal one.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Across the stack the largest child decides; along it sizes add up. Minimums of 40 and 60
        // with padding 10 and spacing 5 give 70 across, and 10 + 45 + 65 - 5 = 115 along.
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, but the last has no gap after it. An empty group added none, so
    // nothing is taken off.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Relies on the totals CalcAlongAxis stored for the same axis; both must use the same child sizes,
// or the shares worked out here will not fill the group.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* own = GetRectTransform();
    if (!own) return;
    const float size = At(own->Size(), axis);
    const bool controlSize = axis == 0 ? controlWidth_ : controlHeight_;
    const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const ui_detail::SweepChildren children(*this, RectChildren());
    const size_t n = children.size();
    // Taken once, so a hook that changes the setting cannot switch the order halfway and place a
    // child twice.
    const bool reverse = reverse_;
    auto child = [&](size_t k) { return children[reverse ? n - 1 - k : k]; };

    if (alongOtherAxis) {
        const float innerSize = size - padding;
        for (size_t k = 0; k < n && children.GroupAlive(); ++k) {
            RectTransform* c = child(k);
            if (!c) continue;
            float min, preferred, flexible;
            GetChildSizes(c, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child takes the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With size 200 and padding 20, a child with minimum
            // 30 and preference 80 gets 80, or 180 when flexible.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                // The child keeps its size and is shifted within the slot: a child of 100 in a
                // slot of 180, centred, moves by 40.
                const float offsetInCell = (required - At(c->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Spare room is used in one of two ways. With no flexible child the whole block is aligned;
    // otherwise the room is shared by weight, so 60 spare over a total weight of 3 gives 20 per
    // unit.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Tells how far children grow from minimum to preferred. With totals of 100 and 200 and a size
    // of 150 it is 0.5, so a child of 20 to 60 gets 40. Equal totals leave it at 0, which avoids a
    // division by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (size_t k = 0; k < n && children.GroupAlive(); ++k) {
        RectTransform* c = child(k);
        if (!c) continue;
        float min, preferred, flexible;
        GetChildSizes(c, axis, controlSize, forceExpand, min, preferred, flexible);
        const float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - At(c->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Fills the child list that CalcAlongAxis reads, so it has to come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // In a vertical group the width is the cross axis, so the widest child sets it instead of the
    // sum.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace eng
