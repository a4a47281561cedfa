#pragma once
/// Toggle group: keeps at most one of its toggles on, and exactly one unless switching off is
/// allowed.
///
/// Toggles join the group's list while they are active and enabled (see Toggle::SetGroup).
/// When the group starts or is enabled it puts its toggles in a valid state: without
/// `allowSwitchOff` and with none on, the first toggle turns on; with several on, all but the
/// first turn off.

#include <vector>

#include "engine/core/transient.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class Toggle;

class ToggleGroup : public UIBehaviour {
public:
    ToggleGroup() = default;
    /// A copy starts with an empty list; its toggles join when they are enabled.
    ToggleGroup(const ToggleGroup& other) = default;

    /// Whether every toggle may be off at once (default false).
    bool AllowSwitchOff() const noexcept { return allowSwitchOff_; }
    /// Sets whether every toggle may be off at once.
    void SetAllowSwitchOff(bool v) noexcept { allowSwitchOff_ = v; }

    /// `toggle` turned on: turns every other toggle of the group off (raising their events
    /// when `sendCallback`). Logs an error for a toggle that is not in the group.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    /// Adds a toggle to the list (once).
    void RegisterToggle(Toggle* toggle);
    /// Removes a toggle from the list.
    void UnregisterToggle(Toggle* toggle);
    /// True when some toggle of the group is on.
    bool AnyTogglesOn() const;
    /// The toggles that are on, in list order.
    std::vector<Toggle*> ActiveToggles() const;
    /// The first toggle that is on, or null.
    Toggle* GetFirstActiveToggle() const;
    /// Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns the first toggle on when none is and switching off is not allowed; leaves one on at most.
    void EnsureValidState();
    /// The toggles in the list, in the order they joined.
    std::vector<Toggle*> Toggles() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    friend class Toggle;
    /// True when a toggle other than `except` is on.
    bool AnyOtherToggleOn(const Toggle* except) const;

    Transient<std::vector<Handle<Toggle>>> toggles_;  // registered by the toggles; none in a copy
    bool allowSwitchOff_ = false;
};

}  // namespace eng
