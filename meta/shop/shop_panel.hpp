#pragma once
// The shop: the home screen's shop page, the offer display and the remove-ads popup.

#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class ShopPanel : public eng::Component {
public:
    /// Fills the page with the packs and offers.
    void Init();
};

class PopupShowOffer : public GamePopupBase {
public:
    /// Shows the offer pack `packageName` (an open one closes first); null when not shown.
    static PopupShowOffer* Create(const std::string& packageName);
};

class PopupNoAds : public GamePopupBase {
public:
    /// Shows the remove-ads offer (an open one closes first); `onClose` hears whether the player
    /// continued. Null when not shown.
    static PopupNoAds* Create(std::function<void(bool)> onClose);
};
