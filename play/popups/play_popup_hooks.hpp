#pragma once
// PlayPopupHooks: what the level's popups need from the meta features above them. The shop and
// settings install these hooks at start-up; until then a bundle press opens nothing, reward cells
// keep their template look and there is no settings popup to close.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/node.hpp"

class PlayPopupHooks {
public:
    /// Opens the offer display of the pack `packageName`.
    static std::function<void(const std::string& packageName)> showOffer;
    /// Shows reward `code` with `amount` in the reward cell on `cell`.
    static std::function<void(eng::Node* cell, const std::string& code, int64_t amount)> setRewardCell;
    /// Closes the in-level settings popup when it is open.
    static std::function<void()> closeSettingPopup;

    static void ShowOffer(const std::string& packageName);
    static void SetRewardCell(eng::Node* cell, const std::string& code, int64_t amount);
    static void CloseSettingPopup();
    static void ResetForTests();
};
