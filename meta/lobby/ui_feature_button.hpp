#pragma once
// UIFeatureButton: the level gate of a feature button. The static CheckUnlock(feature) is the
// one test the whole game uses to ask whether a feature is open: the player's level number
// (the next campaign level's index + 1) is at least the feature's entry in
// OtherConfig.FeatureLevelRequires. A feature missing from that table is closed.

#include <cstdint>
#include <string>
#include <string_view>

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
    FeatureType featureType = FeatureType::ExtraLife;
    eng::Handle<eng::Node> unlockGroup;
    eng::Handle<eng::Node> lockGroup;
    eng::Handle<eng::Text> levelRequireLb;
    eng::Handle<eng::Button> button;
    int32_t levelRequire = 0;

    /// True when `feature` is open at the player's level number.
    static bool CheckUnlock(FeatureType feature);
    /// Sets this button up: interactable, unlock and lock groups, the required-level label.
    void CheckUnlock();
    /// The locked look's press: the toast naming the level that opens the feature.
    void OnLockClick();
};
