#pragma once
// SessionHooks: what the session's end-of-level steps need from the units above it: the story
// chapter being played (the story panel and the level loader), the no-ads bundle popup, the
// treasure-climb and new-avatar popups and the analytics records. The higher units install them
// at start-up; until then the session does without: no chapter is open, no popup opens (a
// missing popup says NOT_YET_BUILT once; the no-ads offer counts as declined) and the records go
// nowhere.

#include <cstdint>
#include <functional>
#include <string>

#include "player/model/card_reward.hpp"

class SessionHooks {
public:
    /// The chapter open in the story panel ("" without one).
    static std::function<std::string()> storyChapterName;
    /// The short story being played ("" in the campaign).
    static std::function<std::string()> shortStoryName;
    /// True while the no-ads bundle popup is open.
    static std::function<bool()> isNoAdsPopupOpen;
    /// Opens the no-ads bundle popup; `onClose(true)` when the player goes on without buying.
    static std::function<void(std::function<void(bool)> onClose)> openNoAdsPopup;
    /// Opens the treasure-climb popup.
    static std::function<void()> openTreasureClimb;
    /// Queues the new-avatar popup with the rewards that hold the avatar.
    static std::function<void(const CardReward& reward)> queueNewAvatar;
    /// The analytics event of earned currency.
    static std::function<void(const std::string& currency, int64_t amount)> logEarnVirtualCurrency;
    /// The publisher's resource record of a source: passed level, item type, item id, currency,
    /// amount.
    static std::function<void(int32_t passedLevel, const std::string& itemType, const std::string& itemId,
                              const std::string& currency, int64_t amount)>
        resourceSourceLog;

    static std::string StoryChapterName();
    static std::string ShortStoryName();
    static bool IsNoAdsPopupOpen();
    /// True when the no-ads bundle popup can open (its hook is installed).
    static bool HasNoAdsPopup() { return static_cast<bool>(openNoAdsPopup); }
    /// Opens the popup, or reports false at once without the hook.
    static void OpenNoAdsPopup(std::function<void(bool)> onClose);
    static void OpenTreasureClimb();
    static void QueueNewAvatar(const CardReward& reward);
    /// The earned-currency event and the source record together.
    static void LogEarned(int32_t passedLevel, const std::string& itemType, const std::string& currency,
                          int64_t amount);

    /// Removes the installed hooks.
    static void ResetForTests();
};
