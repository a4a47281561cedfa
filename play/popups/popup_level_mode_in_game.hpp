#pragma once
// PopupLevelModeInGame: a badge that names the level's mode for a moment. Each call opens a new
// one; the marks of modes 1 and up show exactly for their own mode (mode 0's keeps its template
// state), and the badge closes itself after 2.4 s.

#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupLevelModeInGame : public GamePopupBase {
public:
    static constexpr float kShowSeconds = 2.4f;

    /// One mark per level mode.
    std::vector<eng::Handle<eng::Node>> modes;
    /// The badge opened last.
    static eng::Handle<PopupLevelModeInGame> Instance;

    /// Opens a new badge for `levelMode`; null when the popup could not be made.
    static PopupLevelModeInGame* Create(int levelMode);

    /// Registers the template "UI/Popups/PopupLevelModeInGame".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }
};
