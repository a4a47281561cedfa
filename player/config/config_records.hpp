#pragma once
// The smaller configuration records: avatars and frames ("Configs/AvatarConfig"), story chapters
// ("Configs/StoryConfigs"), daily gifts ("Configs/DailyGiftConfigs") and the clue list of one
// level (parsed from the level's clue JSON).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"

struct AvatarConfig {
    /// Normal avatars, always available.
    std::vector<std::string> Norm;
    /// VIP avatars, available once won.
    std::vector<std::string> VIP;
    std::vector<std::string> NormFrames;
    std::vector<std::string> VIPFrames;

    /// The VIP or the normal list with even odds, then a uniformly random entry of it (empty
    /// text when that list is empty).
    std::string GetRandomAva() const;
    /// The same over VIPFrames and NormFrames.
    std::string GetRandomFrame() const;

    ZG_JSON_FIELDS(AvatarConfig, Norm, VIP, NormFrames, VIPFrames)
};

/// One story chapter.
struct StoryConfig {
    std::string StoryName;
    /// Above 0: shown but not yet playable.
    int32_t ComingSoon = 0;
    /// Campaign level that unlocks the chapter.
    int32_t LevelUnlock = 0;
    /// Its short stories, in play order.
    std::vector<std::string> CheckList;
    /// Paid once when the chapter is completed.
    CardReward Rewards;

    ZG_JSON_FIELDS(StoryConfig, StoryName, ComingSoon, LevelUnlock, CheckList, Rewards)
};

struct DailyGiftConfig {
    std::string CodeName;
    CardReward Rewards;

    ZG_JSON_FIELDS(DailyGiftConfig, CodeName, Rewards)
};

/// The clue list of one level.
struct ClueConfig {
    std::string LevelPref;
    std::vector<std::string> Clues;

    ZG_JSON_FIELDS(ClueConfig, LevelPref, Clues)
};
