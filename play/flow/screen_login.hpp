#pragma once
// ScreenLogin: the developer login, which logs in as any typed device id. It exists only in
// builds with the developer tools (ZG_DEVELOPER_TOOLS); no flow of the game opens it.

#if ZG_DEVELOPER_TOOLS

#include <string>

#include "engine/scene/object.hpp"
#include "ui_framework/screens/screen_base.hpp"

namespace eng {
class InputField;
}

namespace Zembra::GUI::Vexton {

class ScreenLogin : public Zembra::GUI::ScreenBase {
public:
    eng::Handle<eng::InputField> deviceID;
    std::string deviceIDVal;

    /// Hides the resource bar, prefills the field from the preference "DeviceID", shows the screen.
    void OnActive() override;
    /// Logs in with the field's trimmed text; an empty or blank field does nothing.
    void OnBtnLoginClick();
    /// The login's completion, as on the loading screen.
    void OnLoginSuccess(bool re);

    /// Registers "UI/Screens/ScreenLogin".
    static void RegisterTemplate();
};

}  // namespace Zembra::GUI::Vexton

#endif
