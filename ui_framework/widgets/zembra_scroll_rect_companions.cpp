/*
 * Three helpers that react to or drive a scroll view. The first listens to value changes and
 * toggles four arrow nodes. The second runs one routine at a time that eases the normalised
 * position from startPos to targetPos, optionally locking both axes meanwhile. The third hides
 * items outside a band around the view: the first scroll switches the layout components off and
 * measures the band, and later scrolls test item positions against it. SetDirty blocks that
 * testing until the end of the frame, when the items are collected again and the layout returns.
 * Views are held through handles and looked up again before use.
 */
#include "ui_framework/widgets/zembra_scroll_rect_companions.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/scene/time.hpp"

// --- direction notice ---

void ZembraScrollRectDirectionNotice::OnEnable() {
    // A view assigned beforehand is kept; the lookup on the own object is just a fallback.
    if (!scrollRect) scrollRect = GetComponent<Zembra::UI::ZembraScrollRect>();
    Zembra::UI::ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    // The listener captures a handle instead of `this`, so a call arriving after this component is
    // gone does nothing.
    const eng::Handle<ZembraScrollRectDirectionNotice> self(this);
    token_ = view->onValueChanged.Add([self](eng::Vec2 p) {
        if (ZembraScrollRectDirectionNotice* n = self.Get()) n->OnScrollRectValueChanged(p);
    });
}

void ZembraScrollRectDirectionNotice::OnDisable() {
    if (Zembra::UI::ZembraScrollRect* view = scrollRect.Get(); view && token_) view->onValueChanged.Remove(token_);
    // Zero means not subscribed, so a second disable removes nothing.
    token_ = 0;
}

void ZembraScrollRectDirectionNotice::OnScrollRectValueChanged(eng::Vec2) {
    Zembra::UI::ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    const float h = view->HorizontalNormalizedPosition();
    const float v = view->VerticalNormalizedPosition();
    const bool hNeed = view->hNeedScrollContent();
    const bool vNeed = view->vNeedScrollContent();
    const auto show = [](const eng::Handle<eng::Node>& notice, bool on) {
        if (eng::Node* n = notice.Get()) n->SetActive(on);
    };
    // Position 0 is the left or bottom end and 1 the right or top. With a threshold of 0.1, h =
    // 0.05 shows just the right arrow, h = 0.5 shows both, and h = 0.95 just the left. An axis
    // whose content needs no scrolling shows neither.
    show(leftNotice, hNeed && h > horizontalThresold);
    show(rightNotice, hNeed && h < 1 - horizontalThresold);
    show(downNotice, vNeed && v > verticalThresold);
    show(upNotice, vNeed && v < 1 - verticalThresold);
}

