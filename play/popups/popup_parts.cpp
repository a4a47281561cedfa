/*
 * Gives the level popups one way to reach the player's record, plus the display steps they share.
 * The record is looked up through the session client at the time of a call and is not stored here,
 * so without a client the reads fall back to null or zero and Save and Broadcast do nothing.
 * PopupBundleBase reads the same record to choose which of its two bundle buttons is visible.
 */
#include "play/popups/popup_parts.hpp"

#include "play/popups/play_popup_hooks.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

namespace popup_parts {

UserInfo* Record() {
    GameClient* client = GameClient::Instance.Get();
    return client ? client->UInfo.get() : nullptr;
}

int PassedLevel() { return UserInfoUtils::GetCurrentPassedLevel(Record()); }

void Broadcast() {
    if (GameClient* client = GameClient::Instance.Get()) client->OnUpdateUserInfo(true);
}

void Save() {
    if (GameClient* client = GameClient::Instance.Get()) client->SaveUserInfo();
}

// The result points into the record's own list, so don't hold it across a change to that list. If
// the name occurs twice, the first entry wins.
GTTG* Energy(UserInfo* record) {
    if (!record || !record->ListGTTGs) return nullptr;
    for (GTTG& value : *record->ListGTTGs)
        if (value.Name == kEnergy) return &value;
    return nullptr;
}

int64_t MaterialCount(UserInfo* record, const std::string& name) {
    const MaterialData* material = UserInfoUtils::GetCurrentMaterial(record, name);
    return material ? material->Num : 0;
}

void SetPrice(eng::Text* label, int64_t price) {
    if (!label) return;
    label->SetText(std::to_string(price));
    // Judged once, at this call, so the colour goes stale when the gold changes until SetPrice
    // runs again. An exact match counts as payable: with 100 gold, a price of 100 is white and 101
    // is red.
    const bool canPay = UserInfoUtils::GetCurrentGold(Record()) >= price;
    label->SetColor(canPay ? eng::Color::White() : eng::Color(1, 0, 0));
}

void SetActive(eng::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void ShowRewardedAd(const std::string& placement, std::function<void()> onWatched) {
    // On this path onWatched is dropped, so a caller must not rely on it being run.
    if (!GameAds::IsCanShowVideo(placement)) {
        Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::TEXT, Localization::Get("AdNotReady"));
        return;
    }
    GameAds::ShowVideoAds(std::move(onWatched), {}, {}, placement);
}

}  // namespace popup_parts

// The first offer with the welcome pack's name decides. No record, no offer list, no such entry or
// a BuyCount of 0 all count as not bought and leave the welcome button showing.
void PopupBundleBase::ShowBundle() {
    bool taken = false;
    if (const UserInfo* record = popup_parts::Record(); record && record->ListOffers)
        for (const auto& offer : *record->ListOffers)
            if (offer.PackageName == popup_parts::kWelcomePack) {
                taken = offer.BuyCount > 0;
                break;
            }
    popup_parts::SetActive(masterBundle.Get(), taken);
    popup_parts::SetActive(welcomeBundle.Get(), !taken);
}

void PopupBundleBase::OnWelcomeBundle() {
    if (!IsClosing()) PlayPopupHooks::ShowOffer(popup_parts::kWelcomePack);
}

void PopupBundleBase::OnMasterBundle() {
    if (!IsClosing()) PlayPopupHooks::ShowOffer(popup_parts::kMasterPack);
}
