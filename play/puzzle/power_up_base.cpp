/*
 * Runs the life of a power-up button: a tap toggles it, starting or ending it notifies the
 * listeners of its kind, and using it takes one unit from the player's record. The listener lists
 * and the pointer to the last started button are static, so all buttons share them, and starting
 * one kind ends an active one of the other kind. EndAction does not clear Active; its callers here
 * do that first. SetNum derives what the button shows from the held amount and the player's level.
 */
#include "play/puzzle/power_up_base.hpp"

#include <algorithm>

#include "engine/core/call_logged.hpp"
#include "engine/core/format.hpp"
#include "engine/tween/node_tweens.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/screen_play.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"

PowerUpBase::ActionMap PowerUpBase::_startAction;
PowerUpBase::ActionMap PowerUpBase::_endAction;
int PowerUpBase::nextToken_ = 0;
eng::Handle<PowerUpBase> PowerUpBase::current;

namespace {

constexpr float kIconBackSeconds = 0.3f;

UserInfo* Record() {
    GameClient* client = GameClient::Instance.Get();
    return client ? client->UInfo.get() : nullptr;
}

void SetActive(const eng::Handle<eng::Node>& node, bool f) {
    if (eng::Node* n = node.Get()) n->SetActive(f);
}

ScreenPlay* Screen() { return ScreenPlay::ScreenPlayInstance.GetLive(); }

}  // namespace

// Counting starts at 1, which leaves 0 free to mean "not registered", as Seat uses it. Both lists
// store the same token, so a single UnRegister call clears the pair.
int PowerUpBase::Register(PowerUp codeName, Action startAction, Action endAction) {
    const int token = ++nextToken_;
    if (startAction) _startAction[codeName].push_back({token, std::move(startAction)});
    if (endAction) _endAction[codeName].push_back({token, std::move(endAction)});
    return token;
}

void PowerUpBase::UnRegister(PowerUp codeName, int token) {
    for (ActionMap* map : {&_startAction, &_endAction}) {
        auto it = map->find(codeName);
        if (it == map->end()) continue;
        std::erase_if(it->second, [token](const Listener& l) { return l.token == token; });
    }
}

void PowerUpBase::Run(const ActionMap& map, PowerUp codeName) {
    auto it = map.find(codeName);
    if (it == map.end()) return;
    // A listener may register or unregister while it runs, which would invalidate iteration over
    // the live vector. The price is that a listener removed during the pass is still called in it.
    const std::vector<Listener> copy = it->second;
    for (const Listener& l : copy) eng::CallLogged("PowerUpBase listener", l.action);
}

void PowerUpBase::RunStartListeners(PowerUp codeName) { Run(_startAction, codeName); }
void PowerUpBase::RunEndListeners(PowerUp codeName) { Run(_endAction, codeName); }

int PowerUpBase::ListenerCount(PowerUp codeName) {
    auto it = _startAction.find(codeName);
    return it == _startAction.end() ? 0 : static_cast<int>(it->second.size());
}

// The token counter keeps running, so a token from before the reset cannot match a later
// registration.
void PowerUpBase::ResetForTests() {
    _startAction.clear();
    _endAction.clear();
    current = nullptr;
}

void PowerUpBase::OnEnable() {
    NetworkDataSync::OnEnable();
    // The name has to be filled before SetNum, which uses it to look up both the material and the
    // unlock level.
    if (codeNameStr.empty()) codeNameStr = codeName == PowerUp::Hint ? "Hint" : "Eraser";
    SetNum();
}

void PowerUpBase::OnThisClick() {
    const eng::Node* add = addBtn.Get();
    if (add && add->ActiveSelf()) {
        if (codeName == PowerUp::Hint)
            PopupMoreHint::Create();
        else
            PopupMoreEraser::Create();
        return;
    }
    // Active is switched before the virtual call, so listeners already see the new state when they
    // run.
    const bool was = Active;
    Active = !was;
    if (was)
        EndAction();
    else
        StartAction();
}

void PowerUpBase::StartAction() {
    // This has to come before current is reassigned, because EndActionCurrent works on current.
    // Tapping the eraser during a hint thus runs the hint's end listeners first, then makes the
    // eraser current. A button of the same kind is not ended here.
    if (PowerUpBase* other = current.GetLive(); other && other != this && other->codeName != codeName && other->Active)
        EndActionCurrent();
    current = this;
    Active = true;
    RunStartListeners(codeName);
    if (eng::LegacyAnimation* clips = anim.Get()) clips->Play();
    if (ScreenPlay* screen = Screen()) screen->ShowUIUsePowerup(codeName);
    SetActive(closeBtn, true);
}

void PowerUpBase::EndAction() {
    RunEndListeners(codeName);
    if (eng::LegacyAnimation* clips = anim.Get()) clips->Stop();
    if (eng::Node* i = icon.Get()) eng::Tweens::LocalMove(i, eng::Vec3{0, 0, 0}, kIconBackSeconds);
    if (ScreenPlay* screen = Screen()) screen->HideUIUsePowerup();
    SetActive(closeBtn, false);
}

// The call is virtual, so an eraser also lifts its dimming and drag block. current is left set,
// which lets ConsumeMaterial still find the button after it has ended.
void PowerUpBase::EndActionCurrent() {
    PowerUpBase* p = current.GetLive();
    if (!p) return;
    p->Active = false;
    p->EndAction();
    if (ScreenPlay* screen = Screen()) screen->HideUIUsePowerup();
}

// Nothing is charged or counted when no power-up was ever started or there is no user record.
void PowerUpBase::ConsumeMaterial() {
    const PowerUpBase* p = current.Get();
    UserInfo* record = Record();
    if (!p || !record) return;
    UserInfoUtils::AddMaterial(record, p->codeNameStr, -1);
    if (GameClient* client = GameClient::Instance.Get()) client->OnUpdateUserInfo(true);
    GameManager::UsePowerUp();
}

void PowerUpBase::SetNum() {
    UserInfo* record = Record();
    const MaterialData* m = record ? UserInfoUtils::GetCurrentMaterial(record, codeNameStr) : nullptr;
    const int64_t n = m ? m->Num : 0;
    const auto& levelRequires = ConfigManager::OtherConfig.FeatureLevelRequires;
    auto it = levelRequires.find(codeNameStr);
    // Progress is zero-based and the table is compared with the one-based level: CurLevel 4 is
    // level 5, which meets a requirement of 5.
    const int level = record && record->Progress ? record->Progress->CurLevel + 1 : 1;
    // A kind missing from the table stays locked: it never reads as unlocked from level 0.
    const bool unlocked = it != levelRequires.end() && level >= it->second;
    // Count and add button exclude each other: an unlocked kind shows the count above zero and the
    // add button otherwise, and a locked kind shows neither.
    if (eng::Text* label = numLb.Get()) {
        label->SetText(eng::Format("{0}", n));
        label->GetNode()->SetActive(n > 0 && unlocked);
    }
    SetActive(addBtn, n <= 0 && unlocked);
}

void EraserPowerUp::StartAction() {
    PowerUpBase::StartAction();
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->ShowBlackPanel(true);
    UICharacterDragger::BlockInteractive = true;
    if (ScreenPlay* screen = Screen()) screen->ScrollClueViewToHead();
}

// Mirrors StartAction: the dimming and the static drag block have to be released however the
// eraser ends, or characters would stay undraggable.
void EraserPowerUp::EndAction() {
    PowerUpBase::EndAction();
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->ShowBlackPanel(false);
    UICharacterDragger::BlockInteractive = false;
}
