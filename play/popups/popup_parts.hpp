#pragma once
// What the level's sales and loss popups share: the live record, its save and broadcast, the
// energy value, the price label's colour, the bundle pair and the rewarded-ad request.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "player/model/user_info.hpp"
#include "ui_framework/popups/game_popup_base.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace popup_parts {

/// The offer whose purchase switches the bundle buttons from the welcome to the master pack.
inline constexpr const char* kWelcomePack = "WelcomePack";
/// The pack the master bundle button presents.
inline constexpr const char* kMasterPack = "DetectivePack";
/// The energy value's name.
inline constexpr const char* kEnergy = "TheLuc";

/// The session's live record, or null.
UserInfo* Record();
/// Campaign levels passed, for the resource records.
int PassedLevel();
/// Tells every record view that the record changed (with the pending-reward display).
void Broadcast();
/// Stores the record.
void Save();
/// The time-based value "TheLuc" of `record`, or null when the record has none.
GTTG* Energy(UserInfo* record);
/// The count of material `name`, 0 without it.
int64_t MaterialCount(UserInfo* record, const std::string& name);

/// Shows `price` on `label`, white when the player can pay it and red otherwise.
void SetPrice(eng::Text* label, int64_t price);
/// Shows or hides `node` when it is set.
void SetActive(eng::Node* node, bool active);

/// Asks for a rewarded video at `placement` that runs `onWatched` when it was watched; when no
/// video can be shown, the toast "AdNotReady" instead.
void ShowRewardedAd(const std::string& placement, std::function<void()> onWatched);

/// Opens the popup `name` and keeps it in `instance`; null when it could not be made.
template <class T>
T* OpenNew(eng::Handle<T>& instance, std::string_view name) {
    T* popup = GamePopupManager::Create<T>(name);
    if (popup) instance = popup;
    return popup;
}

/// OpenNew unless `instance` is open; null then.
template <class T>
T* OpenOnce(eng::Handle<T>& instance, std::string_view name) {
    return GamePopupBase::IsOpen(instance) ? nullptr : OpenNew(instance, name);
}

}  // namespace popup_parts

/// A popup with the bundle pair: the welcome pack's button until that pack was bought, then the
/// master pack's. A press opens the offer display of the pack shown.
class PopupBundleBase : public GamePopupBase {
public:
    eng::Handle<eng::Node> welcomeBundle;
    eng::Handle<eng::Node> masterBundle;

    void OnWelcomeBundle();
    void OnMasterBundle();

protected:
    PopupBundleBase() = default;
    PopupBundleBase(const PopupBundleBase&) = default;

    /// Shows `masterBundle` once the welcome pack was bought, else `welcomeBundle`.
    void ShowBundle();
};
