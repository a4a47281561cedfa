#include "meta/lobby/ui_feature_button.hpp"

#include "engine/core/log.hpp"

std::string_view FeatureTypeName(FeatureType type) {
    switch (type) {
        case FeatureType::ExtraLife: return "ExtraLife";
        case FeatureType::TreasureClimb: return "TreasureClimb";
        case FeatureType::DailyGift: return "DailyGift";
        case FeatureType::Shop: return "Shop";
        case FeatureType::Profile: return "Profile";
        case FeatureType::Stories: return "Stories";
        case FeatureType::RemoveADS: return "RemoveADS";
        case FeatureType::Eraser: return "Eraser";
        case FeatureType::Hint: return "Hint";
        case FeatureType::Winstreak: return "Winstreak";
        case FeatureType::BattlePass: return "BattlePass";
    }
    return {};
}

bool UIFeatureButton::CheckUnlock(FeatureType feature) {
    (void)feature;
    NOT_YET_BUILT("UIFeatureButton::CheckUnlock");
    return false;
}

void UIFeatureButton::CheckUnlock() { NOT_YET_BUILT("UIFeatureButton::CheckUnlock"); }

void UIFeatureButton::OnLockClick() { NOT_YET_BUILT("UIFeatureButton::OnLockClick"); }
