#pragma once
// ScreenLoading: the first screen of every run and of every restart. Each time it becomes active
// it runs its routine: the loading label and the slider at 0, one frame, two slider tweens (to
// 20 over 2 s and to 50 over 5 s), 1.8 s of game time, then a tween to 100 over 11 s and the
// login with the device's unique id, errors ignored. The login reports twice (its answer or
// failure, and its 10 s real-time watchdog, in either order); whichever report comes first
// opens the home screen, the second finds the home screen current and changes nothing.

#include <string>

#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "ui_framework/screens/screen_base.hpp"

namespace eng {
class Text;
class Slider;
}  // namespace eng

namespace Zembra::GUI {

class ScreenLoading : public ScreenBase {
public:
    eng::Handle<eng::Text> lbLoading;
    eng::Handle<eng::Text> lbVersion;
    /// 0..100.
    eng::Handle<eng::Slider> loadingSlider;
    /// The id the login uses.
    std::string deviceIDVal;

    /// Seconds of game time between the first tweens and the login.
    static constexpr float kWaitBeforeLogin = 1.8f;

    /// Shows the screen, starts the loading routine and sets the version label.
    void OnActive() override;
    /// The version label shows the game's version.
    void UpdateVersion();
    /// The last tween and the login with the device's unique id.
    void StartLogin();
    /// The same as StartLogin, for binding to a control.
    void LoginToServer() { StartLogin(); }
    /// The login's completion: stores the device id when `re`, then opens the home screen while
    /// the loading or login screen is current.
    void OnLoginSuccess(bool re);

    /// Registers "UI/Screens/ScreenLoading".
    static void RegisterTemplate();

private:
    eng::Routine CoLoading();
};

/// The completion both login screens share: stores `deviceID` when `re`, then opens the home
/// screen while the loading or login screen is current.
void CompleteLogin(bool re, const std::string& deviceID);

}  // namespace Zembra::GUI
