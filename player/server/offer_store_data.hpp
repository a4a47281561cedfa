#pragma once
// OfferStoreData: the player's purchase counts of one shop offer (UserInfo::ListOffers).

#include <cstdint>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"

namespace Zembra::Networks::Data {

class OfferStoreData {
public:
    int64_t GID = 0;
    /// The offer's key in the shop configuration.
    std::string PackageName;
    int16_t BonusRate = 0;
    /// How often the player has taken the offer.
    int32_t BuyCount = 0;
    int32_t StockCount = 0;
    int32_t AllTimeBuyCount = 0;
    eng::DateTime ExpireTime;

    ZG_JSON_FIELDS(OfferStoreData, GID, PackageName, BonusRate, BuyCount, StockCount, AllTimeBuyCount, ExpireTime)
};

}  // namespace Zembra::Networks::Data
