#include "play/flow/play_analytics.hpp"

#include "engine/core/call_logged.hpp"

std::function<void(int, int64_t)> PlayAnalytics::logLevelStart;
std::function<void(const std::string&, const std::string&)> PlayAnalytics::logStoryStart;

void PlayAnalytics::LevelStart(int level, int64_t gold) {
    if (logLevelStart) eng::CallLogged("PlayAnalytics::logLevelStart", [&] { logLevelStart(level, gold); });
}

void PlayAnalytics::StoryStart(const std::string& story, const std::string& chapter) {
    if (logStoryStart) eng::CallLogged("PlayAnalytics::logStoryStart", [&] { logStoryStart(story, chapter); });
}

void PlayAnalytics::ResetForTests() {
    logLevelStart = nullptr;
    logStoryStart = nullptr;
}
