#pragma once
// UserInfoUtils: the operations every feature uses to read and change a player record:
// materials and gold, time-based values, the reward grant `TraThuong`, per-player and per-day
// counters, and the client's own sections of `CustomData`. The default record of a new player
// is made here too.
//
//     UserInfo* u = GameClient::Instance->UInfo.get();
//     UserInfoUtils::AddGold(u, 50);                       // memory only
//     UserInfoUtils::TraThuong(u, &reward, "story_complete"); // pays, broadcasts once, saves once
//
// Most operations change the record in memory only. Those documented as "saves" end by storing
// the session's record (`GameClient::SaveUserInfo`); `TraThuong` also broadcasts the change.
// Every operation accepts a null record and then does nothing or answers neutrally.
//
// `CustomData` sections (a section of the wrong JSON kind counts as absent):
//   "Counter"        object: name -> 64-bit per-player counter
//   "DailyCounters"  object: "LastDay" (UTC day of the year), "Counters" (name -> 32-bit)
//   "DailyGiftData"  text holding the JSON of DailyGiftData
//   "StoryDatas"     text holding the JSON of StoryData
//   "TutorialData"   text holding the JSON of UserInfoUtils::TutorialData
//   "JoinExtraLife"  bool;  "LevelExtraLife" number
//   "TreasureClimb"  object: "Level", "JoinTime" (UTC ticks), "PlayerCount"
// The text sections are parsed again on every read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"
#include "player/model/user_info.hpp"

/// The daily-gift state kept in the section "DailyGiftData".
struct DailyGiftData {
    /// One gift of the day.
    struct Data {
        std::string CodeName;
        bool Claimed = false;

        ZG_JSON_FIELDS(Data, CodeName, Claimed)
    };

    /// Local date-time at which the claims reset.
    eng::DateTime ResetTime;
    /// True while a reset is pending.
    bool NeedReset = false;
    /// The gifts by code name, in configuration order.
    eng::OrderedMap<std::string, Data> Datas;

    ZG_JSON_FIELDS(DailyGiftData, ResetTime, NeedReset, Datas)
};

/// The story-chapter progress kept in the section "StoryDatas".
struct StoryData {
    /// Progress of one chapter.
    struct Data {
        std::string StoryName;
        /// True once the chapter was bought with tickets.
        bool UnlockByGold = false;
        /// Names of the finished short stories.
        std::vector<std::string> ShortStoryCompletes;
        /// Length of the chapter's check list.
        int32_t Total = 0;
        /// Display order, recomputed when the chapters are drawn.
        int32_t SortPoint = 0;
        bool ClaimedReward = false;

        /// Number of finished short stories.
        int32_t Process() const { return static_cast<int32_t>(ShortStoryCompletes.size()); }

        ZG_JSON_FIELDS(Data, StoryName, UnlockByGold, ShortStoryCompletes, Total, SortPoint, ClaimedReward)
    };

    /// One entry per configured chapter.
    std::vector<Data> Datas;

    ZG_JSON_FIELDS(StoryData, Datas)
};

class UserInfoUtils {
public:
    /// The per-day counters and the UTC day of the year they count for.
    struct DailyCounterInfo {
        int32_t LastDay = 0;
        eng::OrderedMap<std::string, int32_t> Counters;
    };

    /// The treasure-climb state.
    struct TreasureClimbData {
        /// Floor reached.
        int32_t Level = 0;
        /// When the player joined (UTC).
        eng::DateTime JoinTime;
        /// Players left in the climb.
        int32_t PlayerCount = 0;
    };

    /// The finished tutorials, kept in the section "TutorialData".
    struct TutorialData {
        std::vector<int32_t> CompleteIndexs;

        ZG_JSON_FIELDS(TutorialData, CompleteIndexs)
    };

    /// Opens the shop on its gold-pack area when gold runs short. The shop page installs it
    /// (it lives in a module above this one); until then a shortage is only logged.
    static std::function<void()> openGoldShop;

    // Materials and gold.
    /// The first material named exactly `name`, or null. Points into the record's list: valid
    /// until the list changes.
    static MaterialData* GetCurrentMaterial(UserInfo* uInfo, const std::string& name);
    /// The "Gold" amount, 0 when absent.
    static int64_t GetCurrentGold(UserInfo* uInfo);
    /// Adds `amount` to the material, appending it (with the record's GID) when there is none.
    /// False only without a record.
    static bool AddMaterial(UserInfo* uInfo, const std::string& name, int64_t amount);
    /// AddMaterial with "Gold".
    static bool AddGold(UserInfo* uInfo, int64_t amount);
    /// True when the material exists with at least `cost`.
    static bool VerifyEnoughMaterial(UserInfo* uInfo, const std::string& name, int64_t cost);
    /// True when gold is at least `cost`; otherwise opens the gold shop and answers false.
    static bool VerifyEnoughGold(UserInfo* uInfo, int64_t cost);
    /// True while ad-free hours ("NoAds") remain.
    static bool IsNoAdsToDay(UserInfo* uInfo);
    /// True when the avatar's material "AVA_" + `avatar` is above 0.
    static bool IsAvatarUnlocked(UserInfo* uInfo, const std::string& avatar);
    /// True when the material named by the frame code is above 0.
    static bool IsFramesUnlocked(UserInfo* uInfo, const std::string& frame);
    /// Campaign levels passed (`Progress.CurLevel`), 0 without progress.
    static int32_t GetCurrentPassedLevel(UserInfo* uInfo);
    /// The battle-pass part, or null.
    static std::shared_ptr<BattlePassData> GetBattlePassData(UserInfo* uInfo);

