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

    /// The shop page is opened from the home screen: the campaign levels passed.
    static std::function<void(int levelsPassed)> logShopOpen;
    /// The treasure climb's join popup is opened from the home panel.
    static std::function<void()> logOpenJackpotStreak;
    static void ShopOpen(int levelsPassed);
    static void OpenJackpotStreak();
};