namespace Zembra::UI {

// --- tweener ---

namespace {
// In seconds. Durations below this, zero included, skip the loop in Motion, which also keeps its
// division by the duration away from zero.
constexpr float kShortestMotion = 0.05f;
}

// The axis flags are recorded once, here. RestoreFlags writes these values back, so a change made
// to the view's flags later is lost after a tween that locks dragging.
void ZembraScrollRectTweener::Awake() {
    scrollRect = GetComponent<ZembraScrollRect>();
    if (const ZembraScrollRect* view = scrollRect.Get()) {
        wasHorizontal = view->horizontal;
        wasVertical = view->vertical;
    }
}

void ZembraScrollRectTweener::ScrollHorizontal(float normalizedX) {
    ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    // The other axis is aimed at its present position, so it stays put during the move.
    Scroll({normalizedX, view->VerticalNormalizedPosition()});
}

void ZembraScrollRectTweener::ScrollHorizontal(float normalizedX, float duration) {
    ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    Scroll({normalizedX, view->VerticalNormalizedPosition()}, duration);
}

void ZembraScrollRectTweener::ScrollVertical(float normalizedY) {
    ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    Scroll({view->HorizontalNormalizedPosition(), normalizedY});
}

void ZembraScrollRectTweener::ScrollVertical(float normalizedY, float duration) {
    ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    Scroll({view->HorizontalNormalizedPosition(), normalizedY}, duration);
}

void ZembraScrollRectTweener::Scroll(eng::Vec2 normalizedPos) { Scroll(normalizedPos, GetScrollDuration(normalizedPos)); }

float ZembraScrollRectTweener::GetScrollDuration(eng::Vec2 target) {
    ZembraScrollRect* view = scrollRect.Get();
    const eng::RectTransform* content = view ? view->Content() : nullptr;
    if (!content) return 0;
    const eng::Vec2 size = content->Size();
    const eng::Vec2 now = view->NormalizedPosition();
    // Normalised positions are scaled by the full content size to get a distance. For content 4000
    // high, going from y = 1 to y = 0.5 is 2000 units, or 0.4 s at a speed of 5000.
    const eng::Vec2 from{now.x * size.x, now.y * size.y};
    const eng::Vec2 to{target.x * size.x, target.y * size.y};
    return std::hypot(to.x - from.x, to.y - from.y) / moveSpeed;
}

void ZembraScrollRectTweener::Scroll(eng::Vec2 normalizedPos, float duration) {
    ZembraScrollRect* view = scrollRect.Get();
    if (!view) return;
    // The old motion must end first, or two routines would write the position in the same frames.
    // The flags are not restored, because a locking tween switches them off again just below.
    StopMotion(false);
    startPos = view->NormalizedPosition();
    targetPos = normalizedPos;
    if (disableDragWhileTweening) {
        view->horizontal = false;
        view->vertical = false;
    }
    motion_ = StartRoutine(Motion(duration));
}

eng::Routine ZembraScrollRectTweener::Motion(float duration) {
    // A move too short to animate lands on its target at once.
    if (duration >= kShortestMotion) {
        float elapsed = 0;
        do {
            elapsed += eng::Time::DeltaTimeF();
            // The view is looked up on each pass because it may be destroyed while the routine
            // waits for the next frame.
            ZembraScrollRect* view = scrollRect.Get();
            if (!view) co_return;
            // The sine over a quarter turn starts fast and slows down: halfway through the time,
            // sin(45°) gives about 0.71 of the way.
            const float eased = std::sin(elapsed / duration * std::numbers::pi_v<float> / 2);
            view->SetHorizontalNormalizedPosition(startPos.x + (targetPos.x - startPos.x) * eased);
            view->SetVerticalNormalizedPosition(startPos.y + (targetPos.y - startPos.y) * eased);
            co_await eng::NextFrame();
        } while (elapsed < duration);
    }
    // The last pass can run past the duration, where the sine falls slightly below 1 again, so the
    // exact target is written here.
    if (ZembraScrollRect* view = scrollRect.Get()) {
        view->SetHorizontalNormalizedPosition(targetPos.x);
        view->SetVerticalNormalizedPosition(targetPos.y);
    }
    if (disableDragWhileTweening) RestoreFlags();
}

void ZembraScrollRectTweener::RestoreFlags() {
    if (ZembraScrollRect* view = scrollRect.Get()) {
        view->horizontal = wasHorizontal;
        view->vertical = wasVertical;
    }
}

void ZembraScrollRectTweener::StopMotion(bool restoreFlags) {
    if (motion_) StopRoutine(motion_);
    motion_ = {};
    if (restoreFlags && disableDragWhileTweening) RestoreFlags();
}

// After a drag stops the motion, the content stays where the last step left it and the target is
// dropped.
void ZembraScrollRectTweener::OnDrag(eng::PointerEventData&) {
    if (!disableDragWhileTweening) StopMotion(true);
}

// --- occlusion ---

void ZembraUIScrollRectOcclusion::Awake() {
    if (!InitByUser) Init();
}

void ZembraUIScrollRectOcclusion::Init() {
    if (_initialised) {
        eng::Log::Error(
            "Control already initialized\nYou have to enable the InitByUser setting on the control in order to use "
            "Init() when running");
        return;
    }
    eng::ScrollRect* view = GetComponent<eng::ScrollRect>();
    if (!view) {
        eng::Log::Error("UI_ScrollRectOcclusion => No ScrollRect component found");
        // _initialised is still false here, so Init can be called again once a scroll view exists.
        return;
    }
    _scrollRect = view;
    _initialised = true;
    const eng::Handle<ZembraUIScrollRectOcclusion> self(this);
    view->onValueChanged.Add([self](eng::Vec2 p) {
        if (ZembraUIScrollRectOcclusion* o = self.Get()) o->OnScroll(p);
    });
    // The axes are read once; switching them on the view later does not change which band tests
    // OnScroll applies.
    _isVertical = view->vertical;
    _isHorizontal = view->horizontal;
    CollectItems();
    if (const eng::RectTransform* content = view->Content()) {
        const eng::Node* node = content->GetNode();
        // Each layout component is optional: a missing one leaves its handle empty, and
        // ToggleGridComponents passes over it.
        _verticalLayoutGroup = node->GetComponent<eng::VerticalLayoutGroup>();
        _horizontalLayoutGroup = node->GetComponent<eng::HorizontalLayoutGroup>();
        _gridLayoutGroup = node->GetComponent<eng::GridLayoutGroup>();
        _contentSizeFitter = node->GetComponent<eng::ContentSizeFitter>();
    }
}

void ZembraUIScrollRectOcclusion::CollectItems() {
    _items.clear();
    const eng::ScrollRect* view = _scrollRect.Get();
    const eng::RectTransform* content = view ? view->Content() : nullptr;
    if (!content) return;
    // Direct children are taken, not deeper ones, and those without a RectTransform are skipped.
    for (size_t i = 0; i < content->GetNode()->ChildCount(); ++i)
        if (eng::RectTransform* rt = eng::RectTransform::Of(content->GetNode()->GetChild(i))) _items.emplace_back(rt);
}

namespace {
/// The first live item's size delta on an axis, or 0.
float FirstItemSize(const std::vector<eng::Handle<eng::RectTransform>>& items, int axis) {
    // Just the front entry is consulted. A result of 0 makes the band equal to the view's own
    // rectangle.
    if (items.empty()) return 0;
    const eng::RectTransform* first = items.front().Get();
    if (!first) return 0;
    return axis == 0 ? first->SizeDelta().x : first->SizeDelta().y;
}

bool NearZero(float v) { return std::fabs(v) < 1e-6f; }
}  // namespace

void ZembraUIScrollRectOcclusion::SetDisableMarginY(const eng::RectTransform& view) {
    // A custom size of about zero means "measure the first item". With a view from -300 to 300 and
    // an item 100 high, the band runs from -400 to 400.
    const float item = NearZero(customSizeItem.y) ? FirstItemSize(_items, 1) : customSizeItem.y;
    const eng::Rect r = view.GetRect();
    _disableMarginYMin = r.YMin() - item;
    _disableMarginYMax = r.YMax() + item;
}

void ZembraUIScrollRectOcclusion::SetDisableMarginX(const eng::RectTransform& view) {
    const float item = NearZero(customSizeItem.x) ? FirstItemSize(_items, 0) : customSizeItem.x;
    const eng::Rect r = view.GetRect();
    _disableMarginXMin = r.XMin() - item;
    _disableMarginXMax = r.XMax() + item;
}

void ZembraUIScrollRectOcclusion::ToggleGridComponents(bool on) {
    if (const eng::ScrollRect* view = _scrollRect.Get())
        if (const eng::RectTransform* rt = view->GetRectTransform()) {
            // The band is measured anew on each toggle, not on each scroll, and just for the axes
            // that scroll.
            if (_isVertical) SetDisableMarginY(*rt);
            if (_isHorizontal) SetDisableMarginX(*rt);
        }
    if (auto* g = _verticalLayoutGroup.Get()) g->SetEnabled(on);
    if (auto* g = _horizontalLayoutGroup.Get()) g->SetEnabled(on);
    if (auto* g = _gridLayoutGroup.Get()) g->SetEnabled(on);
    if (auto* f = _contentSizeFitter.Get()) f->SetEnabled(on);
    _hasDisabledGridComponents = !on;
}

void ZembraUIScrollRectOcclusion::OnScroll(eng::Vec2) {
    if (_reset) return;
    // The layout goes off before any item is hidden, since an active layout group would close the
    // gaps and move the remaining items.
    if (!_hasDisabledGridComponents) ToggleGridComponents(false);
    const eng::ScrollRect* view = _scrollRect.Get();
    if (!view) return;
    const eng::Node* viewNode = view->GetNode();
    for (const auto& h : _items) {
        eng::RectTransform* item = h.Get();
        if (!item) continue;
        // The item's position is brought into the view's local space, the space the band was
        // measured in. It is this single point that is tested, not the item's whole rectangle.
        const eng::Vec3 p = viewNode->InverseTransformPoint(item->GetNode()->Position());
        const bool inY = p.y >= _disableMarginYMin && p.y <= _disableMarginYMax;
        const bool inX = p.x >= _disableMarginXMin && p.x <= _disableMarginXMax;
        bool shown = true;
        if (_isVertical && _isHorizontal)
            shown = inY && inX;
        else if (_isVertical)
            shown = inY;
        else if (_isHorizontal)
            shown = inX;
        // Nodes already in the wanted state are left alone, which spares needless activation work
        // on every scroll event.
        if (item->GetNode()->ActiveSelf() != shown) item->GetNode()->SetActive(shown);
    }
}

void ZembraUIScrollRectOcclusion::SetDirty() {
    if (_reset) return;
    // While this is set, OnScroll returns early and further SetDirty calls do nothing, so several
    // changes in one frame share one reset.
    _reset = true;
    StartRoutine(ResetAtEndOfFrame());
}

eng::Routine ZembraUIScrollRectOcclusion::ResetAtEndOfFrame() {
    co_await eng::WaitForEndOfFrame();
    CollectItems();
    // Hidden items are shown before the layout comes back, so that it arranges the full list.
    for (const auto& h : _items)
        if (eng::RectTransform* item = h.Get()) item->GetNode()->SetActive(true);
    ToggleGridComponents(true);
    // Cleared last; the next scroll then switches the layout off and measures the band again.
    _reset = false;
}

}  // namespace Zembra::UI
