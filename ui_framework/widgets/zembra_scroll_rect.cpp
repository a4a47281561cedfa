/*
 * Widens a scroll view's content bounds with the boxes of its children and scrolls to centre a
 * chosen rectangle. GetBounds gathers the boxes and leaves out excluded rectangles. Centring
 * refreshes the layout and bounds, turns the rectangle's centre into a normalised position and
 * passes that to the base scroll view.
 */
#include "ui_framework/widgets/zembra_scroll_rect.hpp"

#include "engine/scene/node.hpp"

namespace Zembra::UI {

namespace {
float On(const eng::Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

/// 0 below 0, 1 above 1, else the value (a value that is not a number stays so).
float Clamp01(float v) {
    if (v < 0) return 0;
    if (v > 1) return 1;
    return v;
}
}  // namespace

bool ZembraScrollRect::IsExcluded(const eng::RectTransform* rect) const {
    for (const auto& h : m_BoundExclude)
        if (h.Get() == rect) return true;
    return false;
}

eng::Bounds ZembraScrollRect::GetBoundByRectTransform(const eng::RectTransform* rectTrans, bool recursive) const {
    if (!rectTrans) return {};
    eng::Bounds bounds = BoundsInView(rectTrans);
    if (!recursive) return bounds;
    for (size_t i = 0; i < rectTrans->GetNode()->ChildCount(); ++i) {
        const eng::Node* child = rectTrans->GetNode()->GetChild(i);
        const eng::RectTransform* rt = eng::RectTransform::Of(child);
        // Skipping a child also skips everything under it, since the recursion does not enter it.
        if (!rt || !child->ActiveSelf() || IsExcluded(rt)) continue;
        bounds.Encapsulate(GetBoundByRectTransform(rt, true));
    }
    return bounds;
}

eng::Bounds ZembraScrollRect::GetBounds() const {
    const eng::RectTransform* content = Content();
    // The content's own box is taken without recursion because the loop below visits its children
    // itself, without the active test used at deeper levels.
    eng::Bounds bounds = GetBoundByRectTransform(content, false);
    if (!m_CheckAllBoundContent || !content) return bounds;
    for (size_t i = 0; i < content->GetNode()->ChildCount(); ++i) {
        const eng::RectTransform* rt = eng::RectTransform::Of(content->GetNode()->GetChild(i));
        if (!rt || IsExcluded(rt)) continue;
        bounds.Encapsulate(GetBoundByRectTransform(rt, true));
    }
    return bounds;
}

bool ZembraScrollRect::SetExcludeTransform(eng::RectTransform* trans) {
    if (m_BoundExclude.empty()) {
        m_BoundExclude = {trans};
        return true;
    }
    // The whole list is searched before a dead slot is reused; otherwise a rectangle listed after
    // that slot would be entered twice.
    for (const auto& h : m_BoundExclude)
        if (h.Get() == trans) return true;
    for (auto& h : m_BoundExclude)
        if (!h.Live()) {
            h = trans;
            return true;
        }
    m_BoundExclude.emplace_back(trans);
    SetDirty();
    return false;
}

float ZembraScrollRect::GetNormalizePosition(const eng::RectTransform* rectTran, int axis) {
    // Pending layout changes have to be applied before the bounds are read, or the position would
    // come from old boxes.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const eng::Bounds& content = ContentBounds();
    const float viewExtent = On(ViewBounds().extents, axis);
    // `start` and `start + range` are the view centres at the two ends of the scroll. With a view
    // extent of 50 and content from -50 to 250, start is 0 and range is 200, so a rectangle
    // centred at 100 gives 0.5.
    const float start = On(content.Min(), axis) + viewExtent;
    const float range = On(content.Max(), axis) - viewExtent - start;
    return (On(GetBoundByRectTransform(rectTran, false).center, axis) - start) / range;
}

void ZembraScrollRect::CenterOnRectTransform(const eng::RectTransform* rectTran, int axis, bool clamp) {
    float value = GetNormalizePosition(rectTran, axis);
    if (clamp) value = Clamp01(value);
    // Depth can be measured but not scrolled, so axis 2 ends here without effect.
    if (axis == 0 || axis == 1) SetNormalizedPosition(value, axis);
}

void ZembraScrollRect::CenterOnRectTransform(const eng::RectTransform* rectTrans, bool clamp) {
    // The vertical call measures again, so it works from the bounds left by the horizontal scroll.
    CenterOnRectTransform(rectTrans, 0, clamp);
    CenterOnRectTransform(rectTrans, 1, clamp);
}

}  // namespace Zembra::UI
