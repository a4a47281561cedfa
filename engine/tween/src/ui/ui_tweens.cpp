/*
 * Makes tweens that read and write UI components through their own getters and setters. Each maker
 * first checks the pointer and returns an empty handle for null, then passes lambdas holding that
 * raw pointer to MakeValueTween with the ids of the objects the tween depends on. Those ids let
 * the core end the tween when an object is gone, before the pointer is used again.
 */
#include "engine/tween/ui_tweens.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "../value_driver.hpp"

namespace eng::Tweens {
namespace {

bool Check(const void* component, const char* what) {
    if (component) return true;
    Log::Warning(std::string("Tweens::") + what + ": no component; no tween was made");
    return false;
}

// A tween of a rectangle value: bound to the rectangle's node, dying with the rectangle too.
template <class T, class Get, class Set>
Tween RectTween(const char* what, RectTransform* rect, const T& end, float duration, Get get, Set set) {
    if (!Check(rect, what)) return Tween();
    // The node is the target, so Tweens::Kill finds this tween by the node, not by the rectangle.
    return detail::MakeValueTween<T>(
        what, [rect, get] { return get(*rect); }, [rect, set](T v) { set(*rect, v); }, end, duration,
        rect->GetNode()->Id(), rect->Id());
}

}  // namespace

// Writes both axes, so it overrides an AnchorPosX or AnchorPosY tween made earlier on the same
// rectangle.
Tween AnchorPos(RectTransform* rect, const Vec2& end, float duration) {
    return RectTween<Vec2>(
        "AnchorPos", rect, end, duration, [](const RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

// The setter takes y from the rectangle at each write, so an AnchorPosY tween can run alongside.
Tween AnchorPosX(RectTransform* rect, float end, float duration) {
    return RectTween<float>(
        "AnchorPosX", rect, end, duration, [](const RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); });
}

Tween AnchorPosY(RectTransform* rect, float end, float duration) {
    return RectTween<float>(
        "AnchorPosY", rect, end, duration, [](const RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); });
}

Tween SizeDelta(RectTransform* rect, const Vec2& end, float duration) {
    return RectTween<Vec2>(
        "SizeDelta", rect, end, duration, [](const RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); });
}

// Bound to the graphic's own id, not its node's. It writes alpha as well, so it competes with a
// Fade on the same graphic.
Tween GraphicColor(Graphic* graphic, const Color& end, float duration) {
    if (!Check(graphic, "GraphicColor")) return Tween();
    return detail::MakeValueTween<Color>(
        "Tweens::GraphicColor", [graphic] { return graphic->GetColor(); },
        [graphic](Color c) { graphic->SetColor(c); }, end, duration, graphic->Id());
}

Tween Fade(Graphic* graphic, float end, float duration) {
    if (!Check(graphic, "Fade")) return Tween();
    // Reads the colour afresh at each write, so changes to red, green and blue during the fade are
    // kept.
    return detail::MakeValueTween<float>(
        "Tweens::Fade", [graphic] { return graphic->GetColor().a; },
        [graphic](float a) { graphic->SetColor(graphic->GetColor().WithAlpha(a)); }, end, duration, graphic->Id());
}

Tween Fade(CanvasGroup* group, float end, float duration) {
    if (!Check(group, "Fade")) return Tween();
    return detail::MakeValueTween<float>(
        "Tweens::Fade", [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration,
        group->Id());
}

// The target is the slider itself, so pass the slider to Tweens::Kill.
Tween SliderValue(Slider* slider, float end, float duration) {
    if (!Check(slider, "SliderValue")) return Tween();
    return detail::MakeValueTween<float>(
        "Tweens::SliderValue", [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, end,
        duration, slider->Id());
}

}  // namespace eng::Tweens
