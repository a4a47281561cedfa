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

    static void LevelStart(int level, int64_t gold);
    static void StoryStart(const std::string& story, const std::string& chapter);
    static void ResetForTests();
};
