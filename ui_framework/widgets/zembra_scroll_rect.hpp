#pragma once
// ZembraScrollRect: the toolkit's scroll view with the studio's content bounds.
//
// The content bounds start from the content rectangle's own box. With `m_CheckAllBoundContent`
// each direct child of the content (active or not) that is not excluded widens them by its box
// and, below it, the boxes of its active descendants; an excluded rectangle hides its whole
// subtree. Dragging, the elastic return, clamping, normalised positions and scrollbars all follow
// these bounds.
//
// `GetNormalizePosition` gives the normalised position at which a rectangle's centre sits at the
// view's centre; it may lie outside 0..1, and with content no larger than the view it is infinite
// or not a number (setting such a value leaves the content where it is; clamping turns an
// infinite one into 0 or 1).

#include <vector>

#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"

namespace Zembra::UI {

class ZembraScrollRect : public eng::ScrollRectBase {
public:
    ZembraScrollRect() = default;
    ZembraScrollRect(const ZembraScrollRect&) = default;

    bool m_CheckAllBoundContent = false;
    std::vector<eng::Handle<eng::RectTransform>> m_BoundExclude;

    /// The content bounds in the view's space (see above).
    eng::Bounds GetBounds() const override;
    /// The content is wider than the view by more than 0.01 units (from the last bounds).
    bool hNeedScrollContent() const { return HScrollingNeeded(); }
    /// The content is taller than the view by more than 0.01 units (from the last bounds).
    bool vNeedScrollContent() const { return VScrollingNeeded(); }
    /// True while a drag with the primary button is in progress.
    using ScrollRectBase::IsDragging;

    /// Lists `trans` among the exclusions: true when it was listed already or took an empty or
    /// dead slot; false when the list grew (the layout is then marked for rebuilding).
    bool SetExcludeTransform(eng::RectTransform* trans);
    /// The normalised position on `axis` (0 horizontal, 1 vertical, 2 depth) that centres
    /// `rectTran` in the view.
    float GetNormalizePosition(const eng::RectTransform* rectTran, int axis);
    /// Scrolls `axis` to centre `rectTran` (the value clamped to 0..1 first when `clamp`).
    void CenterOnRectTransform(const eng::RectTransform* rectTran, int axis, bool clamp);
    /// Centres `rectTrans` horizontally, then vertically, whatever the axis flags.
    void CenterOnRectTransform(const eng::RectTransform* rectTrans, bool clamp);

private:
    bool IsExcluded(const eng::RectTransform* rect) const;
    eng::Bounds GetBoundByRectTransform(const eng::RectTransform* rectTrans, bool recursive) const;
};

}  // namespace Zembra::UI
