/*
 * Switches an on/off state on left clicks, shows it by enabling a graphic, and keeps it consistent
 * with an optional group. Set consults the group before a change and tells it after switching on,
 * so that it can switch the others off. Membership follows the active state, while the chosen
 * group is remembered across disabling.
 */
#include "engine/ui/widgets/toggle.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets/toggle_group.hpp"

namespace eng {

ToggleGroup* Toggle::Group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) { JoinGroup(group, true); }

Graphic* Toggle::GetGraphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(group_.Get(), false);
    ShowGraphic();
}

void Toggle::OnDisable() {
    JoinGroup(nullptr, false);
    Selectable::OnDisable();
}

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = group_.Get();
    return g && g->IsActive() && IsActive() ? g : nullptr;
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = ActiveGroup();
    bool next = value;
    // The last toggle that is on in a group that must keep one on cannot be switched off.
    if (g && !next && !g->AllowSwitchOff() && !g->AnyOtherToggleOn(this)) next = true;
    if (next == isOn_) return;
    // Must precede NotifyToggleOn. When B replaces A, A asks whether another toggle is on, and a
    // group that must keep one on lets A go only because B already counts.
    isOn_ = next;
    Handle<Toggle> self(this);
    if (g && isOn_) g->NotifyToggleOn(*this, notify);  // the others' listeners may destroy this toggle
    if (!self) return;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

// Enabling and disabling pass remember as false, so group_ survives and the toggle can rejoin
// later. Registration comes before the notification because the group rejects toggles that aren't
// members.
void Toggle::JoinGroup(ToggleGroup* group, bool remember) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    if (remember) group_ = group;
    if (group && IsActive()) {
        group->RegisterToggle(this);
        if (isOn_ && group->IsActive()) group->NotifyToggleOn(*this);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

}  // namespace eng
