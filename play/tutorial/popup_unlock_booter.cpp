/*
 * Builds the gift popup, fills it for one power-up and pays the gift out on the claim. Create
 * makes the popup from the registered template and runs SetData, which sets the codeName and rw
 * that OnClaim later relies on. The tutorial is recorded in the claim, not on opening, so a gift
 * left unclaimed stays due.
 */
#include "play/tutorial/popup_unlock_booter.hpp"

#include "engine/core/call_logged.hpp"
#include "play/play_widgets.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/model/general_reward.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/popups/popup_template.hpp"


namespace {

constexpr float kHideDelay = 0.3f;

std::unique_ptr<eng::Node> BuildUnlockBooter() {
    namespace w = play::widgets;
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    // The fields set below connect the popup component to its widgets; SetData writes to them
    // later through these handles.
    auto t = MakePopupTemplate<PopupUnlockBooter>("PopupUnlockBooter", settings);
    eng::Node* box = w::Panel(t.root.get(), "bg", {0, 0}, {860, 900})->GetNode();
    t.popup->nameLb = w::Label(box, "nameLb", {0, 360}, {800, 90}, 48);
    t.popup->phanThuong = w::Widget(box, "phanThuong", {0, 100}, {260, 260});
    t.popup->desLb = w::Label(box, "desLb", {0, -140}, {780, 180});
    w::Button(box, "claimBtn", {0, -340}, "OK", t.popup, &PopupUnlockBooter::OnClaim);
    // The root is a member of `t`, so it must be moved explicitly to hand over its ownership.
    return std::move(t.root);
}

}  // namespace

std::string PopupUnlockBooter::CodeName(PowerUp kind) { return kind == PowerUp::Eraser ? "Eraser" : "Hint"; }

void PopupUnlockBooter::RegisterTemplate() { RegisterPopupTemplate("PopupUnlockBooter", BuildUnlockBooter); }

PopupUnlockBooter* PopupUnlockBooter::Create(PowerUp kind) {
    PopupUnlockBooter* popup = GamePopupManager::Create<PopupUnlockBooter>("PopupUnlockBooter");
    if (popup) popup->SetData(kind);
    return popup;
}

// codeName comes first, as the text keys and the reward are built from it: Hint reads
// "Hint_UnlockDes" and "Hint" and gives a reward of 2 "Hint".
void PopupUnlockBooter::SetData(PowerUp kind) {
    codeName = CodeName(kind);
    if (eng::Text* label = desLb.Get()) label->SetText(Localization::Get(codeName + "_UnlockDes"));
    if (eng::Text* label = nameLb.Get()) label->SetText(Localization::Get(codeName));
    rw = CardReward{{codeName, kGiftAmount}};
    Zembra::GUI::PopupNhanThuongChung::ShowRewardItem(phanThuong.Get(), codeName, kGiftAmount);
}

void PopupUnlockBooter::OnClaim() {
    // Closing takes time, so a second tap could still arrive; without this check it would grant
    // the gift again.
    if (IsClosing()) return;
    GameClient* client = GameClient::Instance.Get();
    UserInfoUtils::TraThuong(client ? client->UInfo.get() : nullptr, &rw, codeName + "_unlock");
    Zembra::GUI::PopupNhanThuongChung::Create(GeneralReward(rw));
    // The reward is granted above even when no manager is live; only the tutorial record is then
    // skipped.
    if (TutorialManager* tutorials = TutorialManager::Instance.GetLive()) {
        if (codeName == "Eraser")
            tutorials->Complete_Eraser();
        else
            tutorials->Complete_Hint();
    }
    OnClose();
}
