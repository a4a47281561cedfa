#include "play/flow/play_analytics.hpp"

#include "engine/core/call_logged.hpp"

std::function<void(int, int64_t)> PlayAnalytics::logLevelStart;
std::function<void(const std::string&, const std::string&)> PlayAnalytics::logStoryStart;
std::function<void(int, int, int, int)> PlayAnalytics::logLevelComplete;
std::function<void(const std::string&, const std::string&, int, int, int)> PlayAnalytics::logStoryComplete;
std::function<void(int, int, int, const std::string&, bool)> PlayAnalytics::levelLog;
std::function<void(const std::string&, int64_t)> PlayAnalytics::logEarnVirtualCurrency;
std::function<void(int, const std::string&, const std::string&, const std::string&, int64_t)>
    PlayAnalytics::resourceSourceLog;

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
    logEarnVirtualCurrency = nullptr;
    resourceSourceLog = nullptr;
}

void PlayAnalytics::EarnVirtualCurrency(const std::string& currency, int64_t amount) {
    if (logEarnVirtualCurrency)
        eng::CallLogged("PlayAnalytics::logEarnVirtualCurrency", [&] { logEarnVirtualCurrency(currency, amount); });
}

void PlayAnalytics::ResourceSource(int passedLevel, const std::string& itemType, const std::string& itemId,
                                   const std::string& currency, int64_t amount) {
    if (resourceSourceLog)
        eng::CallLogged("PlayAnalytics::resourceSourceLog",
                        [&] { resourceSourceLog(passedLevel, itemType, itemId, currency, amount); });
}
