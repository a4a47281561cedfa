/*
 * Moves a content rectangle within a view by drag, wheel, scrollbar or code, and holds it at the
 * edges by clamping or with a spring. Input handlers change the content's position; LateUpdate
 * then adds inertia or the elastic return, updates the bars and notifies listeners when something
 * changed. These steps share the bounds cached in run_, both in the view's local space, which have
 * to be refreshed after a move or resize before they are read. In the layout pass, the horizontal
 * step measures the bars and may shrink the viewport, and the vertical step then fits the bars to
 * the result.
 */
#include "engine/ui/widgets/scroll_rect.hpp"

#include <cmath>

#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/widgets/scrollbar.hpp"
#include "scroll_motion.hpp"
#include "widget_math.hpp"

namespace eng {

using widgetmath::At;
using widgetmath::Get;

namespace {
// Slack against rounding in the layout: content 100.005 long in a view of 100 does not call for a
// bar.
constexpr float kNeedsScrollMargin = 0.01f;
constexpr float kNormalizedMoveThreshold = 0.01f;
// Compared with squared lengths, so it stands for a distance of 0.00001.
constexpr float kSamePositionSqr = 1e-10f;
// In units per second. Decay by a factor never reaches zero by itself, so slower motion is cut
// off.
constexpr float kVelocityFloor = 1.0f;
constexpr float kDragVelocityFollow = 10.0f;
constexpr float kWheelSmoothTimeFactor = 3.0f;

bool Near(Vec2 a, Vec2 b) { return (a - b).SqrMagnitude() < kSamePositionSqr; }
bool Near(const Vec3& a, const Vec3& b) { return (a - b).SqrMagnitude() < kSamePositionSqr; }
bool Near(const Bounds& a, const Bounds& b) { return Near(a.center, b.center) && Near(a.extents, b.extents); }

Bounds BoundsOfRect(const RectTransform* rect) {
    if (!rect) return {};
    const Rect r = rect->GetRect();
    return Bounds({r.Center().x, r.Center().y, 0}, {r.width, r.height, 0});
}
}  // namespace

// ---- wiring ----

RectTransform* ScrollRectBase::Content() const { return content_.Get(); }

void ScrollRectBase::SetContent(RectTransform* content) {
    content_ = content;
    // A different content may not have been laid out yet, so this also drops the mark that the
    // layout is up to date; SetDirty alone would keep it.
    SetDirtyCaching();
}

RectTransform* ScrollRectBase::Viewport() const { return viewport_.Get(); }

void ScrollRectBase::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    SetDirtyCaching();
}

Scrollbar* ScrollRectBase::HorizontalScrollbar() const { return hScrollbar_.Get(); }

void ScrollRectBase::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // Both bars are unsubscribed because Subscribe adds both; otherwise the bar that did not
    // change would end up with two listeners.
    Unsubscribe();
    hScrollbar_ = scrollbar;
    // While the view is inactive the subscription waits for OnEnable.
    if (IsActive()) Subscribe();
    SetDirtyCaching();
}

Scrollbar* ScrollRectBase::VerticalScrollbar() const { return vScrollbar_.Get(); }

void ScrollRectBase::SetVerticalScrollbar(Scrollbar* scrollbar) {
    Unsubscribe();
    vScrollbar_ = scrollbar;
    if (IsActive()) Subscribe();
    SetDirtyCaching();
}

void ScrollRectBase::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
    hVisibility_ = v;
    SetDirtyCaching();
}

void ScrollRectBase::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
    vVisibility_ = v;
    SetDirtyCaching();
}

void ScrollRectBase::SetHorizontalScrollbarSpacing(float s) {
    hSpacing_ = s;
    SetDirty();
}

void ScrollRectBase::SetVerticalScrollbarSpacing(float s) {
    vSpacing_ = s;
    SetDirty();
}

void ScrollRectBase::Subscribe() {
    Handle<ScrollRectBase> self(this);
    if (Scrollbar* h = hScrollbar_.Get()) {
        run_->hToken = h->onValueChanged.Add([self](float v) {
            if (ScrollRectBase* s = self.Get()) s->OnScrollbarMoved(0, v);
        });
        // The bar that was really subscribed is remembered apart from hScrollbar_, so Unsubscribe
        // removes the token from the right bar even after the reference has changed.
        run_->hSubscribed = h;
    }
    if (Scrollbar* v = vScrollbar_.Get()) {
        run_->vToken = v->onValueChanged.Add([self](float value) {
            if (ScrollRectBase* s = self.Get()) s->OnScrollbarMoved(1, value);
        });
        run_->vSubscribed = v;
    }
}

