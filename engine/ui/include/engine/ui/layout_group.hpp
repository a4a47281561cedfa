#pragma once
/// Layout groups: lay out the child rectangles of their node.
///
/// `LayoutGroup` is the base (derive from it for a group of your own): padding, child
/// alignment, the list of laid-out children (children active in the hierarchy with a rect
/// transform and no active ignorer asking to be skipped, in sibling order), the totals a group
/// reports as a layout element, the start offset of a block of a given size, and setting a
/// child along an axis. Children are placed from the top-left of the padded area: a child set
/// along axis 0 is anchored to the left edge, along axis 1 to the top edge.
///
/// Horizontal and vertical groups place children in a row or a column with `spacing` between
/// them, first child first (or last with `reverseArrangement`). With child control the group
/// sets the children's sizes from their min, preferred and flexible sizes; with force expand a
/// child counts as flexible (at least 1). Leftover space goes to flexible children, or, when
/// there are none, moves the block by the child alignment. Placing a child runs its hooks,
/// which may destroy or move any node: the groups here go on over the children that are left,
/// and a group of one's own that places children itself should hold them by handle likewise.

#include <cstdint>
#include <vector>

#include "engine/core/transient.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/text.hpp"

namespace eng {

/// Padding of a layout group in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    /// left + right.
    constexpr int Horizontal() const noexcept { return left + right; }
    /// top + bottom.
    constexpr int Vertical() const noexcept { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const noexcept = default;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    /// Padding inside the group's rectangle.
    const RectOffset& Padding() const noexcept { return padding_; }
    /// Sets the padding (marks the layout).
    void SetPadding(const RectOffset& p);
    /// Where the block of children sits when it does not fill the group.
    TextAnchor ChildAlignment() const noexcept { return childAlignment_; }
    /// Sets the child alignment (marks the layout).
    void SetChildAlignment(TextAnchor a);
    /// The children laid out by the last pass, less those destroyed or moved away since.
    const std::vector<RectTransform*>& RectChildren() const noexcept;

    // ILayoutElement: the base collects the children; derived groups compute the totals.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float MinWidth() const override { return totalMinSize_.x; }
    float PreferredWidth() const override { return totalPreferredSize_.x; }
    float FlexibleWidth() const override { return totalFlexibleSize_.x; }
    float MinHeight() const override { return totalMinSize_.y; }
    float PreferredHeight() const override { return totalPreferredSize_.y; }
    float FlexibleHeight() const override { return totalFlexibleSize_.y; }
    int LayoutPriority() const override { return 0; }

    /// Marks this group's layout for rebuild (nothing while inactive).
    void SetDirty();

    /// Lets layout sweeps in progress know that the group is gone.
    ~LayoutGroup() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;

    /// Total min size along an axis (padding included).
    float GetTotalMinSize(int axis) const { return axis == 0 ? totalMinSize_.x : totalMinSize_.y; }
    /// Total preferred size along an axis.
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? totalPreferredSize_.x : totalPreferredSize_.y; }
    /// Total flexible size along an axis.
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? totalFlexibleSize_.x : totalFlexibleSize_.y; }
    /// Stores the totals this group reports along an axis.
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// The alignment along an axis as 0, 0.5 or 1 (axis 1: 0 is the top).
    float GetAlignmentOnAxis(int axis) const;
    /// Offset from the group's left or top edge of a block `requiredSpaceWithoutPadding` long,
    /// placed by the child alignment inside the padded area.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Places `rect` at `pos` from the left (axis 0) or top (axis 1) edge, keeping its size.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    /// Places `rect` at `pos` from the left or top edge with `size` along that axis.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    /// Sets a property and marks the layout when it changed.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    DrivenRectTransformTracker tracker_;

private:
    friend class UISystem;
    /// True when the laid-out children differ from those of the last check (UI step).
    bool ChildrenChanged();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    // The laid-out children, and handles to them: layout hooks may destroy or move a child
    // between the sweeps of a pass, and RectChildren() drops it then. A copy starts with none.
    struct Children {
        std::vector<RectTransform*> rects;
        std::vector<Handle<RectTransform>> handles;
        uint64_t epoch = 0;
        std::vector<ObjectId> signature;  // the active children by id, at the last input pass
    };
    mutable Transient<Children> children_;
    Vec2 totalMinSize_{}, totalPreferredSize_{}, totalFlexibleSize_{};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Space between neighbouring children.
    float Spacing() const noexcept { return spacing_; }
    void SetSpacing(float v) { SetProperty(spacing_, v); }
    /// Children share leftover width as if flexible (default true).
    bool ChildForceExpandWidth() const noexcept { return forceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { SetProperty(forceExpandWidth_, v); }
    /// Children share leftover height as if flexible (default true).
    bool ChildForceExpandHeight() const noexcept { return forceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { SetProperty(forceExpandHeight_, v); }
    /// The group sets the children's widths (default true).
    bool ChildControlWidth() const noexcept { return controlWidth_; }
    void SetChildControlWidth(bool v) { SetProperty(controlWidth_, v); }
    /// The group sets the children's heights (default true).
    bool ChildControlHeight() const noexcept { return controlHeight_; }
    void SetChildControlHeight(bool v) { SetProperty(controlHeight_, v); }
    /// Lays the children out last to first (default false).
    bool ReverseArrangement() const noexcept { return reverse_; }
    void SetReverseArrangement(bool v) { SetProperty(reverse_, v); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    /// Computes the totals along `axis` for a column (`isVertical`) or a row.
    void CalcAlongAxis(int axis, bool isVertical);
    /// Places the children along `axis` for a column or a row.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;

    float spacing_ = 0;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool reverse_ = false;
};

/// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace eng
