/*
 * Finds an offer in two steps, the "Offers" group and then the name, with null when either is
 * absent.
 */
#include "player/model/cash_shop_utils.hpp"

#include "player/config/config_manager.hpp"

const Zembra::Networks::Data::OfferStoreConfig* CashShopUtils::GetOfferConfig(const std::string& name) {
    const auto group = ConfigManager::CashShopConfig.find("Offers");
    if (group == ConfigManager::CashShopConfig.end()) return nullptr;
    const auto offer = group->second.find(name);
    return offer == group->second.end() ? nullptr : &offer->second;
}