void ScrollRectBase::Unsubscribe() {
    if (Scrollbar* h = run_->hSubscribed.Get()) h->onValueChanged.Remove(run_->hToken);
    if (Scrollbar* v = run_->vSubscribed.Get()) v->onValueChanged.Remove(run_->vToken);
    run_->hSubscribed.Reset();
    run_->vSubscribed.Reset();
    run_->hToken = run_->vToken = 0;
}

void ScrollRectBase::OnScrollbarMoved(int axis, float value) {
    if (run_->updatingScrollbars) return;  // the scroll view itself is moving the bar
    SetNormalizedPosition(value, axis);
}

// ---- lifecycle ----

void ScrollRectBase::OnEnable() {
    UIBehaviour::OnEnable();
    Subscribe();
    run_->hasRebuiltLayout = false;
    SetDirty();
}

void ScrollRectBase::OnDisable() {
    Unsubscribe();
    run_->dragging = false;
    run_->scrolling = false;
    run_->hasRebuiltLayout = false;
    run_->velocity = Vec2::Zero();
    // Marked directly, because SetDirty does nothing once the view no longer counts as active.
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
    UIBehaviour::OnDisable();
}

void ScrollRectBase::OnRectTransformDimensionsChange() { SetDirty(); }

void ScrollRectBase::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ScrollRectBase::SetDirtyCaching() {
    if (!IsActive()) return;
    run_->hasRebuiltLayout = false;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ScrollRectBase::EnsureLayoutHasRebuilt() {
    // During a layout pass the forced update is skipped, as it would start another pass inside the
    // running one; the flag stays false, so a later call does it.
    if (run_->hasRebuiltLayout || LayoutRebuilder::IsRebuilding()) return;
    Handle<ScrollRectBase> self(this);
    Canvas::ForceUpdateCanvases();
    if (!self) return;
    run_->hasRebuiltLayout = true;
    UpdateBounds();
    // Storing the fresh state as the previous one keeps LateUpdate from reporting the layout
    // itself as a scroll.
    if (UpdateScrollbars(Vec2::Zero())) UpdatePrevData();
}

// ---- bounds ----

RectTransform* ScrollRectBase::ViewRect() const {
    // Without an assigned viewport the scroll view's own rectangle is the window.
    if (RectTransform* v = viewport_.Get()) return v;
    return GetRectTransform();
}

Bounds ScrollRectBase::BoundsInView(const RectTransform* rect) const {
    const RectTransform* view = ViewRect();
    if (!rect || !view) return {};
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Node* viewNode = view->GetNode();
    // The box starts at a corner rather than at zero, which would wrongly pull in the view's
    // origin. It is aligned to the view's axes, so content that is rotated against the view gets
    // the box around its corners.
    Vec3 lo = viewNode->InverseTransformPoint(corners[0]);
    Vec3 hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec3 p = viewNode->InverseTransformPoint(corners[i]);
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

Bounds ScrollRectBase::GetBounds() const { return content_ ? BoundsInView(content_.Get()) : Bounds{}; }

void ScrollRectBase::UpdateBounds() {
    run_->viewBounds = BoundsOfRect(ViewRect());
    run_->contentBounds = GetBounds();
    const RectTransform* content = content_.Get();
    if (!content) return;
    // Content smaller than the view counts as the view's size, keeping the pivot's place.
    Vec3 size = run_->contentBounds.Size();
    Vec3 centre = run_->contentBounds.center;
    const Vec2 pivot = content->Pivot();
    const Vec3 viewSize = run_->viewBounds.Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Get(viewSize, axis) - Get(size, axis);
        if (excess <= 0) continue;
        // Widening moves the centre so that the pivot's edge stays put: content from 40 to 100
        // with pivot 1 in a view of 100 has an excess of 40, its centre goes from 70 to 50, and it
        // now spans 0 to 100 with the top unmoved. A pivot of 0.5 leaves the centre alone.
        At(centre, axis) -= excess * (Get(pivot, axis) - 0.5f);
        At(size, axis) = Get(viewSize, axis);
    }
    run_->contentBounds.center = centre;
    run_->contentBounds.SetSize(size);
}

// Takes the plain sizes without widening small content. That is enough for the tests of whether
// scrolling is needed, which small content fails either way.
void ScrollRectBase::RefreshBoundsFromRects() {
    run_->viewBounds = BoundsOfRect(ViewRect());
    run_->contentBounds = GetBounds();
}

bool ScrollRectBase::HScrollingNeeded() const { return run_->contentBounds.Size().x > run_->viewBounds.Size().x + kNeedsScrollMargin; }

bool ScrollRectBase::VScrollingNeeded() const { return run_->contentBounds.Size().y > run_->viewBounds.Size().y + kNeedsScrollMargin; }

// Gives the correction that closes the gap between content and view after a move by delta, or zero
// where there is none. With a view from 0 to 100 and content from 0 to 300, a delta.x of 20 puts
// the left edge at 20 and yields -20. UpdateBounds has made the content at least as long as the
// view, so an axis has a gap at one end at most. Axes that do not scroll get no correction.
Vec2 ScrollRectBase::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Vec3 lo = run_->contentBounds.Min(), hi = run_->contentBounds.Max();
    const Vec3 viewLo = run_->viewBounds.Min(), viewHi = run_->viewBounds.Max();
    if (horizontal) {
        const float left = lo.x + delta.x, right = hi.x + delta.x;
        if (left > viewLo.x)
            offset.x = viewLo.x - left;
        else if (right < viewHi.x)
            offset.x = viewHi.x - right;
    }
    if (vertical) {
        const float bottom = lo.y + delta.y, top = hi.y + delta.y;
        if (top < viewHi.y)
            offset.y = viewHi.y - top;
        else if (bottom > viewLo.y)
            offset.y = viewLo.y - bottom;
    }
    return offset;
}

