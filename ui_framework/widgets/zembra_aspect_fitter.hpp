#pragma once
// ZembraAspectFitter: the toolkit's aspect fitter with an activation condition. `LargerRatio`
// (`SmallerRatio`) fits to the ratio only while it is wider (narrower) than the parent; otherwise
// the parent's own ratio is used, so the rectangle fills its parent exactly.
//
// It refits when enabled, when its rectangle's size changes, when a property changes and on
// SetDirty; when disabled it releases what it drives and marks the layout for rebuilding.

#include "engine/core/math.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace Zembra::UI {

class ZembraAspectFitter : public eng::UIBehaviour, public eng::ILayoutSelfController {
public:
    enum class ActiveCondition { Always = 0, LargerRatio = 1, SmallerRatio = 2 };
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

    ActiveCondition m_ActiveCondition = ActiveCondition::Always;

    ZembraAspectFitter() = default;
    ZembraAspectFitter(const ZembraAspectFitter&) = default;

    AspectMode aspectMode() const noexcept { return m_AspectMode; }
    /// Sets the mode; a different one refits at once.
    void setAspectMode(AspectMode mode);
    /// Width over height (default 1).
    float aspectRatio() const noexcept { return m_AspectRatio; }
    /// Sets the ratio; a different one (beyond float tolerance) refits at once.
    void setAspectRatio(float ratio);
    /// Refits at once.
    void SetDirty() { UpdateRect(); }

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

protected:
    void OnEnable() override { UpdateRect(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { UpdateRect(); }

private:
    void UpdateRect();
    /// The ratio the parent-relative modes fit to, after the activation condition.
    float EffectiveRatio(eng::Vec2 parent) const;

    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1;
    bool updating_ = false;
    eng::DrivenRectTransformTracker m_Tracker;
};

}  // namespace Zembra::UI
