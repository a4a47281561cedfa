#include "play/flow/play_analytics.hpp"

#include "engine/core/call_logged.hpp"

std::function<void(int, int64_t)> PlayAnalytics::logLevelStart;
std::function<void(const std::string&, const std::string&)> PlayAnalytics::logStoryStart;
std::function<void(int, int, int, int)> PlayAnalytics::logLevelComplete;
std::function<void(const std::string&, const std::string&, int, int, int)> PlayAnalytics::logStoryComplete;
std::function<void(int, int, int, const std::string&, bool)> PlayAnalytics::levelLog;

void PlayAnalytics::LevelStart(int level, int64_t gold) {
    if (logLevelStart) eng::CallLogged("PlayAnalytics::logLevelStart", [&] { logLevelStart(level, gold); });
}

void PlayAnalytics::StoryStart(const std::string& story, const std::string& chapter) {
    if (logStoryStart) eng::CallLogged("PlayAnalytics::logStoryStart", [&] { logStoryStart(story, chapter); });
}

void PlayAnalytics::LevelComplete(int level, int powerUps, int seconds, int hearts) {
    if (logLevelComplete)
        eng::CallLogged("PlayAnalytics::logLevelComplete", [&] { logLevelComplete(level, powerUps, seconds, hearts); });
}

void PlayAnalytics::StoryComplete(const std::string& story, const std::string& chapter, int powerUps, int seconds,
                                  int hearts) {
    if (logStoryComplete)
        eng::CallLogged("PlayAnalytics::logStoryComplete",
                        [&] { logStoryComplete(story, chapter, powerUps, seconds, hearts); });
}

void PlayAnalytics::LevelLog(int level, int duration, int wave, const std::string& difficulty, bool pass) {
    if (levelLog) eng::CallLogged("PlayAnalytics::levelLog", [&] { levelLog(level, duration, wave, difficulty, pass); });
}

void PlayAnalytics::ResetForTests() {
    logLevelStart = nullptr;
    logStoryStart = nullptr;
    logLevelComplete = nullptr;
    logStoryComplete = nullptr;
    levelLog = nullptr;
    logShopOpen = nullptr;
    logOpenJackpotStreak = nullptr;
}

std::function<void(int)> PlayAnalytics::logShopOpen;
std::function<void()> PlayAnalytics::logOpenJackpotStreak;

void PlayAnalytics::ShopOpen(int levelsPassed) {
    if (logShopOpen) eng::CallLogged("PlayAnalytics::logShopOpen", [&] { logShopOpen(levelsPassed); });
}

void PlayAnalytics::OpenJackpotStreak() {
    if (logOpenJackpotStreak) eng::CallLogged("PlayAnalytics::logOpenJackpotStreak", logOpenJackpotStreak);
}
