// The helpers of Utils that work on the UI: the touch-over-UI test and the scroll-view helpers.
#include "ui_framework/helpers/utils.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/node.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"

namespace {

/// |y / h| for the target's anchored y and the content's height; none when there is nothing to
/// divide by (an empty content would give NaN or infinity).
std::optional<float> VerticalShare(eng::ScrollRect* scrollRect, eng::RectTransform* target) {
    if (!scrollRect || !target) return std::nullopt;
    eng::RectTransform* content = scrollRect->Content();
    if (!content) return std::nullopt;
    const float h = content->Size().y;
    if (h == 0) return std::nullopt;
    // The absolute value makes the sign of the anchored y irrelevant: -300 in a content 1200 high
    // gives 0.25.
    const float share = std::abs(target->AnchoredPosition().y / h);
    if (!std::isfinite(share)) return std::nullopt;
    return share;
}

struct Edges {
    float left, right;
};

// Relies on corner 0 lying on the left side and corner 2 on the right side of the rectangle.
Edges WorldEdges(const eng::RectTransform& rect) {
    eng::Vec3 corners[4];
    rect.GetWorldCorners(corners);
    return {corners[0].x, corners[2].x};
}

}  // namespace

void Utils::ScrollVerticalRoutine(eng::ScrollRect* scrollRect, eng::RectTransform* target) {
    // A share of 0.25 gives position 0.75, and a share above 1 is held at 0, the bottom. The
    // horizontal position is set to 0 with it.
    if (std::optional<float> share = VerticalShare(scrollRect, target))
        scrollRect->SetNormalizedPosition(eng::Vec2(0, std::clamp(1 - *share, 0.0f, 1.0f)));
}

eng::Routine Utils::ScrollVerticalSmoothyRoutine(eng::ScrollRect* scrollRect, eng::RectTransform* target,
                                                 float duration, std::optional<eng::AnimationCurve> curve) {
    if (std::optional<float> share = VerticalShare(scrollRect, target)) {
        // The tween outlives this routine, so its lambdas hold a handle and test it on each call
        // instead of keeping the raw pointer.
        eng::Handle<eng::ScrollRect> view(scrollRect);
        eng::Tween tween = eng::Tweens::ToFloat(
            [view] { return view ? view->VerticalNormalizedPosition() : 0.0f; },
            [view](float value) {
                if (view) view->SetNormalizedPosition(eng::Vec2(0, value));
            },
            std::min(*share, 1.0f), duration);
        tween.SetTarget(scrollRect);
        if (curve)
            tween.SetEase(*curve);
        else
            tween.SetEase(eng::Ease::OutQuint);
    }
    // Stands outside the if, so the routine takes its one frame even when there was nothing to
    // scroll.
    co_await eng::NextFrame();
}

void Utils::ScrollHorizontalInViewport(eng::ScrollRect* scrollRect, eng::RectTransform* targetTransform) {
    if (!scrollRect || !targetTransform) return;
    eng::RectTransform* content = scrollRect->Content();
    eng::RectTransform* viewport = scrollRect->Viewport() ? scrollRect->Viewport() : scrollRect->GetRectTransform();
    if (!content || !viewport) return;
    // Pending layout changes must be applied first, or the corners read below could be out of
    // date.
    eng::Canvas::ForceUpdateCanvases();
    const Edges c = WorldEdges(*content), v = WorldEdges(*viewport), t = WorldEdges(*targetTransform);
    const float cw = c.right - c.left, vw = v.right - v.left;
    const float range = cw - vw;
    // Written as a negated comparison so that a NaN range also returns here, before the divisions.
    if (!(range > 0)) return;  // nothing to scroll
    // The left edge is tested first, so a target that sticks out on both sides is aligned by its
    // left edge.
    if (t.left < v.left) {
        // With content 1000 wide and a viewport of 400, range is 600; a target starting 150 into
        // the content gives 0.25, which puts its left edge at the viewport's left edge.
        const float value = std::clamp((t.left - c.left) / range, 0.0f, 1.0f);
        eng::Log::Info(eng::Format("Trai: {0}", value));
        scrollRect->SetHorizontalNormalizedPosition(value);
    } else if (t.right > v.right) {
        // In the same layout a target ending 700 into the content gives (700 - 400) / 600 = 0.5,
        // so the viewport shows 300 to 700 and the target ends at its right edge.
        const float value = std::clamp((t.right - c.left - vw) / range, 0.0f, 1.0f);
        eng::Log::Info(eng::Format("Phai: {0}", value));
        scrollRect->SetHorizontalNormalizedPosition(value);
    }
}

bool Utils::IsPointerOverUI() {
    if (eng::Input::TouchCount() == 0) return false;
    const eng::EventSystem* events = eng::EventSystem::Current();
    return events && events->IsPointerOverUI(eng::Input::GetTouch(0).fingerId);
}
