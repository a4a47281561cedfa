#pragma once
// PopupQuitLevel: the in-level settings' quit confirmation. It lists the losses of giving the
// level up and applies them on its quit button, then closes the settings popup and itself.

#include "engine/scene/object.hpp"
#include "play/popups/quit_level_group.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupQuitLevel : public GamePopupBase {
public:
    static eng::Handle<PopupQuitLevel> Instance;

    eng::Handle<QuitLevelGroup> quitLevelGroup;

    /// Opens the popup and fills its group unless one is open.
    static void Create();
    /// Fills the group again.
    void SetData();
    /// The quit button: the losses, then the settings popup and this one close.
    void OnQuit();

    /// Registers the template "UI/Popups/PopupQuitLevel".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }
};
