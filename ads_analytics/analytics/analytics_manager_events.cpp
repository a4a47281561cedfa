// The game-event builders of AnalyticsManager: each raises one event of the table in
// game_events.hpp with its values in the table's order and widths.

#include "ads_analytics/analytics/analytics_manager.hpp"
#include "ads_analytics/analytics/game_events.hpp"
#include "ads_analytics/analytics/passed_level.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "engine/sdk/services.hpp"

namespace ev = game_events;

// Log matches values to keys by position, here and in the builders below, so the order inside the
// braces must follow the event's table entry. The amount stays 64-bit all the way to the analytics
// SDK.
void AnalyticsManager::LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int64_t value) {
    Log(ev::kEarnVirtualCurrency, {virtualCurrencyName, value});
}

// Both names are strings, so swapping them would still compile and would file the item under the
// currency's key.
void AnalyticsManager::LogSpendVirtualCurrency(const std::string& itemName, const std::string& virtualCurrencyName,
                                               int64_t value) {
    Log(ev::kSpendVirtualCurrency, {itemName, virtualCurrencyName, value});
}

void AnalyticsManager::LogTutStart(int32_t step, const std::string& description) {
    Log(ev::kTutStartStep, {step, description});
}

void AnalyticsManager::LogTutEnd(int32_t step, const std::string& description) {
    Log(ev::kTutEndStep, {step, description});
    // Sent directly because LogEvent forwards only names in AppsflyerEvents, and this one isn't
    // there. It therefore never reaches analytics, and its step travels as text, such as "3" for
    // step 3.
    eng::sdk::Services::GetAttribution()->SendEvent(
        "af_tutorial_completion", {{"af_success", "true"}, {"af_tutorial_id", std::to_string(step)}});
    // Takes the passed level as it is, without the 1 that the ad events add.
    VesmarSDKZembraInit::TutorialStepLog(AnalyticsPassedLevel(), step);
}

void AnalyticsManager::LogLevelStart(int32_t level, int32_t currentGold) { Log(ev::kLevelStart, {level, currentGold}); }

void AnalyticsManager::LogLevelComplete(int32_t level, int32_t powerupUse, int32_t time, int32_t heartLeft) {
    Log(ev::kLevelComplete, {level, powerupUse, time, heartLeft});
    // A second event with the level alone. "af_level_achieved" is in AppsflyerEvents, so it goes
    // to attribution as well, while "level_complete" goes to analytics only.
    Log(ev::kLevelAchieved, {level});
}

// All five values are int32, so the compiler can't catch a wrong order: the total comes before the
// completed count, then power-ups and time.
void AnalyticsManager::LogLevelFail(int32_t level, int32_t totalCharacters, int32_t completeCharacters,
                                    int32_t powerupUse, int32_t time) {
    Log(ev::kLevelFail, {level, totalCharacters, completeCharacters, powerupUse, time});
}

void AnalyticsManager::LogUnlockStory(const std::string& story, int32_t gold) {
    Log(ev::kUnlockStoryChapter, {story, gold});
}

void AnalyticsManager::LogStoryStart(const std::string& story, const std::string& chapter) {
    Log(ev::kStoryLevelStart, {story, chapter});
}

// Unlike the level events, a story level is identified by two strings, story and then chapter,
// ahead of the numbers.
void AnalyticsManager::LogStoryComplete(const std::string& story, const std::string& chapter, int32_t powerupUse,
                                        int32_t time, int32_t heartLeft) {
    Log(ev::kStoryLevelComplete, {story, chapter, powerupUse, time, heartLeft});
}

void AnalyticsManager::LogStoryFail(const std::string& story, const std::string& chapter, int32_t totalCharacters,
                                    int32_t completeCharacters, int32_t powerupUse, int32_t time) {
    Log(ev::kStoryLevelFail, {story, chapter, totalCharacters, completeCharacters, powerupUse, time});
}

// An empty value list makes Log's loop end at once, so the event is sent with its name and no
// parameters.
void AnalyticsManager::LogDailyClaim() { Log(ev::kDailyGiftClaim, {}); }
void AnalyticsManager::LogJoinSurvivorPath() { Log(ev::kJoinSurvivorPath, {}); }
void AnalyticsManager::LogOpenJackpot() { Log(ev::kOpenJackpotStreak, {}); }
void AnalyticsManager::LogJoinJackpot() { Log(ev::kJoinJackpotStreak, {}); }
void AnalyticsManager::LogShopOpen(int32_t level) { Log(ev::kShopOpen, {level}); }

// The level is a string here, so analytics receives it as text, whereas LogShopOpen sends a
// number.
void AnalyticsManager::LogTavrelClaim(const std::string& level, int32_t tavrelIndex) {
    Log(ev::kTavrelFreeClaim, {level, tavrelIndex});
}

// Whether an ad event also goes to attribution isn't decided in these builders; LogEvent decides
// it from the event's name.
void AnalyticsManager::LogAdsRewardClick(const std::string& placement) { Log(ev::kAdsRewardClick, {placement}); }
void AnalyticsManager::LogAdsRewardLoad(const std::string& placement) { Log(ev::kAdsRewardLoad, {placement}); }

void AnalyticsManager::LogAdsRewardShowSuccess(const std::string& placement) {
    // With 4 levels passed this sends 5, the same numbering LogAdRevenue uses, so the two can be
    // compared by level.
    Log(ev::kAdsRewardShowSuccess, {placement, AnalyticsPassedLevel() + 1});
}

void AnalyticsManager::LogAdsRewardShowFail(const std::string& placement) { Log(ev::kAdsRewardShowFail, {placement}); }
void AnalyticsManager::LogAdsRewardComplete(const std::string& placement) { Log(ev::kAdsRewardComplete, {placement}); }
void AnalyticsManager::LogAdsInterClick() { Log(ev::kAdsInterClick, {}); }
void AnalyticsManager::LogAdsInterLoadSuccess() { Log(ev::kAdsInterLoadSuccess, {}); }
void AnalyticsManager::LogAdsInterShow() { Log(ev::kAdsInterShow, {}); }
void AnalyticsManager::LogAdsInterLoadFail(const std::string& errormsg) { Log(ev::kAdsInterLoadFail, {errormsg}); }

// Skips Log because the keys come from the data instead of a fixed table entry. Null and an empty
// map both send the event without parameters. The name isn't in AppsflyerEvents, so it goes to
// analytics only, and is dropped if the dependency check hasn't succeeded yet.
void AnalyticsManager::LogAFConversionDataSuccess(const eng::sdk::StringMap* conversionData) {
    std::vector<AnalyticsParameter> parameters;
    if (conversionData)
        for (const auto& [key, value] : *conversionData) parameters.push_back({key, value});
    LogEvent("af_ConversionDataSuccess", parameters);
}
