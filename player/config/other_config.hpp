#pragma once
// OtherConfig: the game's tuning record ("Configs/OtherConfig"): level modes and the maximum
// level, rewards, prices, feature unlock levels, event sizes, ad timings and the time-based
// values with their refill rates. Members missing from the asset keep the defaults below.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"

/// A time-based value (GTTG) and its refill: `RegenPerHour` units per hour, so one unit every
/// 3600 / RegenPerHour seconds (integer division). ConfigManager reports a rate outside 1..3600
/// when it loads, and such a value does not regenerate.
struct GiaTriThoiGianConfig {
    std::string Name;
    int32_t MaxValue = 0;
    int32_t RegenPerHour = 0;

    ZG_JSON_FIELDS(GiaTriThoiGianConfig, Name, MaxValue, RegenPerHour)
};

struct OtherConfig {
    std::string SuportMail;
    /// Number of campaign levels that exist.
    int32_t LevelMax = 0;
    /// Campaign levels to pass before the home screen unlocks.
    int32_t HomeLevelRequire = 0;
    /// Seconds between two interstitials (local pause).
    int32_t IntersAdsCooldown = 0;
    /// Seconds between two app-open ads (local pause).
    int32_t AppOpenAdsCooldown = 0;
    /// Story tickets to unlock a chapter: entry 0 for "S1", entry 1 for every other chapter.
    std::vector<int32_t> StoryTicketRequires;
    /// The store page of the game.
    std::string AndroidStore;
    std::vector<GiaTriThoiGianConfig> TimeBasedValues;
    /// Materials of a new player, in this order.
    CardReward StartResources;
    /// Wins needed in the extra-life event.
    int32_t ExtraLifeLevelRequire = 0;
    int32_t GoldPricePlayOn = 0;
    /// Level number from which each feature is open, keyed by its FeatureType name.
    eng::OrderedMap<std::string, int32_t> FeatureLevelRequires;
    std::vector<std::string> DefaultAvatar;
    std::vector<std::string> DefaultFrame;
    /// Player names that may not be taken (compared ignoring case).
    std::vector<std::string> ReserveNames;
    /// Difficulty tag per campaign level: 0 normal, 1 hard, 2 very hard.
    std::vector<int32_t> LevelsMode;
    /// Level gold by difficulty tag.
    std::vector<int32_t> LevelRewards;
    CardReward BattlePassPointReward;
    CardReward StoryTicketReward;
    /// Avatar rewards keyed "Level_{n}" by level number.
    eng::OrderedMap<std::string, CardReward> AvaUnlockByLevels;
    /// Top floor of the treasure climb.
    int32_t TreasureLevel = 0;
    /// The climb's prize pool in gold.
    int32_t TreasureGold = 0;
    /// Players at the start of a climb.
    int32_t TreasurePlayer = 0;
    /// Lower bound of the climb's player count.
    int32_t TreasureMinPlayer = 0;
    int32_t GoldPriceRefillTheLuc = 0;
    int32_t GoldPriceBuyHintMore = 0;
    int32_t GoldPriceBuyEraserMore = 0;
    CardReward HintMoreByGold;
    CardReward HintMoreByAd;
    CardReward EraserMoreByGold;
    CardReward EraserMoreByAd;
    int32_t AppOpenAdsBreakTime = 0;
    int32_t ThoiGianBatCheatVideoQuangCaoInters = 0;
    int32_t ThoiGianBatCheatVideoQuangCao = 0;
    /// Days before each successive offer of the no-ads bundle; none when the asset has no list.
    std::optional<std::vector<int32_t>> TimeShowAdBundle;
    /// Energy granted for one rewarded ad.
    int32_t AdsTheLucPerWatch = 0;

    ZG_JSON_FIELDS(OtherConfig, SuportMail, LevelMax, HomeLevelRequire, IntersAdsCooldown, AppOpenAdsCooldown,
                   StoryTicketRequires, AndroidStore, TimeBasedValues, StartResources, ExtraLifeLevelRequire,
                   GoldPricePlayOn, FeatureLevelRequires, DefaultAvatar, DefaultFrame, ReserveNames, LevelsMode,
                   LevelRewards, BattlePassPointReward, StoryTicketReward, AvaUnlockByLevels, TreasureLevel,
                   TreasureGold, TreasurePlayer, TreasureMinPlayer, GoldPriceRefillTheLuc, GoldPriceBuyHintMore,
                   GoldPriceBuyEraserMore, HintMoreByGold, HintMoreByAd, EraserMoreByGold, EraserMoreByAd,
                   AppOpenAdsBreakTime, ThoiGianBatCheatVideoQuangCaoInters, ThoiGianBatCheatVideoQuangCao,
                   TimeShowAdBundle, AdsTheLucPerWatch)
};