void ScrollRectBase::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const Vec2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its place whatever the caller worked out.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if ((position - current).SqrMagnitude() < kSamePositionSqr) return;
    content->SetAnchoredPosition(position);
    // The cached bounds follow the move at once, so later steps of the same frame do not read the
    // old place.
    UpdateBounds();
}

// ---- normalised position ----

float ScrollRectBase::NormalizedOn(int axis) {
    UpdateBounds();
    const float content = Get(run_->contentBounds.Size(), axis), view = Get(run_->viewBounds.Size(), axis);
    const float contentMin = Get(run_->contentBounds.Min(), axis), viewMin = Get(run_->viewBounds.Min(), axis);
    // With nothing hidden the division below would be by zero or negative, so the result is one of
    // the two ends.
    if (content <= view || Mathf::Approximately(content, view)) return viewMin > contentMin ? 1.f : 0.f;
    // The hidden part before the view as a share of all that is hidden: content 300 long starting
    // at -50 in a view of 100 starting at 0 gives 50 / 200 = 0.25.
    return (viewMin - contentMin) / (content - view);
}

float ScrollRectBase::HorizontalNormalizedPosition() { return NormalizedOn(0); }

float ScrollRectBase::VerticalNormalizedPosition() { return NormalizedOn(1); }

Vec2 ScrollRectBase::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRectBase::SetNormalizedPosition(Vec2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRectBase::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.Get();
    // A value that is not finite would end up in the content's position and spoil every later
    // calculation.
    if (!content || (axis != 0 && axis != 1) || !std::isfinite(value)) return;
    Handle<ScrollRectBase> self(this);
    EnsureLayoutHasRebuilt();
    if (!self) return;
    UpdateBounds();
    const float hidden = Get(run_->contentBounds.Size(), axis) - Get(run_->viewBounds.Size(), axis);
    // The reverse of NormalizedOn: with 200 hidden and a view starting at 0, a value of 0.25 wants
    // the content to start at -50. Values outside 0 to 1 are not clamped here; LateUpdate brings
    // the content back where the movement type calls for it.
    const float wantedMin = Get(run_->viewBounds.Min(), axis) - value * hidden;
    const float move = wantedMin - Get(run_->contentBounds.Min(), axis);
    // Ignoring tiny moves keeps rounding between bar and view from nudging the content. Written as
    // a negation, the test also turns away a move that is not a number.
    if (!(Mathf::Abs(move) > kNormalizedMoveThreshold)) return;
    Vec2 position = content->AnchoredPosition();
    At(position, axis) += move;
    content->SetAnchoredPosition(position);
    // Any leftover glide would carry the content away from the position just asked for.
    At(run_->velocity, axis) = 0;
    UpdateBounds();
}

