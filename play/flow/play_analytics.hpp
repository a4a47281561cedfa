#pragma once
// The analytics events the level flow raises. The analytics routing sits in a higher layer and
// installs these hooks at start-up; until then the events go nowhere.

#include <cstdint>
#include <functional>
#include <string>

class PlayAnalytics {
public:
    /// A campaign level starts: its number and the player's gold.
    static std::function<void(int level, int64_t gold)> logLevelStart;
    /// A story chapter starts: the story's name and the chapter.
    static std::function<void(const std::string& story, const std::string& chapter)> logStoryStart;

    /// A campaign level is won: level number, power-ups used, seconds played, hearts left.
    static std::function<void(int level, int powerUps, int seconds, int hearts)> logLevelComplete;
    /// A story chapter is won: story, chapter, power-ups used, seconds played, hearts left.
    static std::function<void(const std::string& story, const std::string& chapter, int powerUps, int seconds,
                              int hearts)>
        logStoryComplete;
    /// The publisher's level record: level number, duration, wave, difficulty name, passed.
    static std::function<void(int level, int duration, int wave, const std::string& difficulty, bool pass)> levelLog;

    static void LevelStart(int level, int64_t gold);
    static void StoryStart(const std::string& story, const std::string& chapter);
    static void LevelComplete(int level, int powerUps, int seconds, int hearts);
    static void StoryComplete(const std::string& story, const std::string& chapter, int powerUps, int seconds,
                              int hearts);
    static void LevelLog(int level, int duration, int wave, const std::string& difficulty, bool pass);
    static void ResetForTests();

    /// Which way a resource record moves a resource: spent (Sink) or received (Source).
    enum class Flow { Sink, Source };
    /// Gold (or another currency) spent: the item bought, the currency, the amount.
    static std::function<void(const std::string& item, const std::string& currency, int64_t value)>
        logSpendVirtualCurrency;
    /// A resource received: its name and the amount.
    static std::function<void(const std::string& currency, int64_t value)> logEarnVirtualCurrency;
    /// The publisher's resource record: levels passed, flow, item type, item id, currency, amount.
    static std::function<void(int passedLevel, Flow flow, const std::string& itemType, const std::string& itemId,
                              const std::string& currency, int64_t amount)>
        resourceLog;
    /// A campaign level given up: level number, seats to fill, seats filled, power-ups used, seconds.
    static std::function<void(int level, int totalChars, int completeChars, int powerUps, int seconds)> logLevelFail;
    /// A story chapter given up: story, chapter, seats to fill, seats filled, power-ups used, seconds.
    static std::function<void(const std::string& story, const std::string& chapter, int totalChars, int completeChars,
                              int powerUps, int seconds)>
        logStoryFail;
    static void SpendVirtualCurrency(const std::string& item, const std::string& currency, int64_t value);
    static void EarnVirtualCurrency(const std::string& currency, int64_t value);
    static void ResourceLog(int passedLevel, Flow flow, const std::string& itemType, const std::string& itemId,
                            const std::string& currency, int64_t amount);
    static void LevelFail(int level, int totalChars, int completeChars, int powerUps, int seconds);
    static void StoryFail(const std::string& story, const std::string& chapter, int totalChars, int completeChars,
                          int powerUps, int seconds);
    /// A tutorial starts: its id and its name ("Tut_1", "Tut_Hint", ...).
    static std::function<void(int id, const std::string& name)> logTutStart;
    /// A tutorial ends: its id and its end name ("Tut_1_End", ...).
    static std::function<void(int id, const std::string& name)> logTutEnd;

    static void TutStart(int id, const std::string& name);
    static void TutEnd(int id, const std::string& name);
    /// The shop page is opened from the home screen: the campaign levels passed.
    static std::function<void(int levelsPassed)> logShopOpen;
    /// The treasure climb's join popup is opened from the home panel.
    static std::function<void()> logOpenJackpotStreak;
    static void ShopOpen(int levelsPassed);
    static void OpenJackpotStreak();
};
