/*
 * Sizes a rectangle to a width-to-height ratio, either from one of its own sides or from its
 * parent. Property changes, enabling and size changes all go through UpdateRect, which claims the
 * driven properties in the tracker before writing them. For the parent modes, EffectiveRatio first
 * decides whether the set ratio or the parent's own applies.
 */
#include "ui_framework/widgets/zembra_aspect_fitter.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace Zembra::UI {

void ZembraAspectFitter::setAspectMode(AspectMode mode) {
    if (mode == m_AspectMode) return;
    m_AspectMode = mode;
    UpdateRect();
}

void ZembraAspectFitter::setAspectRatio(float ratio) {
    if (std::fabs(ratio - m_AspectRatio) <= 1e-6f * std::fmax(1.0f, std::fabs(ratio))) return;
    m_AspectRatio = ratio;
    UpdateRect();
}

void ZembraAspectFitter::OnDisable() {
    m_Tracker.Clear();
    eng::LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

float ZembraAspectFitter::EffectiveRatio(eng::Vec2 parent) const {
    const float r = m_AspectRatio;
    // With ratio 2 and LargerRatio, a 300 x 200 parent gives 1.5, its own ratio, because 200 * 2
    // exceeds 300; a 500 x 200 parent keeps 2.
    if (m_ActiveCondition == ActiveCondition::LargerRatio && parent.y * r > parent.x) return parent.x / parent.y;
    if (m_ActiveCondition == ActiveCondition::SmallerRatio && parent.x > parent.y * r) return parent.x / parent.y;
    return r;
}

void ZembraAspectFitter::UpdateRect() {
    eng::RectTransform* rt = GetRectTransform();
    // Writing the size can raise OnRectTransformDimensionsChange, which calls back into this
    // method; `updating_` stops that recursion.
    if (!IsActive() || !rt || updating_) return;
    updating_ = true;
    // Releases what the previous mode drove, so that after a mode change only the new mode's
    // properties stay claimed.
    m_Tracker.Clear();
    switch (m_AspectMode) {
        case AspectMode::None:
            break;
        case AspectMode::WidthControlsHeight:
            m_Tracker.Add(this, rt, eng::DrivenTransformProperties::SizeDeltaY);
            rt->SetSizeWithCurrentAnchors(eng::Axis::Vertical, rt->Size().x / m_AspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            m_Tracker.Add(this, rt, eng::DrivenTransformProperties::SizeDeltaX);
            rt->SetSizeWithCurrentAnchors(eng::Axis::Horizontal, rt->Size().y * m_AspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            m_Tracker.Add(this, rt,
                          eng::DrivenTransformProperties::Anchors | eng::DrivenTransformProperties::AnchoredPosition |
                              eng::DrivenTransformProperties::SizeDelta);
            const eng::RectTransform* parentRect = rt->ParentRect();
            const eng::Vec2 p = parentRect ? parentRect->Size() : eng::Vec2{};
            const float r = EffectiveRatio(p);
            eng::Vec2 sizeDelta{};
            // The anchors stretch over the parent, so sizeDelta is the difference from the
            // parent's size. For a 400 x 200 parent and ratio 1, FitInParent sets x to 200 - 400 =
            // -200, giving 200 x 200; EnvelopeParent sets y to 400 - 200 = 200, giving 400 x 400.
            if ((p.y * r < p.x) != (m_AspectMode == AspectMode::FitInParent))
                sizeDelta.y = p.x / r - p.y;
            else
                sizeDelta.x = p.y * r - p.x;
            rt->SetLayout({0, 0}, {1, 1}, {0, 0}, sizeDelta);
            break;
        }
    }
    updating_ = false;
}

}  // namespace Zembra::UI
