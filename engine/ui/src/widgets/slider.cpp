/*
 * Keeps a value within a minimum and maximum, optionally rounded to whole numbers, and shows it
 * through a fill rectangle, a handle or both. Changes of value pass through Set, which clamps,
 * redraws and only then notifies. Pointer input runs the other way: a press records a grab offset
 * or jumps to the pointer, and drags convert the track position to a normalized value. The offset
 * set by the press is shared with every following drag.
 */
#include "engine/ui/widgets/slider.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "widget_math.hpp"

namespace eng {

using widgetmath::At;
using widgetmath::Get;

float Slider::Value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

float Slider::NormalizedValue() const {
    // An empty range has no meaningful fraction, so it counts as the start of the track instead of
    // dividing by a zero span.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, Value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::SetMinValue(float v) {
    if (minValue_ == v || widgetmath::RefuseNaN(v, "Slider", "minimum", *this)) return;
    minValue_ = v;
    // The fraction shifts even if the value doesn't, and Set returns early on an unchanged value.
    // Raising the maximum from 10 to 20 with value 5 and minimum 0 moves the fraction from 0.5 to
    // 0.25 in this way.
    UpdateVisuals();
    Set(value_, true);  // last: a listener may destroy the slider
}

void Slider::SetMaxValue(float v) {
    if (maxValue_ == v || widgetmath::RefuseNaN(v, "Slider", "maximum", *this)) return;
    maxValue_ = v;
    UpdateVisuals();
    Set(value_, true);  // last: a listener may destroy the slider
}

void Slider::SetWholeNumbers(bool v) {
    if (wholeNumbers_ == v) return;
    wholeNumbers_ = v;
    UpdateVisuals();
    Set(value_, true);  // last: a listener may destroy the slider
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

RectTransform* Slider::FillRect() const { return fillRect_.Get(); }

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const { return handleRect_.Get(); }

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float out = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) out = Mathf::Round(out);
    return out;
}

void Slider::Set(float v, bool notify) {
    if (widgetmath::RefuseNaN(v, "Slider", "value", *this)) return;
    const float next = ClampValue(v);
    if (value_ == next) return;
    value_ = next;
    UpdateVisuals();
    // Comes last and passes the local copy, since a listener may destroy the slider.
    if (notify) onValueChanged.Invoke(next);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = AxisIndex();
    if (RectTransform* fill = fillRect_.Get()) {
        Vec2 anchorMin{0, 0}, anchorMax{1, 1};
        auto* image = fill->GetNode()->GetComponent<Image>();
        if (image && image->GetType() == Image::Type::Filled) {
            // A filled image draws the fraction itself, so its rectangle keeps the full anchors;
            // shrinking them too would apply the fraction twice.
            image->SetFillAmount(n);
        } else if (Reversed()) {
            // The fill grows from the far end: a fraction of 0.3 spans 0.7 to 1.
            At(anchorMin, axis) = 1 - n;
        } else {
            At(anchorMax, axis) = n;
        }
        fill->SetAnchors(anchorMin, anchorMax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 anchorMin{0, 0}, anchorMax{1, 1};
        // Both anchors meet at one point along the axis, while across it the handle stays anchored
        // to the full track.
        At(anchorMin, axis) = At(anchorMax, axis) = Reversed() ? 1 - n : n;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    // Set skips the redraw when clamping changes nothing, so the rectangles are brought up to date
    // here.
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Handle<Slider> self(this);
    Selectable::OnPointerDown(eventData);  // the select hooks may destroy the slider
    if (!self) return;
    // UpdateDrag subtracts this offset, so a leftover from the last grab would shift a jump to the
    // pointer.
    grabOffset_ = Vec2::Zero();
    const Camera* camera = eventData.EnterEventCamera();
    // A press on the handle keeps the grab point under the pointer; one beside it jumps there.
    // The grab is measured from the value's point on the track (where the handle's anchors
    // sit), so the handle's pivot, size and offset do not matter.
    RectTransform* handle = handleRect_.Get();
    RectTransform* track = handle ? handle->ParentRect() : nullptr;
    Vec2 local;
    if (track && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, camera) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, camera, local)) {
        const int axis = AxisIndex();
        const Rect area = track->GetRect();
        const float n = NormalizedValue();
        grabOffset_ = local - area.Position();
        // On a track 200 long at fraction 0.5, a press at 110 leaves an offset of 10; dragging to
        // 130 then gives (130 - 10) / 200 = 0.6. The press alone doesn't change the value.
        At(grabOffset_, axis) -= (Reversed() ? 1 - n : n) * Get(area.Size(), axis);
    } else {
        UpdateDrag(eventData, camera);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.PressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    RectTransform* handle = handleRect_.Get();
    RectTransform* fill = fillRect_.Get();
    // The handle's parent is the track; a slider without a handle uses the fill's parent, so it
    // can still be dragged.
    RectTransform* track = handle ? handle->ParentRect() : (fill ? fill->ParentRect() : nullptr);
    if (!track) return;
    const int axis = AxisIndex();
    const Rect area = track->GetRect();
    const float length = Get(area.Size(), axis);
    if (length <= 0) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, camera, local)) return;
    const Vec2 fromStart = local - area.Position() - grabOffset_;
    const float t = Mathf::Clamp01(Get(fromStart, axis) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

}  // namespace eng
