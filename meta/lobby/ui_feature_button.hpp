#pragma once
// UIFeatureButton: the level gate of a feature button. The static CheckUnlock(feature) is the
// one test the whole game uses to ask whether a feature is open: the player's level number
// (the next campaign level's index + 1) is at least the feature's entry in
// OtherConfig.FeatureLevelRequires. A feature missing from that table is closed.
//
// Each button keeps the configuration key of its own feature, taken on its first check; the
// lookup never inserts into the table.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace eng {
class Node;
class Text;
class Button;
}  // namespace eng

/// The features that open level by level; a value's name is its key in FeatureLevelRequires.
enum class FeatureType : int32_t {
    ExtraLife = 0,
    TreasureClimb = 1,
    DailyGift = 2,
    Shop = 3,
    Profile = 4,
    Stories = 5,
    RemoveADS = 6,
    Eraser = 7,
    Hint = 8,
    Winstreak = 9,
    BattlePass = 10,
};

/// The value's name ("ExtraLife", ...); empty outside the enum.
std::string_view FeatureTypeName(FeatureType type);

class UIFeatureButton : public eng::Component {
public:
    /// `levelRequire` of a feature the table does not name: never reached.
    static constexpr int32_t kNeverOpen = INT32_MAX;

    FeatureType featureType = FeatureType::ExtraLife;
    eng::Handle<eng::Node> unlockGroup;
    eng::Handle<eng::Node> lockGroup;
    eng::Handle<eng::Text> levelRequireLb;
    eng::Handle<eng::Button> button;
    int32_t levelRequire = 0;
    /// The configuration key of this button's feature; empty until the first check.
    eng::Transient<std::string> BattlePassKey;

    /// True when `feature` is open at the player's level number.
    static bool CheckUnlock(FeatureType feature);
    /// The level number from which the feature named `key` is open; kNeverOpen when unnamed.
    static int32_t LevelRequired(const std::string& key);
    /// The player's level number: the next campaign level's index + 1 (1 without a record).
    static int32_t PlayerLevelNumber();
    /// Sets this button up: interactable, unlock and lock groups, the required-level label.
    void CheckUnlock();
    /// The locked look's press: the toast naming the level that opens the feature.
    void OnLockClick();

private:
    /// True once this button logged that the table does not name its feature.
    eng::Transient<bool> reportedMissing_;
};
