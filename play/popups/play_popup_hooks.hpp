#pragma once
// PlayPopupHooks: what the level's popups need from the meta features above them. The shop and
// settings install these hooks at start-up; until then a bundle press opens nothing and there is
// no settings popup to close. Reward cells are drawn by PopupNhanThuongChung::ShowRewardItem.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/node.hpp"

class PlayPopupHooks {
public:
    /// Opens the offer display of the pack `packageName`.
    static std::function<void(const std::string& packageName)> showOffer;
    /// Closes the in-level settings popup when it is open.
    static std::function<void()> closeSettingPopup;

    static void ShowOffer(const std::string& packageName);
    static void CloseSettingPopup();
    static void ResetForTests();
};