    // Time-based values.
    /// Regenerates `gttg` up to `now` when its configuration exists; returns `gttg`.
    static GTTG* UpdateGTTG(UserInfo* uInfo, GTTG* gttg, const eng::DateTime& now);
    /// Adds `amount` to a configured time-based value (no ceiling; negative spends), appending
    /// it full plus `amount` when the record lacks it. False without a configuration or record.
    static bool AddGTTG(UserInfo* uInfo, const std::string& name, int32_t amount);

    // Reward grant.
    /// Pays every entry of `reward` in its key order (time-based values through AddGTTG, the rest
    /// as materials; unlimited-energy time also fills the energy), then broadcasts the change once
    /// with the pending-reward display and saves once. False (nothing changed) without a reward
    /// or record. `desc` names the reason and is not used further.
    static bool TraThuong(UserInfo* uInfo, const CardReward* reward, const std::string& desc);

    // Counters.
    /// The "Counter" section, created empty when missing; null without a record.
    static eng::Json* EnsureHaveGamerCountersData(UserInfo* uInfo);
    /// A per-player counter, or `def` when absent.
    static int64_t GetGamerCounter(UserInfo* uInfo, const std::string& name, int64_t def);
    /// Counter = (its value, or `def` when absent) + `inc`.
    static void IncGamerCounter(UserInfo* uInfo, const std::string& name, int64_t inc, int64_t def);
    /// Sets a per-player counter.
    static void SetGamerCounter(UserInfo* uInfo, const std::string& name, int64_t value);
    /// The per-day counters; on a new UTC day every counter is reset to 0 and written back.
    static DailyCounterInfo GetDailyCounterInfo(UserInfo* uInfo);
    /// Writes "LastDay" and, when `info` has any, all its counters back into the section.
    static void ReplaceDailyCounters(UserInfo* uInfo, const DailyCounterInfo& info);
    /// Per-day counter = (its value, or `def` when absent) + `inc`; returns the new value.
    static int32_t IncDailyCounter(UserInfo* uInfo, const std::string& name, int32_t inc, int32_t def);
    /// A per-day counter (after the day check), or `def` when absent.
    static int32_t GetDailyCounter(UserInfo* uInfo, const std::string& name, int32_t def);

    // Sections.
    /// The record's `CustomData` object, created empty when missing; null without a record.
    static eng::Json* EnsureHaveCustomData(UserInfo* uInfo);
    /// The daily-gift state; when the section is missing, one unclaimed gift per configured gift
    /// (in configuration order), stored and saved.
    static DailyGiftData EnsureHaveDailyGiftData(UserInfo* uInfo);
    /// Stores the daily-gift state; saves.
    static void SaveDailyGiftData(UserInfo* uInfo, const DailyGiftData& data);
    /// Marks the gift claimed and stores the state (saves); an unknown gift changes nothing.
    static void SaveClaimDailyGift(UserInfo* uInfo, const std::string& giftName);
    /// The story progress; when the section is missing, one entry per configured chapter (in
    /// configuration order), stored and saved.
    static StoryData EnsureHaveStoryData(UserInfo* uInfo);
    /// While there are fewer entries than chapters, appends one for each chapter whose key no
    /// entry names, then stores the progress (saves).
    static void AddNewStory(UserInfo* uInfo);
    /// Stores the story progress; saves.
    static void SaveStoryData(UserInfo* uInfo, const StoryData& data);
    /// Whether the player joined the extra-life event (created false).
    static bool HasJoinExtraLife(UserInfo* uInfo);
    /// Joins the extra-life event.
    static void JoinExtraLife(UserInfo* uInfo);
    /// Wins counted in the extra-life event (created 0).
    static int32_t GetLevelExtraLife(UserInfo* uInfo);
    /// Sets the wins counted in the extra-life event.
    static void SaveLevelExtraLife(UserInfo* uInfo, int32_t n);
    /// The treasure-climb state (missing members created as 0).
    static TreasureClimbData GetTreasureClimbData(UserInfo* uInfo);
    /// Writes the treasure-climb state back (memory only).
    static void UpdateTreasureClimbData(UserInfo* uInfo, const TreasureClimbData& data);
    /// The climb's floor while the climb is live (below the top floor, joined less than a day
    /// ago, players left), else -1.
    static int32_t GetLevelJackpotStreak(UserInfo* uInfo);
    /// True while `climb` runs: joined less than a day ago, with players left.
    static bool IsTreasureClimbLive(const TreasureClimbData& climb);
    /// The finished tutorials; when the section is missing an empty list, stored and saved.
    static TutorialData GetTutorialData(UserInfo* uInfo);
    /// Stores the finished tutorials; saves.
    static void SaveTutorialData(UserInfo* uInfo, const TutorialData& data);

    /// The record of a new player: the configured time-based values full, the start resources,
    /// empty mails, offers and progress, an account named `profileID`, all times now (UTC).
    static UserInfo GenerateDefaultUserInfo(const std::string& profileID);
};
