/*
 * Builds the testers' popup and turns its filled fields into changes of the player's record and
 * level loads. The button calls OnLoadLevel, which hands each field to a helper that parses it,
 * checks it and then acts or logs a warning, so a refused field does not stop the ones after it.
 * Record changes go through the shared GameClient and are announced with OnUpdateUserInfo. Both
 * ways of loading a level end in LoadByName.
 */
#include "play/devtools/popup_cheat.hpp"

#if ZG_DEVELOPER_TOOLS

#include <optional>

#include "engine/core/log.hpp"
#include "play/devtools/packaged_levels.hpp"
#include "play/flow/game_manager.hpp"
#include "play/play_widgets.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

// A field that is gone reads like one left blank, so its step is skipped.
std::string Text(const eng::Handle<eng::InputField>& field) {
    const eng::InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

// A client without a record counts as no client, so callers can use UInfo after a single null
// check.
GameClient* Client() {
    GameClient* client = GameClient::Instance.Get();
    return client && client->UInfo ? client : nullptr;
}

std::unique_ptr<eng::Node> BuildCheat() {
    namespace w = play::widgets;
    auto t = MakePopupTemplate<PopupCheat>("PopupCheat");
    eng::Node* box = w::Panel(t.root.get(), "bg", {0, 0}, {860, 1000})->GetNode();
    t.popup->inputField = w::Field(box, "inputField", {0, 380}, "level (L12, S...)");
    t.popup->hintNumField = w::Field(box, "hintNumField", {0, 260}, "hints");
    t.popup->eraserNumField = w::Field(box, "eraserNumField", {0, 140}, "erasers");
    t.popup->storyTicketNumField = w::Field(box, "storyTicketNumField", {0, 20}, "story tickets");
    t.popup->progressNumField = w::Field(box, "progressNumField", {0, -100}, "progress (level number)");
    w::Button(box, "loadBtn", {0, -300}, "OK", t.popup, &PopupCheat::OnLoadLevel);
    // A member of a local is not moved implicitly on return, so the unique_ptr needs the explicit
    // move.
    return std::move(t.root);
}

}  // namespace

void PopupCheat::RegisterTemplate() { RegisterPopupTemplate("PopupCheat", BuildCheat); }

PopupCheat* PopupCheat::Create() { return GamePopupManager::Create<PopupCheat>("PopupCheat"); }

void PopupCheat::OnLoadLevel() {
    // Without this, a second press during the closing would add the amounts again.
    if (IsClosing()) return;
    if (const std::string name = Text(inputField); !name.empty()) LoadByName(name);
    AddAmount(hintNumField, "Hint");
    AddAmount(eraserNumField, "Eraser");
    if (const std::string progress = Text(progressNumField); !progress.empty()) SetProgress(progress);
    AddAmount(storyTicketNumField, "StoryTicket");
    OnClose();
}

void PopupCheat::LoadByName(const std::string& levelName) {
    std::string path;
    if (levelName.starts_with("L"))
        path = "Level/" + levelName;
    else if (levelName.starts_with("S"))
        path = "Stories/" + levelName;
    // The first letter stays part of the file name, and its case counts: "l3" matches neither
    // branch, leaves the path empty and is refused here.
    if (path.empty() || !devtools::PackagedLevels::Contains(path)) {
        eng::Log::Warning("PopupCheat: \"" + levelName + "\" names no packaged level");
        return;
    }
    // The manager gets the bare name; the path served only for the lookup.
    GameManager::LoadLevelCheat(levelName);
}

void PopupCheat::AddAmount(const eng::Handle<eng::InputField>& field, const char* material) {
    const std::string text = Text(field);
    if (text.empty()) return;
    const std::optional<int> amount = devtools::ParseInt(text);
    GameClient* client = Client();
    if (!amount || !client) {
        eng::Log::Warning(std::string("PopupCheat: \"") + text + "\" is not an amount of " + material);
        return;
    }
    UserInfoUtils::AddMaterial(client->UInfo.get(), material, *amount);
    client->OnUpdateUserInfo(true);
}

void PopupCheat::SetProgress(const std::string& text) {
    const std::optional<int> n = devtools::ParseInt(text);
    GameClient* client = Client();
    // The order of the tests matters: `n` is read only once it is known to hold a value, and
    // Progress only once there is a client.
    if (!n || *n < 1 || *n > ConfigManager::OtherConfig.LevelMax || !client || !client->UInfo->Progress) {
        eng::Log::Warning("PopupCheat: refused the progress \"" + text + "\" (a level number from 1 to " +
                          std::to_string(ConfigManager::OtherConfig.LevelMax) + ")");
        return;
    }
    // CurLevel counts from zero: the typed level number 12 is stored as 11.
    client->UInfo->Progress->CurLevel = *n - 1;
    client->SaveUserInfo();
    client->OnUpdateUserInfo(true);
    // The progress is already saved by now, so it stays changed even when this level is not
    // packaged and the load is refused.
    LoadByName("L" + std::to_string(*n));
}

#endif
