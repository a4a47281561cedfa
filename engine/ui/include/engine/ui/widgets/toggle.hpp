#pragma once
/// Toggle: an on/off selectable; a click flips it, optionally inside a group that keeps one on.
///
/// `SetIsOn` raises `onValueChanged` with the new state when the state changes;
/// `SetIsOnWithoutNotify` changes it silently (the group is still told, so the other toggles
/// of the group turn off silently as well). In an active group that does not allow switching
/// off, the toggle that is on stays on: turning it off does nothing, and turning another on
/// turns it off. The `graphic` (the check mark) is enabled exactly while the toggle is on.

#include "engine/core/event.hpp"
#include "engine/ui/widgets/selectable.hpp"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    /// Raised with the new state when it changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    /// True while the toggle is on.
    bool IsOn() const noexcept { return isOn_; }
    /// Sets the state and raises `onValueChanged` when it changed.
    void SetIsOn(bool value) { Set(value, true); }
    /// Sets the state without raising `onValueChanged`.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    /// The group this toggle belongs to, or null.
    ToggleGroup* Group() const;
    /// Moves the toggle into `group` (null: none); a toggle that is on turns the others off.
    void SetGroup(ToggleGroup* group);

    /// The graphic shown while the toggle is on, or null.
    Graphic* GetGraphic() const;
    /// Sets the graphic shown while the toggle is on.
    void SetGraphic(Graphic* g);

    /// A left click flips the toggle when it is active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    /// Leaves the current group's list and joins `group`'s while active; `remember` stores it.
    void JoinGroup(ToggleGroup* group, bool remember);
    /// The group when it and this toggle are both active, else null.
    ToggleGroup* ActiveGroup() const;
    void ShowGraphic();

    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    bool isOn_ = false;
};

}  // namespace eng
