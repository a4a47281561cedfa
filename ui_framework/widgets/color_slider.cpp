/*
 * Ties the fill colour to the slider on the same node for as long as the component is enabled.
 * OnEnable subscribes and OnDisable removes that subscription by its token, so repeated enabling
 * does not stack listeners. Both the event and the first paint go through OnSliderValueChanged.
 */
#include "ui_framework/widgets/color_slider.hpp"

#include "engine/scene/node.hpp"
namespace Zembra::UI {

eng::Slider* ColorSlider::GetSlider() {
    if (!slider_) slider_ = GetComponent<eng::Slider>();
    return slider_.Get();
}

void ColorSlider::OnEnable() {
    eng::Slider* slider = GetSlider();
    if (!slider) return;
    // The listener holds a handle instead of `this`, so a call after the component is gone does
    // nothing.
    const eng::Handle<ColorSlider> self(this);
    token_ = slider->onValueChanged.Add([self](float v) {
        if (ColorSlider* s = self.Get()) s->OnSliderValueChanged(v);
    });
    // Paints at once, because the event has not reported the value the slider already holds.
    OnSliderValueChanged(slider->Value());
}

void ColorSlider::OnDisable() {
    if (eng::Slider* slider = slider_.Get(); slider && token_) slider->onValueChanged.Remove(token_);
    token_ = 0;
}

void ColorSlider::OnSliderValueChanged(float v) {
    eng::Image* fill = sliderFill.Get();
    if (!fill) return;
    if (lerpColor) {
        fill->SetColor(eng::Color::Lerp(colorLoading, colorFull, v));
    } else {
        fill->SetColor(v < 1 ? colorLoading : colorFull);
    }
}

}  // namespace Zembra::UI
