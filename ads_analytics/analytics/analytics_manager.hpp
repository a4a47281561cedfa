#pragma once
// The game's one analytics entry point. LogEvent sends an event to the analytics SDK once its
// dependency check has succeeded (integers as 64-bit integers, float and double as doubles,
// null as "", anything else as its text), and, independently, forwards the events whose
// lower-cased name is in AppsflyerEvents to the attribution SDK as a text map without the null
// values. Ad revenue skips the readiness test and goes to the analytics SDK, the attribution
// SDK and the publisher's ad record. Main thread only; the dependency check's answer is
// continued on the main thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ads_analytics/analytics/analytics_parameter.hpp"
#include "engine/sdk/attribution.hpp"

namespace game_events {
struct EventDef;
}

class AnalyticsManager {
public:
    static inline std::atomic<bool> FirebaseCheckDependenciesSuccess{false};
    static inline bool IsInited = false;
    static constexpr std::array<const char*, 7> AppsflyerEvents = {
        "af_ad_revenue",  "ads_reward_complete", "ads_reward_show_success", "ads_reward_click",
        "ads_inter_click", "ads_inter_show",     "af_level_achieved"};

    /// Routes one event.
    static void LogEvent(const std::string& event_name, const std::vector<AnalyticsParameter>& parameters);
    /// Starts the analytics SDK's dependency check (once it has succeeded, nothing).
    static void InitializeFirebase();
    /// Starts the attribution SDK through its scene component, when there is one.
    static void InitializeAppsFlyer();
    static void SetCustomUserId(const std::string& userId);
    static void SetUserProperty(const std::string& propName, const std::string& value);
    /// One paid impression: to analytics, attribution and the publisher's ad record.
    static void LogAdRevenue(const std::string& adPlatform, const std::string& adNetwork, const std::string& adFormat,
                             const std::string& adUnit, double rev, const std::string& currencyCode, int32_t adType,
                             const std::string& adPrecision, const std::string& adWhere, const std::string& adCountry);

    // Game events.
    static void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int64_t value);
    static void LogSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                        int64_t value);
    static void LogTutStart(int32_t step, const std::string& description);
    /// "tut_end_step", "af_tutorial_completion" to the attribution SDK, and the publisher's
    /// funnel step once per installation.
    static void LogTutEnd(int32_t step, const std::string& description);
    static void LogLevelStart(int32_t level, int32_t currentGold);
    /// "level_complete", then "af_level_achieved".
    static void LogLevelComplete(int32_t level, int32_t powerupUse, int32_t time, int32_t heartLeft);
    static void LogLevelFail(int32_t level, int32_t totalCharacters, int32_t completeCharacters, int32_t powerupUse,
                             int32_t time);
    static void LogUnlockStory(const std::string& story, int32_t gold);
    static void LogStoryStart(const std::string& story, const std::string& chapter);
    static void LogStoryComplete(const std::string& story, const std::string& chapter, int32_t powerupUse,
                                 int32_t time, int32_t heartLeft);
    static void LogStoryFail(const std::string& story, const std::string& chapter, int32_t totalCharacters,
                             int32_t completeCharacters, int32_t powerupUse, int32_t time);
    static void LogDailyClaim();
    static void LogJoinSurvivorPath();
    static void LogOpenJackpot();
    static void LogJoinJackpot();
    static void LogShopOpen(int32_t level);
    static void LogTavrelClaim(const std::string& level, int32_t tavrelIndex);
    static void LogAdsRewardClick(const std::string& placement);
    static void LogAdsRewardLoad(const std::string& placement);
    /// With "level" = the passed level + 1.
    static void LogAdsRewardShowSuccess(const std::string& placement);
    static void LogAdsRewardShowFail(const std::string& placement);
    static void LogAdsRewardComplete(const std::string& placement);
    static void LogAdsInterClick();
    static void LogAdsInterLoadSuccess();
    static void LogAdsInterShow();
    static void LogAdsInterLoadFail(const std::string& errormsg);
    /// "af_ConversionDataSuccess" with one text parameter per key (none for null data).
    static void LogAFConversionDataSuccess(const eng::sdk::StringMap* conversionData);

    /// Analytics off again (tests).
    static void ResetForTests();

private:
    static void Log(const game_events::EventDef& event, std::initializer_list<AnalyticsParameter::ValueType> values);
};
