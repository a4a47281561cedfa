/*
 * Passes both filling and quitting on to the popup's QuitLevelGroup, which works out and applies
 * the losses, and adds the closing of the settings popup and of itself.
 */
#include "play/popups/popup_quit_level.hpp"

#include "play/popups/play_popup_hooks.hpp"
#include "play/popups/popup_parts.hpp"

eng::Handle<PopupQuitLevel> PopupQuitLevel::Instance;

void PopupQuitLevel::Create() {
    if (PopupQuitLevel* popup = popup_parts::OpenOnce(Instance, "PopupQuitLevel")) popup->SetData();
}

void PopupQuitLevel::SetData() {
    if (QuitLevelGroup* group = quitLevelGroup.Get()) group->SetData();
}

void PopupQuitLevel::OnQuit() {
    // A second press during the closing must not run the quit again.
    if (IsClosing()) return;
    if (QuitLevelGroup* group = quitLevelGroup.Get()) group->OnQuit();
    PlayPopupHooks::CloseSettingPopup();
    OnClose();
}
