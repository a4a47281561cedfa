/*
 * Shows the loading screen, signs the device in and moves on to the home screen. OnActive starts a
 * routine that sets up the texts and the progress bar, waits, and then calls StartLogin. Success,
 * failure and a lack of server layer all end in CompleteLogin, so the player reaches home even
 * without a login.
 */
#include "play/flow/screen_loading.hpp"

#include <functional>

#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "play/flow/flow_widgets.hpp"
#include "player/localisation/localization.hpp"
#include "player/server/server_layer.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/helpers/zembra_game_version.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

namespace Zembra::GUI {
namespace {

std::unique_ptr<eng::Node> BuildLoading() {
    auto root = flow_widgets::ScreenRoot("ScreenLoading");
    auto* screen = root->AddComponent<ScreenLoading>();
    flow_widgets::Label(root.get(), "title", "Seating puzzle", 96, {1000, 140}, {0, 560});
    // The slider runs from 0 to 100, so the tweens below give their targets in percent.
    screen->loadingSlider = flow_widgets::Slider(root.get(), "loadingSlider", {800, 60}, {0, -560}, 0, 100);
    screen->lbLoading = flow_widgets::Label(root.get(), "lbLoading", "", 44, {800, 70}, {0, -650});
    screen->lbVersion = flow_widgets::Label(root.get(), "lbVersion", "", 32, {300, 50}, {360, -900},
                                            eng::Color{1, 1, 1, 0.6f});
    return root;
}

}  // namespace

// A free function, so a login can be finished after the loading screen has been destroyed.
void CompleteLogin(bool re, const std::string& deviceID) {
    // The id is kept only after a successful login; a failed one leaves the session and the stored
    // preference as they were.
    if (re) {
        if (GameClient* session = GameClient::Instance.GetLive()) session->DeviceID = deviceID;
        eng::Prefs::SetString("DeviceID", deviceID);
    }
    const ScreenType current = GameScreenManager::CurrentScreenType;
    // A reply may come late. Home is opened only from the loading or login screen, so a player who
    // is already elsewhere isn't pulled away.
    if (current == ScreenType::ScreenLoading || current == ScreenType::ScreenLogin)
        GameScreenManager::OpenScreen(ScreenType::ScreenHome);
}

void ScreenLoading::RegisterTemplate() {
    eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenLoading), BuildLoading);
}

void ScreenLoading::OnActive() {
    ScreenBase::OnActive();
    StartRoutine("CoLoading", CoLoading());
    UpdateVersion();
}

void ScreenLoading::UpdateVersion() {
    if (eng::Text* label = lbVersion.Get()) label->SetText(ZembraGameVersion::GetGameVersionString());
}

eng::Routine ScreenLoading::CoLoading() {
    if (eng::Text* label = lbLoading.Get()) label->SetText(Localization::Get("loading"));
    if (eng::Slider* slider = loadingSlider.Get()) slider->SetValue(0);
    co_await eng::NextFrame();
    // The handle is read again after the wait, because the slider may have gone in the meantime.
    if (eng::Slider* slider = loadingSlider.Get()) {
        eng::Tweens::SliderValue(slider, 20, 2);
        eng::Tweens::SliderValue(slider, 50, 5);
    }
    UpdateVersion();
    co_await eng::WaitForSeconds(kWaitBeforeLogin);
    StartLogin();
}

void ScreenLoading::StartLogin() {
    // The bar heads for 100 while the login is under way; it does not measure the login's
    // progress.
    if (eng::Slider* slider = loadingSlider.Get()) eng::Tweens::SliderValue(slider, 100, 11);
    deviceIDVal = eng::Device::UniqueIdentifier();
    GameClient* session = GameClient::Instance.GetLive();
    ServerLayer* layer = session ? session->srvLayer.GetLive() : nullptr;
    if (!layer) {
        eng::Log::Error("ScreenLoading: no game-server layer; starting without a login");
        // Counts as a failed login: no id is stored, but home still opens.
        OnLoginSuccess(false);
        return;
    }
    // The callback holds a handle to the screen and its own copy of the id, so it needs nothing
    // from a screen that may be gone when the reply comes.
    layer->LoginDevice(deviceIDVal, true, [self = eng::Handle<ScreenLoading>(this), id = deviceIDVal](bool re) {
        if (ScreenLoading* screen = self.GetLive()) screen->OnLoginSuccess(re);
        else CompleteLogin(re, id);
    });
}

void ScreenLoading::OnLoginSuccess(bool re) { CompleteLogin(re, deviceIDVal); }

}  // namespace Zembra::GUI
