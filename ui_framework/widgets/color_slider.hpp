#pragma once
// ColorSlider: colours a slider's fill by its value: a blend from `colorLoading` to `colorFull`
// with `lerpColor`, else `colorLoading` below 1 and `colorFull` at 1 or more.

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widgets/slider.hpp"

namespace Zembra::UI {

class ColorSlider : public eng::Component {
public:
    eng::Handle<eng::Image> sliderFill;
    eng::Color colorLoading{0.5f, 0.5f, 0.5f, 1};
    eng::Color colorFull{1, 0.92156863f, 0.015686275f, 1};
    bool lerpColor = false;

    /// Colours the fill for value `v`.
    void OnSliderValueChanged(float v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Slider* GetSlider();

    eng::Handle<eng::Slider> slider_;
    eng::ListenerToken token_ = 0;
};

}  // namespace Zembra::UI