// ---- pointer ----

void ScrollRectBase::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Pressing stops a gliding view, even if no drag follows.
    run_->velocity = Vec2::Zero();
}

void ScrollRectBase::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive() || !content_) return;
    UpdateBounds();
    // The cursor is measured in the view's space, not the content's, so the content's own movement
    // does not shift the reference point.
    run_->pointerStartLocalCursor = Vec2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, eventData.PressEventCamera(),
                                                            run_->pointerStartLocalCursor);
    run_->contentStartPosition = content_->AnchoredPosition();
    run_->dragging = true;
}

void ScrollRectBase::OnDrag(PointerEventData& eventData) {
    if (!run_->dragging || eventData.button != InputButton::Left || !IsActive() || !content_) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    UpdateBounds();
    // Worked out from the start of the drag instead of being added up per event, so errors do not
    // build up and the content returns to its place when the pointer does.
    Vec2 position = run_->contentStartPosition + (local - run_->pointerStartLocalCursor);
    const Vec2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // After this the content stands exactly on the edge it had passed; Unrestricted movement has a
    // zero offset and stays as it is.
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the pointer ever more slowly.
        const Vec3 viewSize = run_->viewBounds.Size();
        // Gives back part of the overshoot: dragged 50 past the edge of a view 100 long, offset.x
        // is -50, RubberDelta returns about -21.6 and the content stands about 21.6 past the edge.
        if (offset.x != 0) position.x -= scrollmotion::RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= scrollmotion::RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRectBase::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // The velocity is kept, so LateUpdate lets the content glide on; OnCancel stops it instead.
    run_->dragging = false;
}

void ScrollRectBase::OnCancel(BaseEventData&) {
    run_->dragging = false;
    StopMovement();
}

void ScrollRectBase::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !content_) return;
    Handle<ScrollRectBase> self(this);
    EnsureLayoutHasRebuilt();
    if (!self || !content_) return;
    UpdateBounds();
    // The wheel reads up as positive; turning it up brings the content's top (or start) into view.
    Vec2 delta = eventData.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // A view with one scrolling axis takes the stronger wheel axis, so a sideways wheel also
        // moves a vertical list: a delta of (5, -1) becomes (0, 5).
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Tells LateUpdate to use the softer spring; it is cleared there at the end of the frame.
    if (eventData.IsScrolling()) run_->scrolling = true;
    const Vec2 current = content_->AnchoredPosition();
    Vec2 position = current + delta * scrollSensitivity;
    // Only clamped content is corrected at once. Elastic content may pass the edge and is drawn
    // back by LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// ---- per frame ----

