#pragma once
// PopupCheat: the testers' cheat panel (developer builds only). Its one button runs, in this
// order and each only when its field is filled: load a packaged level by name ("L3" is
// "Level/L3", "SGarden" is "Stories/SGarden"); add hints; add erasers; jump the campaign
// progress to a level number (1 to LevelMax) and load that level; add story tickets. Then it
// closes. Amounts are whole numbers and may be negative; a field that is not one, a level that
// is not packaged, or a level number out of range skips its step with a warning.

#if ZG_DEVELOPER_TOOLS

#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupCheat : public GamePopupBase {
public:
    eng::Handle<eng::InputField> inputField;
    eng::Handle<eng::InputField> hintNumField;
    eng::Handle<eng::InputField> eraserNumField;
    eng::Handle<eng::InputField> storyTicketNumField;
    eng::Handle<eng::InputField> progressNumField;

    /// Opens a new cheat panel; null when it cannot be made.
    static PopupCheat* Create();
    /// The button: runs the filled steps and closes. Ignored once the panel is closing.
    void OnLoadLevel();

    /// Registers the template "UI/Popups/PopupCheat".
    static void RegisterTemplate();

private:
    void LoadByName(const std::string& levelName);
    void AddAmount(const eng::Handle<eng::InputField>& field, const char* material);
    void SetProgress(const std::string& text);
};

#endif
