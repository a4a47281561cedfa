/*
 * Forwards the play flow's events to replaceable hooks. Each event has a static std::function and
 * a method that tests it and, when it is set, calls it through eng::CallLogged under the hook's
 * own name. The hooks are shared by the whole program and start empty, so an event raised before
 * its handler is installed is dropped, not queued. Arguments pass through unchecked and unchanged.
 */
#include "play/flow/play_analytics.hpp"

#include "engine/core/call_logged.hpp"

// Storage for the hooks the class declares. A default-built std::function is empty and tests
// false. A handler is installed by assignment, so a second one replaces the first instead of
// joining it.
std::function<void(int, int64_t)> PlayAnalytics::logLevelStart;
std::function<void(const std::string&, const std::string&)> PlayAnalytics::logStoryStart;
std::function<void(int, int, int, int)> PlayAnalytics::logLevelComplete;
std::function<void(const std::string&, const std::string&, int, int, int)> PlayAnalytics::logStoryComplete;
std::function<void(int, int, int, const std::string&, bool)> PlayAnalytics::levelLog;
std::function<void(const std::string&, const std::string&, int64_t)> PlayAnalytics::logSpendVirtualCurrency;
std::function<void(const std::string&, int64_t)> PlayAnalytics::logEarnVirtualCurrency;
std::function<void(int, PlayAnalytics::Flow, const std::string&, const std::string&, const std::string&, int64_t)>
    PlayAnalytics::resourceLog;
std::function<void(int, int, int, int, int)> PlayAnalytics::logLevelFail;
std::function<void(const std::string&, const std::string&, int, int, int, int)> PlayAnalytics::logStoryFail;
std::function<void(int, const std::string&)> PlayAnalytics::logTutStart;
std::function<void(int, const std::string&)> PlayAnalytics::logTutEnd;

void PlayAnalytics::LevelStart(int level, int64_t gold) {
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    // The lambda captures the arguments by reference, so it must not be kept beyond this method's
    // return.
    if (logLevelStart) eng::CallLogged("PlayAnalytics::logLevelStart", [&] { logLevelStart(level, gold); });
}

void PlayAnalytics::StoryStart(const std::string& story, const std::string& chapter) {
    if (logStoryStart) eng::CallLogged("PlayAnalytics::logStoryStart", [&] { logStoryStart(story, chapter); });
}

// Four ints in a row: the compiler accepts a swapped pair. LevelComplete(12, 2, 95, 3) reports
// level 12 won with 2 power-ups in 95 seconds and 3 hearts left.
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

// Raises the spend event alone; a caller that also wants a resource record has to call ResourceLog
// itself.
void PlayAnalytics::SpendVirtualCurrency(const std::string& item, const std::string& currency, int64_t value) {
    if (logSpendVirtualCurrency)
        eng::CallLogged("PlayAnalytics::logSpendVirtualCurrency",
                        [&] { logSpendVirtualCurrency(item, currency, value); });
}

void PlayAnalytics::EarnVirtualCurrency(const std::string& currency, int64_t value) {
    if (logEarnVirtualCurrency)
        eng::CallLogged("PlayAnalytics::logEarnVirtualCurrency", [&] { logEarnVirtualCurrency(currency, value); });
}

// The direction travels in `flow`; the sign of `amount` is neither checked nor adjusted here.
void PlayAnalytics::ResourceLog(int passedLevel, Flow flow, const std::string& itemType, const std::string& itemId,
                                const std::string& currency, int64_t amount) {
    if (resourceLog)
        eng::CallLogged("PlayAnalytics::resourceLog",
                        [&] { resourceLog(passedLevel, flow, itemType, itemId, currency, amount); });
}

// The total comes before the part: LevelFail(12, 20, 15, 1, 90) means 15 of 20 seats were filled.
void PlayAnalytics::LevelFail(int level, int totalChars, int completeChars, int powerUps, int seconds) {
    if (logLevelFail)
        eng::CallLogged("PlayAnalytics::logLevelFail",
                        [&] { logLevelFail(level, totalChars, completeChars, powerUps, seconds); });
}

void PlayAnalytics::StoryFail(const std::string& story, const std::string& chapter, int totalChars, int completeChars,
                              int powerUps, int seconds) {
    if (logStoryFail)
        eng::CallLogged("PlayAnalytics::logStoryFail",
                        [&] { logStoryFail(story, chapter, totalChars, completeChars, powerUps, seconds); });
}

void PlayAnalytics::TutStart(int id, const std::string& name) {
    if (logTutStart) eng::CallLogged("PlayAnalytics::logTutStart", [&] { logTutStart(id, name); });
}

// Start and end are independent events: nothing here checks that a TutStart with the same id came
// before.
void PlayAnalytics::TutEnd(int id, const std::string& name) {
    if (logTutEnd) eng::CallLogged("PlayAnalytics::logTutEnd", [&] { logTutEnd(id, name); });
}

// Empties every hook, so that a handler installed by one test can't be called in the next. A new
// hook needs its own line here.
void PlayAnalytics::ResetForTests() {
    logLevelStart = nullptr;
    logStoryStart = nullptr;
    logLevelComplete = nullptr;
    logStoryComplete = nullptr;
    levelLog = nullptr;
    logSpendVirtualCurrency = nullptr;
    logEarnVirtualCurrency = nullptr;
    resourceLog = nullptr;
    logLevelFail = nullptr;
    logStoryFail = nullptr;
    logTutStart = nullptr;
    logTutEnd = nullptr;
    logShopOpen = nullptr;
    logOpenJackpotStreak = nullptr;
}

// ResetForTests can name these two hooks above their definitions because the class has already
// declared them.
std::function<void(int)> PlayAnalytics::logShopOpen;
std::function<void()> PlayAnalytics::logOpenJackpotStreak;

void PlayAnalytics::ShopOpen(int levelsPassed) {
    if (logShopOpen) eng::CallLogged("PlayAnalytics::logShopOpen", [&] { logShopOpen(levelsPassed); });
}

void PlayAnalytics::OpenJackpotStreak() {
    // This event has no arguments to bind, so the hook itself is handed over without a lambda.
    if (logOpenJackpotStreak) eng::CallLogged("PlayAnalytics::logOpenJackpotStreak", logOpenJackpotStreak);
}
