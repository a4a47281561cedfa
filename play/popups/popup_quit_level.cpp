#include "play/popups/popup_quit_level.hpp"

#include "play/popups/play_popup_hooks.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

eng::Handle<PopupQuitLevel> PopupQuitLevel::Instance;

void PopupQuitLevel::Create() {
    if (IsOpen(Instance)) return;
    PopupQuitLevel* popup = GamePopupManager::Create<PopupQuitLevel>("PopupQuitLevel");
    if (!popup) return;
    Instance = popup;
    popup->SetData();
}

void PopupQuitLevel::SetData() {
    if (QuitLevelGroup* group = quitLevelGroup.Get()) group->SetData();
}

void PopupQuitLevel::OnQuit() {
    if (IsClosing()) return;
    if (QuitLevelGroup* group = quitLevelGroup.Get()) group->OnQuit();
    PlayPopupHooks::CloseSettingPopup();
    OnClose();
}
