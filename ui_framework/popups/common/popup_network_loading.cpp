/*
 * Drives a single reusable wait spinner: Create finds or builds the popup and relabels it, Update
 * turns its image, and Dismiss closes it and drops the shared handle.
 */
#include "ui_framework/popups/common/popup_network_loading.hpp"

#include "engine/scene/time.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

eng::Handle<PopupNetworkLoading> PopupNetworkLoading::Instance;

void PopupNetworkLoading::Create(const std::string& str, float time) {
    if (!IsOpen(Instance)) Instance = GamePopupManager::Create<PopupNetworkLoading>("PopupNetworkLoading");
    PopupNetworkLoading* popup = Instance.Get();
    if (!popup) return;
    if (popup->lbLoading) popup->lbLoading->SetText(str);
    popup->TimeSinceRequest = time;
    popup->GetNode()->SetActive(true);
}

void PopupNetworkLoading::Dismiss() {
    if (PopupNetworkLoading* popup = Instance.Get()) popup->OnClose();
    Instance = nullptr;
}

void PopupNetworkLoading::Update() {
    if (!spLoading) return;
    // Unscaled time keeps the spinner turning at time scale 0; a frame of 0.5 seconds turns it 54
    // degrees.
    spLoading->GetNode()->Rotate(eng::Vec3{0, 0, -1} * (kDegreesPerSecond * eng::Time::UnscaledDeltaTimeF()));
}

}  // namespace Zembra::GUI
