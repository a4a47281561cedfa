/*
 * Sells energy in two ways that meet in the same steps: change the player record, broadcast, save,
 * log, close. The gold path finishes within the button press, while the ad path splits in two,
 * with OnGetOne asking for the ad and OnAdWatched granting once it was watched. Both read the
 * record and the configuration at the moment of use, so a price or energy value that changed while
 * the popup was open is respected.
 */
#include "play/popups/popup_more_energy.hpp"

#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_parts.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/user_info_utils.hpp"

eng::Handle<PopupMoreEnergy> PopupMoreEnergy::isntance;

namespace {
constexpr const char* kItemGold = "MuaTheLucGold";
constexpr const char* kItemAd = "AdMuaTheLuc";
constexpr const char* kPlacement = "ExtraTheLuc";
}  // namespace

// OpenOnce yields null while a popup is open, so an open one is not filled again from here.
void PopupMoreEnergy::Create() {
    if (PopupMoreEnergy* popup = popup_parts::OpenOnce(isntance, "PopupMoreEnergy")) popup->SyncNetworkData();
}

void PopupMoreEnergy::SyncNetworkData() {
    popup_parts::SetPrice(refillGoldPrice.Get(), ConfigManager::OtherConfig.GoldPriceRefillTheLuc);
    ShowBundle();
}

void PopupMoreEnergy::OnRefill() {
    if (IsClosing()) return;
    UserInfo* record = popup_parts::Record();
    const GTTG* energy = popup_parts::Energy(record);
    const int64_t price = ConfigManager::OtherConfig.GoldPriceRefillTheLuc;
    // The gold check comes last on purpose: it runs just when there is a price and room for
    // energy, so a player with full energy is not told about missing gold. A missing energy value
    // counts as room.
    if (price > 0 && (!energy || energy->Val < energy->MaxVal) && UserInfoUtils::VerifyEnoughGold(record, price)) {
        // Worked out before the grant changes the value: 3 of 5 gives 2. Without an energy value
        // it is 0, and the grant itself then creates a full one.
        const int32_t added = energy ? energy->MaxVal - energy->Val : 0;
        UserInfoUtils::AddGold(record, -price);
        UserInfoUtils::AddGTTG(record, popup_parts::kEnergy, added);
        // Comes after both the gold and the energy changed, so listeners and the saved record see
        // the finished trade.
        popup_parts::Broadcast();
        popup_parts::Save();
        PlayAnalytics::SpendVirtualCurrency(kItemGold, "Gold", price);
        PlayAnalytics::EarnVirtualCurrency(popup_parts::kEnergy, added);
        const int level = popup_parts::PassedLevel();
        PlayAnalytics::ResourceLog(level, PlayAnalytics::Flow::Sink, kItemGold, popup_parts::kEnergy, "Gold", price);
        PlayAnalytics::ResourceLog(level, PlayAnalytics::Flow::Source, kItemGold, popup_parts::kEnergy,
                                   popup_parts::kEnergy, added);
    }
    OnClose();
}

void PopupMoreEnergy::OnGetOne() {
    if (IsClosing()) return;
    // The ad can end long after the press, so the callback keeps a handle and checks that the
    // popup is still open before it touches it.
    popup_parts::ShowRewardedAd(kPlacement, [self = eng::Handle<PopupMoreEnergy>(this)] {
        if (IsOpen(self)) self->OnAdWatched();
    });
}

void PopupMoreEnergy::OnAdWatched() {
    UserInfo* record = popup_parts::Record();
    const GTTG* energy = popup_parts::Energy(record);
    int32_t amount = ConfigManager::AdsTheLucPerWatch();
    // Energy is read again after the ad, since it may have filled up meanwhile. At 5 of 5 the
    // popup closes with no grant and no log.
    if (energy && energy->Val >= energy->MaxVal) {
        OnClose();
        return;
    }
    // Without an energy value the grant makes one, full.
    if (!energy) amount = 0;
    // A grant that reports failure skips the broadcast, the save and the logs; the popup closes
    // all the same.
    if (UserInfoUtils::AddGTTG(record, popup_parts::kEnergy, amount)) {
        popup_parts::Broadcast();
        popup_parts::Save();
        // An amount of 0 marks the newly made energy value, for which there is no added figure to
        // log.
        if (amount > 0) {
            PlayAnalytics::EarnVirtualCurrency(popup_parts::kEnergy, amount);
            PlayAnalytics::ResourceLog(popup_parts::PassedLevel(), PlayAnalytics::Flow::Source, kItemAd,
                                       popup_parts::kEnergy, popup_parts::kEnergy, amount);
        }
    }
    OnClose();
}
