#pragma once
/// Slider: a value between a minimum and a maximum, shown by a fill and a handle and set by
/// dragging along the slider.
///
/// The value is always clamped to [min, max] and, with `wholeNumbers`, rounded to the nearest
/// integer (halves to even). `SetValue` raises `onValueChanged` only when the stored value
/// changes; `SetValueWithoutNotify` never does. Changing the range re-clamps the value and
/// notifies when that changes it. A value, minimum or maximum that is not a number is ignored
/// with a warning.
///
/// Visuals follow the value at once: along the slider's axis the fill rectangle's anchors span
/// from the start edge to the normalised value, and the handle's anchors sit at the normalised
/// value (both span the whole cross axis). The direction gives the axis and where the minimum
/// lies: LeftToRight (min at the left), RightToLeft, BottomToTop, TopToBottom.
///
/// Pointer: a left press on the handle grabs it where it was pressed; a press elsewhere on the
/// slider moves the handle there at once; dragging then moves the value with the pointer, in
/// the handle's parent rectangle (or the fill's parent when there is no handle). Drags start at
/// once, without the drag threshold.

#include "engine/core/event.hpp"
#include "engine/ui/widgets/selectable.hpp"
#include "engine/ui/widgets/slide_direction.hpp"

namespace eng {

class Camera;
class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    using Direction = SlideDirection;

    Slider() = default;
    Slider(const Slider&) = default;

    /// Raised with the new value when it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    /// The value.
    float Value() const;
    /// Sets the value (clamped and rounded as set) and raises `onValueChanged` when it changed.
    void SetValue(float v) { Set(v, true); }
    /// Sets the value without raising `onValueChanged`.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    /// Sets the value from a fraction of the range (notifies like SetValue).
    void SetNormalizedValue(float v);

    /// The minimum (default 0).
    float MinValue() const noexcept { return minValue_; }
    /// Sets the minimum; the value is clamped again.
    void SetMinValue(float v);
    /// The maximum (default 1).
    float MaxValue() const noexcept { return maxValue_; }
    /// Sets the maximum; the value is clamped again.
    void SetMaxValue(float v);
    /// Whether the value is kept to whole numbers (default false).
    bool WholeNumbers() const noexcept { return wholeNumbers_; }
    /// Sets whole-number rounding; the value is rounded again.
    void SetWholeNumbers(bool v);
    /// The direction (default LeftToRight).
    Direction GetDirection() const noexcept { return direction_; }
    /// Sets the direction and places the visuals again.
    void SetDirection(Direction d);

    /// The fill rectangle, or null.
    RectTransform* FillRect() const;
    /// Sets the fill rectangle and places it.
    void SetFillRect(RectTransform* rect);
    /// The handle rectangle, or null.
    RectTransform* HandleRect() const;
    /// Sets the handle rectangle and places it.
    void SetHandleRect(RectTransform* rect);

    /// A left press grabs the handle, or moves it to the press point.
    void OnPointerDown(PointerEventData& eventData) override;
    /// Moves the value with the pointer.
    void OnDrag(PointerEventData& eventData) override;
    /// Turns the drag threshold off for this press.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    int AxisIndex() const { return AxisOf(direction_); }
    bool Reversed() const { return IsReversed(direction_); }
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Camera* camera);

    Handle<RectTransform> fillRect_;
    Handle<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Vec2 grabOffset_{};  // where the handle was grabbed, from the value's point on the track
};

}  // namespace eng