void ScrollRectBase::LateUpdate() {
    if (!content_) return;
    // Listeners of the view and of its scrollbars may destroy it: each call out is checked.
    Handle<ScrollRectBase> self(this);
    EnsureLayoutHasRebuilt();
    RectTransform* content = self ? content_.Get() : nullptr;
    if (!content) return;
    UpdateBounds();
    // Unscaled time lets the view keep moving while the game's time is slowed or stopped.
    const float dt = Time::UnscaledDeltaTimeF();
    Vec2 offset = CalculateOffset(Vec2::Zero());
    // With no time elapsed there is nothing to move, and the division by dt further down would
    // fail.
    if (dt > 0) {
        // While a drag is on, the pointer alone places the content; spring and inertia would work
        // against it.
        if (!run_->dragging && (!Near(offset, Vec2::Zero()) || !Near(run_->velocity, Vec2::Zero()))) {
            const Vec2 current = content->AnchoredPosition();
            Vec2 position = current;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = At(run_->velocity, axis);
                if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                    // During wheel input the spring takes three times as long, so it does not
                    // cancel the wheel's motion at once: an elasticity of 0.1 acts as 0.3.
                    const float smoothTime = run_->scrolling ? elasticity * kWheelSmoothTimeFactor : elasticity;
                    const float from = Get(current, axis);
                    // The target is the edge, which is the current position plus the offset. The
                    // spring works on the speed by reference, so a glide past the edge runs into
                    // it smoothly.
                    At(position, axis) = scrollmotion::SpringStep(from, from + Get(offset, axis), speed, smoothTime, dt);
                    if (Mathf::Abs(speed) < kVelocityFloor) speed = 0;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of the frame rate: at a
                    // rate of 0.1, a speed of 1000 falls to 100 within a second however many
                    // frames that takes.
                    speed *= Mathf::Pow(decelerationRate, dt);
                    if (Mathf::Abs(speed) < kVelocityFloor) speed = 0;
                    At(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // The first offset was taken before the glide, so the correction is worked out
                // again for the new position.
                offset = CalculateOffset(position - current);
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (run_->dragging && inertia) {
            const Vec2 measured = (content->AnchoredPosition() - run_->prevPosition) / dt;
            // Blending evens out jerky pointer input: at dt 0.02 the velocity moves 20% of the way
            // to the measured one. Holding still before letting go therefore lets the glide die
            // down.
            run_->velocity = Vec2::Lerp(run_->velocity, measured, dt * kDragVelocityFollow);
        }
    }
    if (!Near(run_->viewBounds, run_->prevViewBounds) || !Near(run_->contentBounds, run_->prevContentBounds) ||
        !Near(content->AnchoredPosition(), run_->prevPosition)) {
        // Bars that give their place to the viewport may have to show or hide: lay out again.
        if ((run_->hSliderExpand || run_->vSliderExpand) && !Near(run_->contentBounds, run_->prevContentBounds)) SetDirty();
        // False means that a bar's listener destroyed the view, so no member may be used any more.
        if (!UpdateScrollbars(offset)) return;
        onValueChanged.Invoke(NormalizedPosition());
        if (!self) return;
        // Stored after the listeners, so a position that one of them sets is not reported again in
        // the next frame.
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
    run_->scrolling = false;
}

void ScrollRectBase::UpdatePrevData() {
    run_->prevPosition = content_ ? content_->AnchoredPosition() : Vec2::Zero();
    run_->prevViewBounds = run_->viewBounds;
    run_->prevContentBounds = run_->contentBounds;
}

// ---- scrollbars ----

bool ScrollRectBase::UpdateScrollbars(Vec2 offset) {
    Handle<ScrollRectBase> self(this);
    // Setting a bar's value may call OnScrollbarMoved, which would write the position back into
    // the content; the flag makes it return. If the view is destroyed on the way, the flag is left
    // alone, as it went with the view.
    run_->updatingScrollbars = true;
    const Vec3 contentSize = run_->contentBounds.Size(), viewSize = run_->viewBounds.Size();
    if (Scrollbar* h = hScrollbar_.Get()) {
        // The handle shows the visible share and shrinks while the content is over-stretched: a
        // view of 100 on content of 400 gives 0.25, and 40 past the edge gives 60 / 400 = 0.15.
        // Empty content fills the bar.
        h->SetSize(contentSize.x > 0 ? Mathf::Clamp01((viewSize.x - Mathf::Abs(offset.x)) / contentSize.x) : 1.f);
        h->SetValue(HorizontalNormalizedPosition());
        if (!self) return false;  // a listener of the bar destroyed the view
    }
    if (Scrollbar* v = vScrollbar_.Get()) {
        v->SetSize(contentSize.y > 0 ? Mathf::Clamp01((viewSize.y - Mathf::Abs(offset.y)) / contentSize.y) : 1.f);
        v->SetValue(VerticalNormalizedPosition());
        if (!self) return false;
    }
    run_->updatingScrollbars = false;
    return true;
}

void ScrollRectBase::UpdateScrollbarVisibility() {
    auto apply = [](Scrollbar* bar, ScrollbarVisibility visibility, bool axisEnabled, bool needed) {
        if (!bar) return;
        // A permanent bar follows only whether its axis scrolls; in the other modes it shows when
        // the content is longer than the view.
        const bool show = visibility == ScrollbarVisibility::Permanent ? axisEnabled : needed;
        if (bar->GetNode()->ActiveSelf() != show) bar->GetNode()->SetActive(show);
    };
    apply(vScrollbar_.Get(), vVisibility_, vertical, VScrollingNeeded());
    apply(hScrollbar_.Get(), hVisibility_, horizontal, HScrollingNeeded());
}

void ScrollRectBase::UpdateCachedData() {
    const Node* self = GetNode();
    const RectTransform* view = ViewRect();
    const RectTransform* hRect = hScrollbar_ ? RectTransform::Of(hScrollbar_->GetNode()) : nullptr;
    const RectTransform* vRect = vScrollbar_ ? RectTransform::Of(vScrollbar_->GetNode()) : nullptr;
    // Expanding sets viewport and bars relative to one shared parent, so it works only if they are
    // direct children of this node. A missing bar does not stand in the way, but a missing
    // viewport does, since ViewRect is then the node itself.
    const bool viewIsChild = view && view->GetNode()->Parent() == self;
    const bool hIsChild = !hRect || hRect->GetNode()->Parent() == self;
    const bool vIsChild = !vRect || vRect->GetNode()->Parent() == self;
    const bool allChildren = viewIsChild && hIsChild && vIsChild;
    run_->hSliderExpand = allChildren && hRect && hVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
    run_->vSliderExpand = allChildren && vRect && vVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport;
    run_->hSliderHeight = hRect ? hRect->GetRect().height : 0;
    run_->vSliderWidth = vRect ? vRect->GetRect().width : 0;
}

void ScrollRectBase::SetLayoutHorizontal() {
    UpdateCachedData();
    RectTransform* view = ViewRect();
    if (!view) return;
    RectTransform* content = content_.Get();
    if (run_->hSliderExpand || run_->vSliderExpand) {
        // Full size first, to see whether the content fits without bars.
        view->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        if (content) LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        // The tests below read the cached bounds, so these are refreshed after every change of the
        // viewport's size.
        RefreshBoundsFromRects();
    }
    if (run_->vSliderExpand && VScrollingNeeded()) {
        // With stretched anchors a negative size delta narrows the viewport: a bar 20 wide with a
        // spacing of 2 gives -22.
        view->SetSizeDelta({-(run_->vSliderWidth + vSpacing_), view->SizeDelta().y});
        // Narrower content may wrap and grow taller, or no longer fit in width, so it is laid out
        // again before the horizontal test.
        if (content) LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        RefreshBoundsFromRects();
    }
    if (run_->hSliderExpand && HScrollingNeeded()) {
        view->SetSizeDelta({view->SizeDelta().x, -(run_->hSliderHeight + hSpacing_)});
        RefreshBoundsFromRects();
    }
    // Making room for the horizontal bar may have made the content too tall after all.
    if (run_->vSliderExpand && VScrollingNeeded() && view->SizeDelta().x == 0 && view->SizeDelta().y < 0)
        view->SetSizeDelta({-(run_->vSliderWidth + vSpacing_), view->SizeDelta().y});
}

void ScrollRectBase::SetLayoutVertical() {
    // Relies on the expand flags and bar sizes cached by SetLayoutHorizontal, which therefore has
    // to run first.
    UpdateScrollbarLayout();
    RefreshBoundsFromRects();
}

void ScrollRectBase::UpdateScrollbarLayout() {
    if (run_->vSliderExpand && hScrollbar_) {
        if (RectTransform* r = RectTransform::Of(hScrollbar_->GetNode())) {
            // The horizontal bar ends short of the vertical one, so they do not overlap in the
            // corner; without a vertical bar it takes the full width. Its height and vertical
            // place are kept.
            const float width = VScrollingNeeded() ? -(run_->vSliderWidth + vSpacing_) : 0;
            r->SetLayout({0, r->AnchorMin().y}, {1, r->AnchorMax().y}, {0, r->AnchoredPosition().y}, {width, r->SizeDelta().y});
        }
    }
    if (run_->hSliderExpand && vScrollbar_) {
        if (RectTransform* r = RectTransform::Of(vScrollbar_->GetNode())) {
            // The same for the vertical bar, which leaves room for the horizontal one along its
            // length.
            const float height = HScrollingNeeded() ? -(run_->hSliderHeight + hSpacing_) : 0;
            r->SetLayout({r->AnchorMin().x, 0}, {r->AnchorMax().x, 1}, {r->AnchoredPosition().x, 0}, {r->SizeDelta().x, height});
        }
    }
}

}  // namespace eng
