/*
 * Two components that size their own rect, one from the minimum or preferred size of its content,
 * the other from a width-to-height ratio. The first only marks the layout for a rebuild on a
 * change and sets sizes in its two layout methods, horizontal first. The second sets its rect at
 * once. Both record in tracker_ the properties they drive.
 */
#include "engine/ui/content_size_fitter.hpp"

#include <cmath>

#include "engine/scene/node.hpp"
#include "engine/ui/rect_transform.hpp"

namespace eng {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontalFit_) return;
    horizontalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == verticalFit_) return;
    verticalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rt = GetRectTransform();
    if (fit == FitMode::Unconstrained || !rt) return;
    tracker_.Add(this, rt, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    // Clears the entries of both axes, so this must run before SetLayoutVertical, which only adds
    // its own. Clearing there too would drop the horizontal entry.
    tracker_.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::OnEnable() { SetDirty(); }
// Goes round SetDirty, whose IsActive test could drop the request while the component is being
// turned off.
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }
void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

// ---- aspect ratio ----

void AspectRatioFitter::SetAspectMode(AspectMode m) {
    if (m == mode_) return;
    mode_ = m;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float r) {
    if (std::fabs(r - ratio_) < 1e-6f) return;
    ratio_ = r;
    UpdateRect();
}

Vec2 AspectRatioFitter::ParentSize() const {
    const RectTransform* rt = GetRectTransform();
    const RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    return parent ? parent->Size() : Vec2{};
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rt = GetRectTransform();
    // updating_ stops re-entry, since a size change made below can come back through
    // OnRectTransformDimensionsChange. The ratio test also turns away NaN.
    if (!IsActive() || !rt || updating_ || !(ratio_ > 0)) return;
    updating_ = true;
    tracker_.Clear();
    switch (mode_) {
        case AspectMode::None:
            break;
        case AspectMode::WidthControlsHeight:
            tracker_.Add(this, rt, DrivenTransformProperties::SizeDeltaY);
            // With ratio 2, a width of 300 gives a height of 150.
            rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->Size().x / ratio_);
            break;
        case AspectMode::HeightControlsWidth:
            tracker_.Add(this, rt, DrivenTransformProperties::SizeDeltaX);
            rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->Size().y * ratio_);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            tracker_.Add(this, rt,
                         DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                             DrivenTransformProperties::SizeDelta);
            const Vec2 p = ParentSize();
            Vec2 sizeDelta{};
            // The anchors stretch over the parent, so sizeDelta is the difference from its size.
            // For a 200 by 100 parent and ratio 1, fitting gives x -100 and a 100 by 100 rect;
            // enveloping gives y 100 and a 200 by 200 rect.
            if ((p.y * ratio_ < p.x) != (mode_ == AspectMode::FitInParent))
                sizeDelta.y = p.x / ratio_ - p.y;
            else
                sizeDelta.x = p.y * ratio_ - p.x;
            rt->SetLayout({0, 0}, {1, 1}, {0, 0}, sizeDelta);
            break;
        }
    }
    updating_ = false;
}

void AspectRatioFitter::OnEnable() { UpdateRect(); }
void AspectRatioFitter::OnRectTransformDimensionsChange() { UpdateRect(); }

}  // namespace eng
