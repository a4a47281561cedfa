/*
 * Runs the hint and the eraser popup through one shared base, with a PowerUpSale table as the sole
 * difference in their sales. The table holds member pointers into the configuration, so prices and
 * offers are looked up on use rather than copied when the popup opens. Gold and ad sales both end
 * in Grant, which pays out the offer, opens the reward popup and hands back the amount for the
 * logs, after which the popup closes.
 */
#include "play/popups/popup_more_power_up.hpp"

#include "play/flow/play_analytics.hpp"
#include "play/popups/play_popup_hooks.hpp"
#include "player/config/config_manager.hpp"
#include "player/model/general_reward.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"

// Filled by position, so the entries must follow the field order of PowerUpSale. The three offers
// and prices are typed, but swapped strings would still compile and end up in the wrong records.
// The popup keeps a pointer to this object, which is why it is static.
const PowerUpSale PopupMoreHint::kSale{"Hint",
                                       &OtherConfig::GoldPriceBuyHintMore,
                                       &OtherConfig::HintMoreByGold,
                                       &OtherConfig::HintMoreByAd,
                                       "HintMoreByGold",
                                       "hint_more_byGold",
                                       "HintMoreByAd",
                                       "hint_more_byAd"};
const PowerUpSale PopupMoreEraser::kSale{"Eraser",
                                         &OtherConfig::GoldPriceBuyEraserMore,
                                         &OtherConfig::EraserMoreByGold,
                                         &OtherConfig::EraserMoreByAd,
                                         "EraserMoreByGold",
                                         "eraser_more_byGold",
                                         "EraserMoreByAd",
                                         "eraser_more_byAd"};

eng::Handle<PopupMoreHint> PopupMoreHint::Instance;
eng::Handle<PopupMoreEraser> PopupMoreEraser::Instance;

namespace {

// Shows one entry even when the offer holds several, although Grant pays out the whole offer. An
// empty offer leaves the cell as it was, and the check also keeps begin() from being dereferenced
// on an empty container.
void ShowFirstEntry(eng::Node* cell, const CardReward& offer) {
    if (offer.empty()) return;
    const auto& [code, amount] = *offer.begin();
    Zembra::GUI::PopupNhanThuongChung::ShowRewardItem(cell, code, amount);
}

}  // namespace

void PopupMoreHint::Create() {
    if (PopupMoreHint* popup = popup_parts::OpenNew(Instance, "PopupMoreHint")) popup->SyncNetworkData();
}

void PopupMoreEraser::Create() {
    if (PopupMoreEraser* popup = popup_parts::OpenNew(Instance, "PopupMoreEraser")) popup->SyncNetworkData();
}

void PopupMorePowerUp::SyncNetworkData() {
    const ::OtherConfig& config = ConfigManager::OtherConfig;
    // sale_->price names a field, and config.* reads it from the current configuration: the hint
    // popup gets GoldPriceBuyHintMore, the eraser popup GoldPriceBuyEraserMore.
    popup_parts::SetPrice(priceLb.Get(), config.*(sale_->price));
    ShowFirstEntry(phanThuong1.Get(), config.*(sale_->byGold));
    ShowFirstEntry(phanThuong2.Get(), config.*(sale_->byAd));
    ShowBundle();
}

// Works on its own GeneralReward because the grant takes it by pointer and the reward popup then
// takes it over; the configured offer stays untouched for the next sale.
int64_t PopupMorePowerUp::Grant(const CardReward& offer, const std::string& reason) {
    GeneralReward reward(offer);
    UserInfoUtils::TraThuong(popup_parts::Record(), &reward, reason);
    // Must be read before the move below, which leaves reward without dependable contents.
    const int64_t amount = reward.Amount(sale_->item);
    Zembra::GUI::PopupNhanThuongChung::Create(std::move(reward));
    return amount;
}

void PopupMorePowerUp::OnBuy() {
    if (IsClosing()) return;
    UserInfo* record = popup_parts::Record();
    const int64_t price = ConfigManager::OtherConfig.*(sale_->price);
    // A price of 0 or less means no sale, so a missing price never hands out the offer for free.
    // The return comes before any change to the record.
    if (price <= 0 || !UserInfoUtils::VerifyEnoughGold(record, price)) return;
    UserInfoUtils::AddGold(record, -price);
    // Grants after the gold was taken; the returned amount feeds both earning logs below, so they
    // report what the offer really held.
    const int64_t amount = Grant(ConfigManager::OtherConfig.*(sale_->byGold), sale_->goldReason);
    PlayAnalytics::SpendVirtualCurrency(sale_->goldItemType, "Gold", price);
    PlayAnalytics::EarnVirtualCurrency(sale_->item, amount);
    const int level = popup_parts::PassedLevel();
    PlayAnalytics::ResourceLog(level, PlayAnalytics::Flow::Sink, sale_->goldItemType, sale_->item, "Gold", price);
    PlayAnalytics::ResourceLog(level, PlayAnalytics::Flow::Source, sale_->goldItemType, sale_->item, sale_->item,
                               amount);
    OnClose();
}

void PopupMorePowerUp::OnRefill() {
    if (IsClosing()) return;
    // The handle is of the base type, so one callback serves both popups, and sale_ still selects
    // the right offer once the ad ends.
    popup_parts::ShowRewardedAd(sale_->adItemType, [self = eng::Handle<PopupMorePowerUp>(this)] {
        if (IsOpen(self)) self->OnAdWatched();
    });
}

// Needs no closing check of its own, because the callback in OnRefill calls it just for a popup
// that is still open.
void PopupMorePowerUp::OnAdWatched() {
    const int64_t amount = Grant(ConfigManager::OtherConfig.*(sale_->byAd), sale_->adReason);
    PlayAnalytics::EarnVirtualCurrency(sale_->item, amount);
    PlayAnalytics::ResourceLog(popup_parts::PassedLevel(), PlayAnalytics::Flow::Source, sale_->adItemType, sale_->item,
                               sale_->item, amount);
    OnClose();
}
