/*
 * Tracks one ad wait popup through Instance: Create builds another only when IsOpen rejects the
 * current one, and Dismiss closes it and clears the handle.
 */
#include "ui_framework/popups/common/popup_ad_loading.hpp"

#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

eng::Handle<PopupAdLoading> PopupAdLoading::Instance;

void PopupAdLoading::Create() {
    if (!IsOpen(Instance)) Instance = GamePopupManager::Create<PopupAdLoading>("PopupAdLoading");
    if (PopupAdLoading* popup = Instance.Get()) popup->GetNode()->SetActive(true);
}

void PopupAdLoading::Dismiss() {
    if (PopupAdLoading* popup = Instance.Get()) popup->OnClose();
    Instance = nullptr;
}

}  // namespace Zembra::GUI
