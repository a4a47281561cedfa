/*
 * Holds handles to its member toggles and keeps them exclusive: when one reports that it is on,
 * the others are switched off. The switching goes through each toggle's own setter, which calls
 * back into the group to ask whether it may go off. Listeners can run during these calls and
 * destroy toggles or the group, so loops that switch toggles walk copies of the handle list.
 */
#include "engine/ui/widgets/toggle_group.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/widgets/toggle.hpp"

namespace eng {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    const bool member = std::any_of(toggles_->begin(), toggles_->end(), [&](const Handle<Toggle>& h) { return h.Get() == &toggle; });
    if (!member) {
        Log::Error("Toggle " + toggle.GetNode()->Name() + " is not part of ToggleGroup " + GetNode()->Name());
        return;
    }
    const Handle<Toggle> turnedOn(&toggle);
    for (const Handle<Toggle>& h : std::vector<Handle<Toggle>>(toggles_)) {  // listeners may destroy any of them
        Toggle* t = h.Get();
        if (!t || h == turnedOn) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    // Handles of destroyed toggles are dropped here, so the list doesn't grow with dead entries; a
    // toggle already present is not added twice.
    std::erase_if(*toggles_, [](const Handle<Toggle>& h) { return !h; });
    for (auto& h : *toggles_)
        if (h.Get() == toggle) return;
    toggles_->emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(*toggles_, [toggle](const Handle<Toggle>& h) { return !h || h.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& h : *toggles_)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

bool ToggleGroup::AnyOtherToggleOn(const Toggle* except) const {
    for (Toggle* t : Toggles())
        if (t != except && t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

// Tests only whether a toggle is on, not whether its component is active; the order is that of
// registration.
Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff_;
    // Without this, a group that must keep one on would have its last toggle refuse to switch off.
    // The former setting returns at the end if the group still exists.
    allowSwitchOff_ = true;
    Handle<ToggleGroup> self(this);
    for (const Handle<Toggle>& h : std::vector<Handle<Toggle>>(toggles_)) {  // listeners may destroy anything
        Toggle* t = h.Get();
        if (!t) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    if (self) allowSwitchOff_ = allow;
}

// Switches the first toggle on when one is required and none is, then leaves only the first that
// is on: with A, B and C on, B and C go off.
void ToggleGroup::EnsureValidState() {
    Handle<ToggleGroup> self(this);
    std::vector<Toggle*> toggles = Toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
    if (!self) return;  // a listener destroyed the group
    // The loop below uses only this local list, so it stays valid even if a listener destroys the
    // group or a toggle midway.
    std::vector<Handle<Toggle>> on;
    for (Toggle* t : ActiveToggles()) on.emplace_back(t);
    for (size_t i = 1; i < on.size(); ++i)
        if (Toggle* t = on[i].Get()) t->SetIsOn(false);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace eng
