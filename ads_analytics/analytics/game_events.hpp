/*
 * Builds a compile-time table of event definitions, each a name and a fixed array of up to six
 * parameter keys. Keys are packed from the front and the first empty slot ends the list, which is
 * how KeyCount finds the number without a stored count. The views point at string literals and the
 * constants are inline constexpr, so they need no set-up at run time and are shared by the sources
 * that include them.
 */
#pragma once
// The game's analytics events as data: each event's name and its parameter keys in order. The
// names and keys are the analytics backend's own, misspellings included ("open_jackpot_streack",
// "join_jackpot_streack", "tavrel_free_claim").

#include <array>
#include <cstddef>
#include <string_view>

namespace game_events {

struct EventDef {
    // kStoryLevelFail fills all six slots; an event with a seventh key does not compile until this
    // is raised.
    static constexpr size_t kMaxKeys = 6;
    std::string_view name;
    std::array<std::string_view, kMaxKeys> keys{};  // in order; unused slots stay empty

    /// The number of keys.
    constexpr size_t KeyCount() const {
        // Stops at the first empty slot, so an empty key in the middle would hide the ones after
        // it. The bound is tested before the slot is read, which ends a full array at 6.
        // kLevelStart gives 2 and kDailyGiftClaim gives 0.
        size_t n = 0;
        while (n < kMaxKeys && !keys[n].empty()) ++n;
        return n;
    }
};

inline constexpr EventDef kEarnVirtualCurrency{"earn_virtual_currency", {"virtual_currency_name", "value"}};
// The item comes first here, so the currency name is in slot 1, while kEarnVirtualCurrency has it
// in slot 0.
inline constexpr EventDef kSpendVirtualCurrency{"spend_virtual_currency", {"item_name", "virtual_currency_name", "value"}};
inline constexpr EventDef kTutStartStep{"tut_start_step", {"step", "description"}};
inline constexpr EventDef kTutEndStep{"tut_end_step", {"step", "description"}};
inline constexpr EventDef kLevelStart{"level_start", {"level", "current_gold"}};
inline constexpr EventDef kLevelComplete{"level_complete", {"level", "powerup_use", "time", "heart_left"}};
inline constexpr EventDef kLevelAchieved{"af_level_achieved", {"af_level"}};
inline constexpr EventDef kLevelFail{
    "level_fail", {"level", "total_characters", "complete_characters", "powerup_use", "time"}};
inline constexpr EventDef kUnlockStoryChapter{"unlock_story_chapter", {"story", "gold"}};
inline constexpr EventDef kStoryLevelStart{"story_level_start", {"story", "chapter"}};
inline constexpr EventDef kStoryLevelComplete{
    "story_level_complete", {"story", "chapter", "powerup_use", "time", "heart_left"}};
inline constexpr EventDef kStoryLevelFail{
    "story_level_fail", {"story", "chapter", "total_characters", "complete_characters", "powerup_use", "time"}};
inline constexpr EventDef kDailyGiftClaim{"daily_gift_claim"};
inline constexpr EventDef kJoinSurvivorPath{"join_survivor_path"};
inline constexpr EventDef kOpenJackpotStreak{"open_jackpot_streack"};
inline constexpr EventDef kJoinJackpotStreak{"join_jackpot_streack"};
inline constexpr EventDef kShopOpen{"shop_open", {"level"}};
inline constexpr EventDef kTavrelFreeClaim{"tavrel_free_claim", {"level", "tavrel_index"}};
inline constexpr EventDef kAdsRewardClick{"ads_reward_click", {"placement"}};
inline constexpr EventDef kAdsRewardLoad{"ads_reward_load", {"placement"}};
// The one rewarded-ad event with a second key, the level in slot 1.
inline constexpr EventDef kAdsRewardShowSuccess{"ads_reward_show_success", {"placement", "level"}};
inline constexpr EventDef kAdsRewardShowFail{"ads_reward_show_fail", {"placement"}};
inline constexpr EventDef kAdsRewardComplete{"ads_reward_complete", {"placement"}};
inline constexpr EventDef kAdsInterClick{"ads_inter_click"};
inline constexpr EventDef kAdsInterLoadSuccess{"ads_inter_load_success"};
inline constexpr EventDef kAdsInterShow{"ads_inter_show"};
inline constexpr EventDef kAdsInterLoadFail{"ads_inter_load_fail", {"errormsg"}};

}  // namespace game_events
