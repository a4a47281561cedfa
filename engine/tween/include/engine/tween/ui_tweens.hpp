#pragma once
/// UI shortcuts: tweens of rectangles, graphics, canvas groups and sliders (needs engine_ui).
///
/// Rectangle tweens are bound to the rectangle's node, like the node shortcuts, so
/// `Tweens::Kill(node)` stops them too; they also die with the rect transform itself.
/// Graphic, canvas-group and slider tweens are bound to that component. A null component gives a
/// handle to no tween and a warning. Fades change only the alpha: a graphic keeps whatever
/// red, green and blue it has at each step. Canvas-group alphas stay clamped to 0..1, so an
/// overshooting ease flattens at the ends; so do slider values at the slider's range. A slider
/// tween sets the value as `Slider::SetValue` does, so listeners hear every change.

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace eng {

class CanvasGroup;
class Graphic;
class RectTransform;
class Slider;

namespace Tweens {

/// Moves the anchored position to `end`.
Tween AnchorPos(RectTransform* rect, const Vec2& end, float duration);
/// Moves the anchored x to `end`.
Tween AnchorPosX(RectTransform* rect, float end, float duration);
/// Moves the anchored y to `end`.
Tween AnchorPosY(RectTransform* rect, float end, float duration);
/// Changes the size delta to `end`.
Tween SizeDelta(RectTransform* rect, const Vec2& end, float duration);
/// Changes an image's, text's or other graphic's colour (alpha included) to `end`.
Tween GraphicColor(Graphic* graphic, const Color& end, float duration);
/// Fades a graphic's alpha to `end`.
Tween Fade(Graphic* graphic, float end, float duration);
/// Fades a canvas group's alpha to `end`.
Tween Fade(CanvasGroup* group, float end, float duration);
/// Moves a slider's value to `end`.
Tween SliderValue(Slider* slider, float end, float duration);

}  // namespace Tweens
}  // namespace eng
