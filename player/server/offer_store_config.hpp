#pragma once
// OfferStoreConfig: one offer of the shop configuration ("Configs/CashShop", group "Offers"):
// what the pack contains and its display names; the other members are carried for the server.

#include <cstdint>
#include <string>

#include "engine/json/json.hpp"
#include "player/model/general_reward.hpp"

namespace Zembra::Networks::Data {

enum class ERarity : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legend = 4 };

class OfferStoreConfig {
public:
    using TextMap = eng::OrderedMap<std::string, std::string>;

    /// What the pack contains: reward code -> amount.
    GeneralReward Content;
    /// Display names by language, in file order.
    TextMap Names;
    TextMap Promo;
    int32_t PromoSale = 0;
    ERarity PromoRarity = ERarity::Common;
    int16_t Bonus = 0;
    int32_t Stock = 0;
    TextMap FlashSaleCondition;

    /// The display name: without names the localised "Offer_{package}_name"; else the entry of
    /// `languague`, or the first entry when it has none.
    std::string GetName(const std::string& languague, const std::string& packageName) const;

    ZG_JSON_FIELDS(OfferStoreConfig, Content, Names, Promo, PromoSale, PromoRarity, Bonus, Stock, FlashSaleCondition)
};

}  // namespace Zembra::Networks::Data
