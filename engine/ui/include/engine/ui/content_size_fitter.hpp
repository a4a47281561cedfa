#pragma once
/// Self controllers: the content size fitter and the aspect ratio fitter.
///
/// `ContentSizeFitter` sets its own rectangle's width and/or height (with the current anchors)
/// to the min or preferred size its node reports as a layout element, in the layout pass.
///
/// `AspectRatioFitter` keeps width / height at `aspectRatio`: from the width, from the height,
/// or spanning the parent (anchors 0..1, anchored position 0) so the rectangle fits inside it
/// (FitInParent) or covers it (EnvelopeParent). It refits when enabled, when a setting changes
/// and when its rectangle's size changes; disabling it leaves the rectangle as it is.

#include "engine/core/math.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"

namespace eng {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode HorizontalFit() const noexcept { return horizontalFit_; }
    /// Sets the horizontal fit (marks the layout).
    void SetHorizontalFit(FitMode m);
    FitMode VerticalFit() const noexcept { return verticalFit_; }
    /// Sets the vertical fit (marks the layout).
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    /// Marks this rectangle's layout for rebuild.
    void SetDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void HandleSelfFittingAlongAxis(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
    DrivenRectTransformTracker tracker_;
};

class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

    AspectRatioFitter() = default;
    AspectRatioFitter(const AspectRatioFitter&) = default;

    AspectMode GetAspectMode() const noexcept { return mode_; }
    /// Sets the mode and refits.
    void SetAspectMode(AspectMode m);
    /// Width over height (default 1).
    float AspectRatio() const noexcept { return ratio_; }
    /// Sets the ratio and refits.
    void SetAspectRatio(float r);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    /// Refits now (only while active and enabled).
    void UpdateRect();

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

private:
    Vec2 ParentSize() const;

    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
    bool updating_ = false;
    DrivenRectTransformTracker tracker_;
};

}  // namespace eng
