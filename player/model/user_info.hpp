#pragma once
// UserInfo: the player's whole record. The same JSON text is the local save and the record
// that travels to and from the game server: the two fixed part lists "ALL_PROPS" and
// "RES_PROPS" first, then the fields below in declaration order, absent parts as null and
// date-times as "MM/dd/yyyy HH:mm:ss" (UTC).
//
//     std::string text = eng::ToJsonText(record);
//     std::optional<UserInfo> back = eng::FromJsonText<UserInfo>(text);   // none when malformed
//     live.Update(&answer);   // takes over the answer's parts (shared, not copied)
//
// Parts are held through shared pointers: null is absent, and after a merge the live record and
// the merged one share the same part objects. `Rewards` is one list object that the session
// points at for the pending-reward display. Copying a UserInfo copies the pointers only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/battle_pass_data.hpp"
#include "player/model/general_reward.hpp"
#include "player/model/gttg.hpp"
#include "player/model/record_parts.hpp"
#include "player/model/win_streak2_data.hpp"
#include "player/server/mail_data.hpp"
#include "player/server/offer_store_data.hpp"

class UserInfo {
public:
    using GTTGList = std::vector<GTTG>;
    using MailList = std::vector<Zembra::Networks::Data::MailData>;
    using MaterialList = std::vector<MaterialData>;
    using OfferList = std::vector<Zembra::Networks::Data::OfferStoreData>;
    using RewardList = std::vector<GeneralReward>;

    /// Every part name; the parts that login, resource sync and win-streak claim ask for.
    static inline const std::vector<std::string> ALL_PROPS{"gamer",    "gttg",       "material", "offers",
                                                           "mail",     "progress",   "rushracing",
                                                           "winstreak2", "custom",   "battlepass"};
    /// The resource parts.
    static inline const std::vector<std::string> RES_PROPS{"gamer", "gttg", "material", "progress"};

    /// The player's id on the game server; 0 until the server assigns one.
    int64_t GID = 0;
    /// The producer's clock in ticks since 0001-01-01 (UTC) when the record was made.
    int64_t ServerTimeTick = 0;
    std::shared_ptr<GamerData> Gamer;
    /// Time-based values (energy "TheLuc" and the like).
    std::shared_ptr<GTTGList> ListGTTGs;
    std::shared_ptr<MailList> ListMails;
    std::shared_ptr<MaterialList> ListMaterials;
    /// Per-offer purchase counts.
    std::shared_ptr<OfferList> ListOffers;
    std::shared_ptr<ProgressData> Progress;
    /// The public profile; it stays local (never taken over by a merge).
    std::shared_ptr<UserDisplay> Display;
    /// The client's own sections, a JSON object (read as whatever JSON value the text holds).
    std::shared_ptr<eng::Json> CustomData;
    std::shared_ptr<WinStreak2Data> WinStreak2;
    std::shared_ptr<BattlePassData> BattlePass;
    /// Rewards granted by the server and not yet shown; a new record starts with an empty list
    /// (a record read from JSON holding null here has none).
    std::shared_ptr<RewardList> Rewards = std::make_shared<RewardList>();

    /// Every field at its default, parts absent, `Rewards` an empty list.
    UserInfo() = default;

    /// Merges `other` (nothing for null): its non-null parts replace these (shared, not
    /// copied), except `Display`; its pending rewards are appended in order (not when it is
    /// this record or shares its list); its `CustomData` replaces this one when present; its
    /// `GID` is taken only while this one is 0. `ServerTimeTick` is not merged.
    void Update(const UserInfo* other);

    /// Counts one more win: a streak of 0 starts at `curLevel`. Null without a streak part.
    std::shared_ptr<WinStreak2Data> IncreaseWinStreak(int32_t curLevel);
    /// Sets the streak to 0 (when the part exists); returns the part.
    std::shared_ptr<WinStreak2Data> ResetWinStreak();
    /// Drops the streak to the highest milestone it has reached (0 when none). Null without a
    /// streak part.
    std::shared_ptr<WinStreak2Data> DownWinstreak();

    ZG_JSON_FIELDS(UserInfo, ALL_PROPS, RES_PROPS, GID, ServerTimeTick, Gamer, ListGTTGs, ListMails, ListMaterials,
                   ListOffers, Progress, Display, CustomData, WinStreak2, BattlePass, Rewards)
};
