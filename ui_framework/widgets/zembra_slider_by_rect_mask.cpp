/*
 * Turns a 0..1 value into padding on a rectangular mask, recomputed from the mask's current size
 * each time the value is set.
 */
#include "ui_framework/widgets/zembra_slider_by_rect_mask.hpp"

#include <algorithm>

namespace Zembra::UI {

eng::RectTransform* ZembraSliderByRectMask::MaskRect() {
    if (!rectMaskTran)
        if (eng::RectMask2D* mask = rectMask.Get()) rectMaskTran = mask->GetRectTransform();
    return rectMaskTran.Get();
}

eng::Vec4 ZembraSliderByRectMask::GetPaddingByValue(float val, float width, float height) const {
    // For a width of 200 and a value of 0.25, 150 is hidden; LeftToRight puts it on the right,
    // leaving the left 50 visible.
    const float hiddenX = width * (1 - val);
    const float hiddenY = height * (1 - val);
    switch (direction) {
        case Direction::LeftToRight:
            return {0, 0, hiddenX, 0};
        case Direction::RightToLeft:
            return {hiddenX, 0, 0, 0};
        case Direction::BottomToTop:
            return {0, 0, 0, hiddenY};
        case Direction::TopToBottom:
            return {0, hiddenY, 0, 0};
    }
    return {};
}

void ZembraSliderByRectMask::setValue(float v) {
    // Stored before the mask check, so the value survives even without a mask.
    mValue = std::clamp(v, 0.0f, 1.0f);
    eng::RectTransform* rt = MaskRect();
    eng::RectMask2D* mask = rectMask.Get();
    if (!rt || !mask) return;
    const eng::Vec2 size = rt->Size();
    mask->SetPadding(GetPaddingByValue(mValue, size.x, size.y));
}

}  // namespace Zembra::UI
