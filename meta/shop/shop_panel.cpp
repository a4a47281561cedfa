/*
 * Each entry point reports itself through NOT_YET_BUILT; the two popup creators ignore their
 * argument and return null, so onClose is not called.
 */
#include "meta/shop/shop_panel.hpp"

#include "engine/core/log.hpp"

void ShopPanel::Init() { NOT_YET_BUILT("ShopPanel::Init"); }

PopupShowOffer* PopupShowOffer::Create(const std::string& packageName) {
    (void)packageName;
    NOT_YET_BUILT("PopupShowOffer::Create");
    return nullptr;
}

PopupNoAds* PopupNoAds::Create(std::function<void(bool)> onClose) {
    (void)onClose;
    NOT_YET_BUILT("PopupNoAds::Create");
    return nullptr;
}
