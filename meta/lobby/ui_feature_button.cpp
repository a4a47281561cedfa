/*
 * Decides whether a feature is open by comparing the player's level number with the level the
 * configuration asks for, and applies the answer to a button. The instance CheckUnlock stores the
 * key and the required level; OnLockClick reads that stored level, so a check has to come before
 * the first press. A missing table entry becomes kNeverOpen, which then goes through the same
 * comparison as a real level.
 */
#include "meta/lobby/ui_feature_button.hpp"

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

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
    // The switch has no default case, so a compiler's switch warning can point out a new
    // enumerator without a name.
    return {};
}

int32_t UIFeatureButton::LevelRequired(const std::string& key) {
    // With operator[] an unknown key would gain a zero entry, and its feature would count as open
    // from then on.
    const auto& table = ConfigManager::OtherConfig.FeatureLevelRequires;
    const auto it = table.find(key);
    return it == table.end() ? kNeverOpen : it->second;
}

int32_t UIFeatureButton::PlayerLevelNumber() {
    GameClient* client = GameClient::Instance.Get();
    return UserInfoUtils::GetCurrentPassedLevel(client ? client->UInfo.get() : nullptr) + 1;
}

bool UIFeatureButton::CheckUnlock(FeatureType feature) {
    return PlayerLevelNumber() >= LevelRequired(std::string(FeatureTypeName(feature)));
}

void UIFeatureButton::CheckUnlock() {
    // Filled only while empty: changing featureType after the first check leaves the old key in
    // use.
    if (BattlePassKey->empty()) BattlePassKey = std::string(FeatureTypeName(featureType));
    levelRequire = LevelRequired(*BattlePassKey);
    const bool known = levelRequire != kNeverOpen;
    if (!known && !reportedMissing_) {
        reportedMissing_ = true;
        eng::Log::Error("UIFeatureButton: FeatureLevelRequires has no entry \"" + *BattlePassKey + "\"");
    }
    // An unknown feature keeps the label it had, since the text would otherwise show 2147483647 as
    // the level.
    if (eng::Text* label = levelRequireLb.Get(); label && known)
        label->SetText(eng::Format(Localization::Get("FunctionLevelRequiredLb"), levelRequire));
    const bool open = PlayerLevelNumber() >= levelRequire;
    if (eng::Button* b = button.Get()) b->SetInteractable(open);
    if (eng::Node* group = unlockGroup.Get()) group->SetActive(open);
    if (eng::Node* group = lockGroup.Get()) group->SetActive(!open);
}

void UIFeatureButton::OnLockClick() {
    if (levelRequire == kNeverOpen) return;  // a table fault, logged by the check; no level to name
    Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::TEXT,
                                      eng::Format(Localization::Get("UnlockMessage"), levelRequire));
}
