/*
 * Maps a value between 0 and 1 to the anchors of a handle inside its parent rectangle, and maps
 * drags on that handle back to a value. The stored value stays unsnapped; Stepped rounds it on
 * each read, so listeners and visuals work with the snapped one. A drag first records where the
 * handle was grabbed, then each move turns the pointer position into a new value using that
 * offset.
 */
#include "engine/ui/widgets/scrollbar.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "widget_math.hpp"

namespace eng {

using widgetmath::At;
using widgetmath::Get;

namespace {
constexpr int kMaxSteps = 11;
}

// Snaps to evenly spaced stops that include both ends. With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and
// gives 0.25. Counts of 0 and 1 mean no snapping, which also keeps the divisor from being zero.
float Scrollbar::Stepped(float raw) const {
    if (numberOfSteps_ <= 1) return raw;
    const float last = static_cast<float>(numberOfSteps_ - 1);
    return Mathf::Round(raw * last) / last;
}

float Scrollbar::Value() const { return Stepped(value_); }

void Scrollbar::Set(float v, bool notify) {
    if (widgetmath::RefuseNaN(v, "Scrollbar", "value", *this)) return;
    const float before = Value();
    value_ = Mathf::Clamp01(v);
    // The snapped values are compared, so a small move within one step is stored but neither
    // redraws nor notifies.
    if (before == Value()) return;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(Value());
}

void Scrollbar::SetSize(float s) {
    if (widgetmath::RefuseNaN(s, "Scrollbar", "size", *this)) return;
    s = Mathf::Clamp01(s);
    if (size_ == s) return;
    size_ = s;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps = Mathf::Clamp(steps, 0, kMaxSteps);
    if (numberOfSteps_ == steps) return;
    const float before = Value();  // snapped with the old steps
    numberOfSteps_ = steps;
    UpdateVisuals();
    // The raw value is untouched, yet its snapped form may differ: 0.3 becomes 0.25 when going
    // from 0 steps to 5.
    if (Value() != before) onValueChanged.Invoke(Value());
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

RectTransform* Scrollbar::HandleRect() const { return handleRect_.Get(); }

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle) return;
    const int axis = AxisIndex();
    // The handle can only move over the part of the track it doesn't cover. With size 0.2 and
    // value 0.5, start is 0.4 and the anchors span 0.4 to 0.6.
    const float start = Mathf::Clamp01(Value()) * (1 - size_);
    Vec2 anchorMin{0, 0}, anchorMax{1, 1};
    if (Reversed()) {
        At(anchorMin, axis) = 1 - start - size_;
        At(anchorMax, axis) = 1 - start;
    } else {
        At(anchorMin, axis) = start;
        At(anchorMax, axis) = start + size_;
    }
    handle->SetAnchors(anchorMin, anchorMax);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    // Needed even after Set, which returns early when the snapped value has not changed.
    UpdateVisuals();
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    // GrabOffset leaves its output alone when the press missed the handle, so an offset from an
    // earlier drag must be cleared here.
    grabOffset_ = Vec2::Zero();
    widgetmath::GrabOffset(handleRect_.Get(), eventData.pressPosition, eventData.PressEventCamera(), grabOffset_);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect_.Get();
    RectTransform* track = handle ? handle->ParentRect() : nullptr;
    if (!track) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.PressEventCamera(),
                                                                  local))
        return;
    const int axis = AxisIndex();
    const Rect area = track->GetRect();
    const float trackLength = Get(area.Size(), axis);
    const float handleLength = trackLength * size_;
    const float travel = trackLength - handleLength;
    // A handle as long as its track has nowhere to go, and the division below would be by zero.
    if (travel <= 0) return;
    const float handleCentre = Get(local - area.Position() - grabOffset_, axis);
    // On a track of 200 with size 0.25 the handle is 50 long and travel is 150, so a centre at 100
    // gives (100 - 25) / 150 = 0.5.
    const float t = Mathf::Clamp01((handleCentre - handleLength / 2) / travel);
    SetValue(Reversed() ? 1 - t : t);
}

}  // namespace eng
