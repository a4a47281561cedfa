#pragma once
// The top-up popups of the two power-ups: more hints, more erasers, for gold or for a rewarded
// ad. Each request opens a new popup. A gold press that fails the gold check leaves the popup
// open (under the shop); a sale closes it. Once it closes, its buttons and a late ad result do
// nothing.

#include <cstdint>
#include <string>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/popups/popup_parts.hpp"
#include "player/config/other_config.hpp"
#include "player/model/card_reward.hpp"

/// What tells the hint popup from the eraser popup: the power-up's resource, its configuration
/// and the names its grants and records carry.
struct PowerUpSale {
    /// The resource sold ("Hint").
    const char* item;
    int32_t OtherConfig::*price;
    CardReward OtherConfig::*byGold;
    CardReward OtherConfig::*byAd;
    /// Item type of the gold records ("HintMoreByGold").
    const char* goldItemType;
    /// Reason of the gold grant ("hint_more_byGold").
    const char* goldReason;
    /// Item type of the ad record and the ad placement ("HintMoreByAd").
    const char* adItemType;
    /// Reason of the ad grant ("hint_more_byAd").
    const char* adReason;
};

class PopupMorePowerUp : public PopupBundleBase {
public:
    eng::Handle<eng::Text> priceLb;
    /// Reward cells: the gold offer's first entry, the ad offer's first entry.
    eng::Handle<eng::Node> phanThuong1;
    eng::Handle<eng::Node> phanThuong2;

    /// Gold: pays the price and grants the gold offer; nothing when the price is 0 or the gold is short.
    void OnBuy();
    /// Rewarded ad: grants the ad offer.
    void OnRefill();
    /// Fills price, reward cells and bundle again.
    void SyncNetworkData() override;

protected:
    explicit PopupMorePowerUp(const PowerUpSale& sale) : sale_(&sale) {}
    PopupMorePowerUp(const PopupMorePowerUp&) = default;

private:
    void OnAdWatched();
    /// Grants a copy of `offer` with `reason` and shows it in the common reward popup; returns
    /// the amount of the power-up it held.
    int64_t Grant(const CardReward& offer, const std::string& reason);

    const PowerUpSale* sale_;
};

class PopupMoreHint : public PopupMorePowerUp {
public:
    static const PowerUpSale kSale;
    /// The popup opened last.
    static eng::Handle<PopupMoreHint> Instance;

    PopupMoreHint() : PopupMorePowerUp(kSale) {}
    PopupMoreHint(const PopupMoreHint&) = default;

    /// Opens a new hint popup.
    static void Create();
    /// Registers the template "UI/Popups/PopupMoreHint".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }
};

class PopupMoreEraser : public PopupMorePowerUp {
public:
    static const PowerUpSale kSale;
    /// The popup opened last.
    static eng::Handle<PopupMoreEraser> Instance;

    PopupMoreEraser() : PopupMorePowerUp(kSale) {}
    PopupMoreEraser(const PopupMoreEraser&) = default;

    /// Opens a new eraser popup.
    static void Create();
    /// Registers the template "UI/Popups/PopupMoreEraser".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }
};
