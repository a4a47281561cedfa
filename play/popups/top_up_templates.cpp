// The templates of the top-up popups: energy, hints and erasers.

#include "engine/ui/image.hpp"
#include "play/play_widgets.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

using play::widgets::Label;
using play::widgets::Panel;

constexpr float kHideDelay = 0.3f;
/// The icon of the energy the resource bar shows too.
constexpr const char* kEnergyIcon = "UI/Icons/TheLuc";

// Shared by both builders below, so the energy, hint and eraser popups get the same destroy delay.
PopupTemplateSettings Settings() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    return settings;
}

/// The welcome and master bundle buttons under `box`, wired into `popup`.
template <class T>
void AddBundles(eng::Node* box, T* popup, float y) {
    // Both buttons sit on the same spot, {0, y}, because ShowBundle leaves just one of them
    // visible. The popup keeps their nodes so that it can switch them.
    popup->welcomeBundle =
        play::widgets::Button(box, "welcomeBundle", {0, y}, "", popup, &PopupBundleBase::OnWelcomeBundle)->GetNode();
    popup->masterBundle =
        play::widgets::Button(box, "masterBundle", {0, y}, "", popup, &PopupBundleBase::OnMasterBundle)->GetNode();
    // Until ShowBundle has run, the template would otherwise show the two buttons on top of each
    // other.
    popup->masterBundle->SetActive(false);
}

// Builds the tree under the root and stores in the popup component the nodes its code needs later.
// A field left unset here stays an empty handle in the popup.
std::unique_ptr<eng::Node> BuildMoreEnergy() {
    auto t = MakePopupTemplate<PopupMoreEnergy>("PopupMoreEnergy", Settings());
    eng::Node* box = Panel(t.root.get(), "bg", {0, 0}, {860, 900})->GetNode();
    play::widgets::Icon(box, "theLucIcon", {0, 260}, {160, 160}, kEnergyIcon);
    eng::Button* gold = play::widgets::Button(box, "btnRefill", {-180, 0}, "", t.popup, &PopupMoreEnergy::OnRefill);
    // A child of the gold button, so the price moves and hides with it. It sits 30 units off the
    // button's centre.
    t.popup->refillGoldPrice = Label(gold->GetNode(), "refillGoldPrice", {30, 0}, {200, 80});
    play::widgets::Button(box, "btnGetOne", {180, 0}, "", t.popup, &PopupMoreEnergy::OnGetOne);
    // The box is 860 by 900, so its half sizes are 430 and 450, and {360, 380} puts the button's
    // centre 70 units in from two edges.
    play::widgets::Button(box, "btnClose", {360, 380}, "", t.popup, &GamePopupBase::OnClose);
    AddBundles(box, t.popup, -300);
    // The root is a member of t and not a local variable of its own, so it is not moved implicitly
    // and needs std::move.
    return std::move(t.root);
}

// One layout serves the hint and the eraser popup. T has to offer the handlers of both
// PopupMorePowerUp and PopupBundleBase, since the buttons are bound to those base methods.
template <class T>
std::unique_ptr<eng::Node> BuildMorePowerUp(const std::string& name) {
    auto t = MakePopupTemplate<T>(name, Settings());
    eng::Node* box = Panel(t.root.get(), "bg", {0, 0}, {860, 1000})->GetNode();
    t.popup->phanThuong1 = play::widgets::RewardCell(box, "phanThuong1", {-180, 200});
    t.popup->phanThuong2 = play::widgets::RewardCell(box, "phanThuong2", {180, 200});
    eng::Button* gold = play::widgets::Button(box, "btnBuy", {-180, -20}, "", t.popup, &PopupMorePowerUp::OnBuy);
    t.popup->priceLb = Label(gold->GetNode(), "priceLb", {30, 0}, {200, 80});
    play::widgets::Button(box, "btnRefill", {180, -20}, "", t.popup, &PopupMorePowerUp::OnRefill);
    // This box is 1000 high, so 430 keeps the same 70 units from the edge as in the energy popup.
    play::widgets::Button(box, "btnClose", {360, 430}, "", t.popup, &GamePopupBase::OnClose);
    AddBundles(box, t.popup, -340);
    return std::move(t.root);
}

}  // namespace

void PopupMoreEnergy::RegisterTemplate() { RegisterPopupTemplate("PopupMoreEnergy", BuildMoreEnergy); }

void PopupMoreHint::RegisterTemplate() {
    // The builder takes a name, while the registration takes a function without arguments, so a
    // lambda supplies it. Keep the two names equal.
    RegisterPopupTemplate("PopupMoreHint", [] { return BuildMorePowerUp<PopupMoreHint>("PopupMoreHint"); });
}

void PopupMoreEraser::RegisterTemplate() {
    RegisterPopupTemplate("PopupMoreEraser", [] { return BuildMorePowerUp<PopupMoreEraser>("PopupMoreEraser"); });
}
