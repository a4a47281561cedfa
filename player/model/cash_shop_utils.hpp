#pragma once
// CashShopUtils: look-ups in the cash-shop configuration that ConfigManager loads
// ("Configs/CashShop"); the game reads its "Offers" group.

#include <string>

#include "player/server/offer_store_config.hpp"

class CashShopUtils {
public:
    /// The offer `name` of the "Offers" group, or null when there is none. Points into the
    /// configuration, which is read once at start-up and never changed.
    static const Zembra::Networks::Data::OfferStoreConfig* GetOfferConfig(const std::string& name);
};
