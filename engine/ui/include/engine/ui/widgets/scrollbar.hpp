#pragma once
/// Scrollbar: a handle that slides along a track; its value (0..1) is where the handle sits
/// and its size (0..1) how much of the track the handle covers.
///
/// With `numberOfSteps` above 1 the value snaps to that many evenly spaced positions. The value
/// and the size are clamped to 0..1 (one that is not a number is ignored with a warning);
/// `SetValue` raises `onValueChanged` with the (stepped) value only when that changes. The
/// handle's anchors span from `value * (1 - size)` to that plus `size` along the axis (mirrored
/// for RightToLeft and TopToBottom) and the whole cross axis.
/// Dragging the handle with the primary pointer moves the value with it, in the handle's
/// parent rectangle.

#include "engine/core/event.hpp"
#include "engine/ui/widgets/selectable.hpp"
#include "engine/ui/widgets/slide_direction.hpp"

namespace eng {

class Camera;
class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    using Direction = SlideDirection;

    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    /// Raised with the new value when it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    /// The position of the handle, 0..1 (stepped when steps are set).
    float Value() const;
    /// Sets the position and raises `onValueChanged` when it changed.
    void SetValue(float v) { Set(v, true); }
    /// Sets the position without raising `onValueChanged`.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The handle's share of the track, 0..1 (default 0.2).
    float Size() const noexcept { return size_; }
    /// Sets the handle's share of the track (clamped to 0..1).
    void SetSize(float s);
    /// Number of positions the value snaps to; 0 or 1 for none (default 0).
    int NumberOfSteps() const noexcept { return numberOfSteps_; }
    /// Sets the number of steps (clamped to 0..11) and snaps the value again.
    void SetNumberOfSteps(int steps);
    /// The direction (default LeftToRight).
    Direction GetDirection() const noexcept { return direction_; }
    /// Sets the direction and places the handle again.
    void SetDirection(Direction d);
    /// The handle rectangle, or null.
    RectTransform* HandleRect() const;
    /// Sets the handle rectangle and places it.
    void SetHandleRect(RectTransform* rect);

    /// Notes where the handle was grabbed.
    void OnBeginDrag(PointerEventData& eventData) override;
    /// Moves the value with the pointer.
    void OnDrag(PointerEventData& eventData) override;
    /// Turns the drag threshold off for this press.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    int AxisIndex() const { return AxisOf(direction_); }
    bool Reversed() const { return IsReversed(direction_); }
    float Stepped(float raw) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    Handle<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Vec2 grabOffset_{};  // where the handle was grabbed, from its centre
};

}  // namespace eng
