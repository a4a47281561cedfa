/*
 * Collects a star count and acts on it: Create resets the reused prompt through Init, a star
 * toggle sets star_ and unlocks the rate button, and OnRateClick reads star_ before it closes the
 * prompt.
 */
#include "ui_framework/popups/common/popup_rating.hpp"

#include "engine/prefs/prefs.hpp"
#include "player/config/config_manager.hpp"
#include "ui_framework/popups/common/open_page.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

eng::Handle<PopupRating> PopupRating::Instance;

void PopupRating::Create(Action _OnComplete) {
    if (!IsOpen(Instance)) Instance = GamePopupManager::Create<PopupRating>("PopupRating");
    PopupRating* popup = Instance.Get();
    if (!popup) return;
    popup->OnComplete = std::move(_OnComplete);
    popup->Init();
}

void PopupRating::Dismiss() {
    if (PopupRating* popup = Instance.Get()) popup->OnClose();
    Instance = nullptr;
}

void PopupRating::Init() {
    for (auto& star : ListStars)
        if (star) star->SetActive(false);
    star_ = 0;
    if (btnRate) btnRate->SetInteractable(false);
}

void PopupRating::OnStarToggleChanged(int _index) {
    // Choosing the current star again changes nothing: with star_ at 3, index 2 gives 3 and
    // returns.
    if (IsClosing() || _index + 1 == star_) return;
    star_ = _index + 1;
    if (btnRate) btnRate->SetInteractable(true);
    for (size_t i = 0; i < ListStars.size(); ++i)
        if (ListStars[i]) ListStars[i]->SetActive(static_cast<int>(i) <= _index);
}

void PopupRating::OnRateClick() {
    if (IsClosing()) return;
    const int stars = star_;
    if (stars == 5) OpenPage(ConfigManager::GetStoreURL(), "the store page");
    Dismiss();
    eng::Prefs::SetInt("UserRate", stars);
}

void PopupRating::OnCleanUp() {
    // A moved-from std::function has an unspecified state, hence the explicit null. Clearing
    // before the call also means a nested OnCleanUp runs nothing.
    Action complete = std::move(OnComplete);
    OnComplete = nullptr;
    if (complete) complete();
}

}  // namespace Zembra::GUI
