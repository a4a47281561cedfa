/*
 * Keeps two static callbacks and forwards to them. Calling an empty std::function would throw, so
 * each forwarder tests its callback first and takes the NOT_YET_BUILT path instead; an installed
 * one runs through CallLogged under its own name.
 */
#include "play/popups/play_popup_hooks.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

std::function<void(const std::string&)> PlayPopupHooks::showOffer;
std::function<void()> PlayPopupHooks::closeSettingPopup;

void PlayPopupHooks::ShowOffer(const std::string& packageName) {
    if (!showOffer) return void(NOT_YET_BUILT("PopupOfferDisplay (PlayPopupHooks::showOffer)"));
    eng::CallLogged("PlayPopupHooks::showOffer", [&] { showOffer(packageName); });
}

void PlayPopupHooks::CloseSettingPopup() {
    if (!closeSettingPopup) return void(NOT_YET_BUILT("PopupSetting (PlayPopupHooks::closeSettingPopup)"));
    eng::CallLogged("PlayPopupHooks::closeSettingPopup", closeSettingPopup);
}

void PlayPopupHooks::ResetForTests() {
    showOffer = nullptr;
    closeSettingPopup = nullptr;
}
