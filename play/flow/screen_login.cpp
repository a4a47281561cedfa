/*
 * Builds the developer login from one input field and one button, and turns the typed id into a
 * server login. The builder is registered as a template, a press of the button starts the login,
 * and the login's answer goes on to CompleteLogin, the completion shared with the loading screen.
 * Both callbacks hold the screen by handle and look it up when they run, so neither keeps it alive
 * or touches it once it is gone.
 */
#include "play/flow/screen_login.hpp"

#if ZG_DEVELOPER_TOOLS

#include "engine/core/utf8.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "play/flow/flow_widgets.hpp"
#include "play/flow/screen_loading.hpp"
#include "player/server/server_layer.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

namespace Zembra::GUI::Vexton {
namespace {

std::unique_ptr<eng::Node> BuildLogin() {
    auto root = flow_widgets::ScreenRoot("ScreenLogin");
    auto* screen = root->AddComponent<ScreenLogin>();
    eng::Image* fieldBg = flow_widgets::Art(root.get(), "deviceID", "UI/Common/Panel", {800, 120}, {0, 100});
    auto* field = fieldBg->GetNode()->AddComponent<eng::InputField>();
    field->SetTextComponent(flow_widgets::Label(fieldBg->GetNode(), "Text", "", 44, {760, 100}, {}, flow_widgets::kNavy));
    screen->deviceID = field;
    eng::Button* login = flow_widgets::Button(root.get(), "btnLogin", "UI/Common/Button", "Login", {320, 120}, {0, -100});
    // A press that arrives after the screen is gone finds no live screen and does nothing.
    login->onClick.Add([self = eng::Handle<ScreenLogin>(screen)] {
        if (ScreenLogin* s = self.GetLive()) s->OnBtnLoginClick();
    });
    return root;
}

}  // namespace

void ScreenLogin::RegisterTemplate() {
    eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenLogin), BuildLogin);
}

void ScreenLogin::OnActive() {
    if (ResourceBar* bar = ResourceBar::instance.GetLive()) bar->GetNode()->SetActive(false);
    const std::string saved = eng::Prefs::GetString("DeviceID");
    // With no saved id the field keeps the text it already has.
    if (eng::InputField* field = deviceID.Get(); field && !saved.empty()) field->SetText(saved);
    ScreenBase::OnActive();
}

void ScreenLogin::OnBtnLoginClick() {
    eng::InputField* field = deviceID.Get();
    if (!field) return;
    const std::string text(eng::Trim(field->GetText()));
    // Blanks alone trim to nothing and stop here, before deviceIDVal is overwritten.
    if (text.empty()) return;
    deviceIDVal = text;
    GameClient* session = GameClient::Instance.GetLive();
    ServerLayer* layer = session ? session->srvLayer.GetLive() : nullptr;
    // Without a live session or server layer the press ends here: deviceIDVal is set, but no login
    // starts.
    if (!layer) return;
    // `text` is captured by value because the answer can outlive the screen. The else branch then
    // completes the login with that copy, as deviceIDVal went with the screen.
    layer->LoginDevice(text, true, [self = eng::Handle<ScreenLogin>(this), text](bool re) {
        if (ScreenLogin* screen = self.GetLive()) screen->OnLoginSuccess(re);
        else CompleteLogin(re, text);
    });
}

void ScreenLogin::OnLoginSuccess(bool re) { CompleteLogin(re, deviceIDVal); }

}  // namespace Zembra::GUI::Vexton

#endif
