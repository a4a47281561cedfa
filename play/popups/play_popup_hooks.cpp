#include "play/popups/play_popup_hooks.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

std::function<void(const std::string&)> PlayPopupHooks::showOffer;
std::function<void(eng::Node*, const std::string&, int64_t)> PlayPopupHooks::setRewardCell;
std::function<void()> PlayPopupHooks::closeSettingPopup;

void PlayPopupHooks::ShowOffer(const std::string& packageName) {
    if (!showOffer) return void(NOT_YET_BUILT("PopupOfferDisplay (PlayPopupHooks::showOffer)"));
    eng::CallLogged("PlayPopupHooks::showOffer", [&] { showOffer(packageName); });
}

void PlayPopupHooks::SetRewardCell(eng::Node* cell, const std::string& code, int64_t amount) {
    if (!cell) return;
    if (!setRewardCell) return void(NOT_YET_BUILT("PhanThuongItem (PlayPopupHooks::setRewardCell)"));
    eng::CallLogged("PlayPopupHooks::setRewardCell", [&] { setRewardCell(cell, code, amount); });
}

void PlayPopupHooks::CloseSettingPopup() {
    if (!closeSettingPopup) return void(NOT_YET_BUILT("PopupSetting (PlayPopupHooks::closeSettingPopup)"));
    eng::CallLogged("PlayPopupHooks::closeSettingPopup", closeSettingPopup);
}

void PlayPopupHooks::ResetForTests() {
    showOffer = nullptr;
    setRewardCell = nullptr;
    closeSettingPopup = nullptr;
}
