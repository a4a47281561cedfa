#pragma once
// ZembraSliderByRectMask: a progress bar drawn by the padding of a rectangular mask. The value
// (0..1) uncovers that share of the mask rectangle from the side the direction starts at.

#include "engine/scene/object.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets/slide_direction.hpp"

namespace Zembra::UI {

class ZembraSliderByRectMask : public eng::UIBehaviour {
public:
    using Direction = eng::SlideDirection;

    eng::Handle<eng::RectMask2D> rectMask;
    Direction direction = Direction::LeftToRight;
    /// The mask's rectangle; taken from `rectMask` when not set.
    eng::Handle<eng::RectTransform> rectMaskTran;
    float mValue = 0;

    float value() const noexcept { return mValue; }
    /// Stores `v` clamped to 0..1 and redraws.
    void setValue(float v);
    /// The padding (left, bottom, right, top) that value `val` gives a mask of `width` x `height`.
    eng::Vec4 GetPaddingByValue(float val, float width, float height) const;

protected:
    void OnRectTransformDimensionsChange() override { setValue(mValue); }

private:
    eng::RectTransform* MaskRect();
};

}  // namespace Zembra::UI
