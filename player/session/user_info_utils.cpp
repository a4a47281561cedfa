/*
 * Changes a player record in memory and saves it at chosen points. Materials and time-based values
 * are edited straight in the record's lists, while the client's own state goes through
 * EnsureHaveCustomData into JSON sections. Object and plain sections are edited in place and wait
 * for a later save; text sections are parsed into a copy that must be handed back through
 * StoreTextSection, which also saves. New sections and the default record copy their contents from
 * ConfigManager, so its tables must be filled before they are first made. Saving and broadcasting
 * go through the shared GameClient::Instance.
 */
#include "player/session/user_info_utils.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/log.hpp"
#include "player/config/config_manager.hpp"
#include "player/model/json_accessors.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/helpers/time_utils.hpp"

// Replaceable default: a shortage before the shop page installs its own function still has
// something to call.
std::function<void()> UserInfoUtils::openGoldShop = [] { NOT_YET_BUILT("PopupShop::Create"); };

namespace {

// These names are keys inside stored records. Changing one makes existing players' amounts or
// sections look absent.
constexpr const char* kGold = "Gold";
constexpr const char* kEnergy = "TheLuc";
constexpr const char* kUnlimitedEnergy = "TheLucUnlimit";
constexpr const char* kCounters = "Counter";
constexpr const char* kDailyCounters = "DailyCounters";
constexpr const char* kDailyGift = "DailyGiftData";
constexpr const char* kStories = "StoryDatas";
constexpr const char* kTutorials = "TutorialData";
constexpr const char* kJoinExtraLife = "JoinExtraLife";
constexpr const char* kLevelExtraLife = "LevelExtraLife";
constexpr const char* kTreasureClimb = "TreasureClimb";

// Sums that wrap like the counters' 64-bit and 32-bit arithmetic instead of overflowing.
int64_t WrappingAdd(int64_t a, int64_t b) {
    // Unsigned addition wraps by definition, where signed overflow would be undefined. The largest
    // int64_t plus 1 comes out as the smallest.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int32_t WrappingAdd32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// A 32-bit value plus an amount, held at the ends of the 32-bit range.
int32_t SaturatingAdd32(int32_t a, int64_t b) {
    // The amount is clamped before the addition so the 64-bit sum itself cannot overflow, and the
    // sum is clamped again for the result. With a = 10 and b = 5000000000, b becomes 2147483647,
    // the sum 2147483657 and the result 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Stores the session's record, when there is a session.
void SaveSession() {
    // Stores the record the client holds, not one passed in by the caller. A change to some other
    // UserInfo is not written by this call.
    if (GameClient* client = GameClient::Instance.Get()) client->SaveUserInfo();
}

// The member `name` of the object `section`, or null when absent or null.
eng::Json* PresentMember(eng::Json& section, const char* name) {
    // Folds "missing" and "null" into one answer, so callers test a single pointer. The pointer
    // leads into `section` and lasts no longer than that member.
    auto it = section.find(name);
    if (it == section.end() || it->is_null()) return nullptr;
    return &*it;
}

// The object member `name` of `section`, created empty when missing, null or of another kind.
eng::Json& EnsureObject(eng::Json& section, const char* name) {
    // Operator [] inserts a null when the name is missing, so the one check below covers missing
    // and null alike.
    eng::Json& member = section[name];
    if (!member.is_object()) {
        // Null is the normal first use and stays silent; another kind means stored content is
        // about to be dropped, which is worth a warning.
        if (!member.is_null()) {
            eng::Log::Warning(std::string("UserInfoUtils: section ") + name + " is not an object; starting it again");
        }
        member = eng::Json::object();
    }
    return member;
}

// The member `name` of `section`, created as `initial` when missing or null.
eng::Json& EnsureValue(eng::Json& section, const char* name, eng::Json initial) {
    // A value of another kind is left as it stands; turning it into a number or bool is up to the
    // reader's ToInt, ToLong or ToBoolean.
    eng::Json& member = section[name];
    if (member.is_null()) member = std::move(initial);
    return member;
}

// A section stored as JSON text: its record, or none when it is absent, null, not text, or text
// that does not hold such a record.
template <class T>
std::optional<T> ReadTextSection(eng::Json& custom, const char* name) {
    // An absent section returns before the warning, since that is normal for a new player. The log
    // entry is kept for content that exists but fails to parse or convert.
    const eng::Json* member = PresentMember(custom, name);
    if (!member) return std::nullopt;
    std::optional<eng::Json> inner;
    if (member->is_string()) inner = eng::TryParseJson(member->get_ref<const std::string&>());
    std::optional<T> record;
    if (inner) record = eng::FromJson<T>(*inner);
    if (!record) {
        eng::Log::Warning(std::string("UserInfoUtils: section ") + name + " could not be read; starting it again");
    }
    return record;
}

// Stores `record` as JSON text under `name`, then saves the session's record.
template <class T>
void StoreTextSection(UserInfo* uInfo, const char* name, const T& record) {
    // The section is fetched again here rather than passed in, so the callers need no JSON pointer
    // of their own and a null record ends the call before the save.
    eng::Json* custom = UserInfoUtils::EnsureHaveCustomData(uInfo);
    if (!custom) return;
    (*custom)[name] = eng::ToJsonText(record);
    SaveSession();
}

// The record of a text section; when it is absent or unreadable, `make()` stored (and saved).
template <class T, class Make>
T EnsureTextSection(UserInfo* uInfo, const char* name, Make make) {
    // A first read can therefore write and save. Later reads find the stored text and skip `make`.
    // Without a record the answer is a default T and nothing is stored.
    eng::Json* custom = UserInfoUtils::EnsureHaveCustomData(uInfo);
    if (!custom) return T{};
    if (auto stored = ReadTextSection<T>(*custom, name)) return std::move(*stored);
    T record = make();
    StoreTextSection(uInfo, name, record);
    return record;
}

// The treasure-climb object with its three members, each created as 0 when missing.
eng::Json& EnsureTreasureClimb(eng::Json& custom) {
    // The zeros give a new climb no players and the earliest join time, so IsTreasureClimbLive
    // answers false for it.
    eng::Json& climb = EnsureObject(custom, kTreasureClimb);
    for (const char* member : {"Level", "JoinTime", "PlayerCount"}) EnsureValue(climb, member, 0);
    return climb;
}

// Total is the check list's length at this moment and is stored with the entry; the other fields
// keep their defaults, so the chapter starts with nothing finished or claimed.
StoryData::Data NewStoryEntry(const StoryConfig& config) {
    StoryData::Data entry;
    entry.StoryName = config.StoryName;
    entry.Total = static_cast<int32_t>(config.CheckList.size());
    return entry;
}

}  // namespace

// ---- Materials and gold ----

MaterialData* UserInfoUtils::GetCurrentMaterial(UserInfo* uInfo, const std::string& name) {
    // With duplicate names the first entry wins, for reading and for adding alike.
    if (!uInfo || !uInfo->ListMaterials) return nullptr;
    for (MaterialData& material : *uInfo->ListMaterials) {
        if (material.Name == name) return &material;
    }
    return nullptr;
}

int64_t UserInfoUtils::GetCurrentGold(UserInfo* uInfo) {
    const MaterialData* gold = GetCurrentMaterial(uInfo, kGold);
    return gold ? gold->Num : 0;
}

bool UserInfoUtils::AddMaterial(UserInfo* uInfo, const std::string& name, int64_t amount) {
    if (!uInfo) return false;
    // An existing entry is changed in place and its sum wraps. No lower bound is applied, so a
    // negative amount can take the count below 0; check the cost first when spending.
    if (MaterialData* material = GetCurrentMaterial(uInfo, name)) {
        material->Num = WrappingAdd(material->Num, amount);
        return true;
    }
    if (!uInfo->ListMaterials) uInfo->ListMaterials = std::make_shared<UserInfo::MaterialList>();
    // Appending may move the list's storage, so a MaterialData pointer obtained earlier must not
    // be used after this.
    uInfo->ListMaterials->push_back(MaterialData{uInfo->GID, name, amount});
    return true;
}

bool UserInfoUtils::AddGold(UserInfo* uInfo, int64_t amount) { return AddMaterial(uInfo, kGold, amount); }

// A missing material fails even at cost 0, unlike gold, where a missing entry counts as 0 and
// meets that cost.
bool UserInfoUtils::VerifyEnoughMaterial(UserInfo* uInfo, const std::string& name, int64_t cost) {
    const MaterialData* material = GetCurrentMaterial(uInfo, name);
    return material && material->Num >= cost;
}

// Has a side effect on failure: it opens the shop, so it suits a purchase attempt rather than a
// silent check. A null record answers false without opening it.
bool UserInfoUtils::VerifyEnoughGold(UserInfo* uInfo, int64_t cost) {
    if (!uInfo) return false;
    if (GetCurrentGold(uInfo) >= cost) return true;
    if (openGoldShop) openGoldShop();
    return false;
}

bool UserInfoUtils::IsNoAdsToDay(UserInfo* uInfo) {
    const MaterialData* noAds = GetCurrentMaterial(uInfo, "NoAds");
    return noAds && noAds->Num > 0;
}

bool UserInfoUtils::IsAvatarUnlocked(UserInfo* uInfo, const std::string& avatar) {
    const MaterialData* material = GetCurrentMaterial(uInfo, "AVA_" + avatar);
    return material && material->Num > 0;
}

bool UserInfoUtils::IsFramesUnlocked(UserInfo* uInfo, const std::string& frame) {
    const MaterialData* material = GetCurrentMaterial(uInfo, frame);
    return material && material->Num > 0;
}

int32_t UserInfoUtils::GetCurrentPassedLevel(UserInfo* uInfo) {
    return uInfo && uInfo->Progress ? uInfo->Progress->CurLevel : 0;
}

std::shared_ptr<BattlePassData> UserInfoUtils::GetBattlePassData(UserInfo* uInfo) {
    return uInfo ? uInfo->BattlePass : nullptr;
}

// ---- Time-based values ----

GTTG* UserInfoUtils::UpdateGTTG(UserInfo*, GTTG* gttg, const eng::DateTime& now) {
    // The regeneration rate comes from the configuration, so a value without one is returned
    // unchanged.
    if (!gttg) return gttg;
    if (const auto config = ConfigManager::GetGiaTriThoiGianConfig(gttg->Name)) {
        gttg->UpdateByTime(now, GTTG::CycleInSeconds(config->RegenPerHour));
    }
    return gttg;
}

bool UserInfoUtils::AddGTTG(UserInfo* uInfo, const std::string& name, int32_t amount) {
    if (!uInfo) return false;
    // The configuration is checked before the list is created, so an unknown name leaves the
    // record untouched.
    const auto config = ConfigManager::GetGiaTriThoiGianConfig(name);
    if (!config) return false;
    if (!uInfo->ListGTTGs) uInfo->ListGTTGs = std::make_shared<UserInfo::GTTGList>();
    for (GTTG& value : *uInfo->ListGTTGs) {
        if (value.Name == name) {
            // Adds to the stored value as it stands, without regenerating it first. MaxVal is not
            // applied: 5 of 5 plus 3 gives 8.
            value.Val = SaturatingAdd32(value.Val, amount);
            return true;
        }
    }
    // A value the record lacks is treated as full before the amount applies. With a maximum of 5,
    // spending 1 (amount -1) creates it at 4, and granting 2 creates it at 7, with the clock
    // starting now.
    uInfo->ListGTTGs->push_back(
        GTTG{name, uInfo->GID, SaturatingAdd32(config->MaxValue, amount), config->MaxValue, TimeUtils::Now()});
    return true;
}

// ---- Reward grant ----

bool UserInfoUtils::TraThuong(UserInfo* uInfo, const CardReward* reward, const std::string&) {
    if (!uInfo || !reward) return false;
    for (const auto& [key, amount] : *reward) {
        // The configuration decides the route: a key it knows is a time-based value, and any other
        // key becomes a material, created if need be.
        if (ConfigManager::GetGiaTriThoiGianConfig(key)) {
            AddGTTG(uInfo, key, static_cast<int32_t>(amount));
            continue;
        }
        AddMaterial(uInfo, key, amount);
        // Reached only when the unlimited-energy key went in as a material. The fill sets the
        // energy to its maximum, so key order matters: with a maximum of 5, a later energy entry
        // of 2 ends at 7, while an earlier one is overwritten and ends at 5.
        if (key == kUnlimitedEnergy && uInfo->ListGTTGs) {
            for (GTTG& value : *uInfo->ListGTTGs) {
                if (value.Name == kEnergy) {
                    value.Val = value.MaxVal;
                    break;
                }
            }
        }
    }
    // Placed after the loop so that listeners see the whole reward at once and a reward of many
    // entries costs one broadcast and one save.
    if (GameClient* client = GameClient::Instance.Get()) client->OnUpdateUserInfo(true);
    SaveSession();
    return true;
}

// ---- Counters ----

eng::Json* UserInfoUtils::EnsureHaveGamerCountersData(UserInfo* uInfo) {
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    return custom ? &EnsureObject(*custom, kCounters) : nullptr;
}

int64_t UserInfoUtils::GetGamerCounter(UserInfo* uInfo, const std::string& name, int64_t def) {
    eng::Json* counters = EnsureHaveGamerCountersData(uInfo);
    if (!counters) return def;
    // `def` stands in for a missing name only; a stored value, even 0, is returned through ToLong.
    auto it = counters->find(name);
    return it == counters->end() ? def : ToLong(*it);
}

void UserInfoUtils::IncGamerCounter(UserInfo* uInfo, const std::string& name, int64_t inc, int64_t def) {
    // The right side of an assignment is evaluated first (C++17), so the old value is read before
    // [] inserts the name. Were it inserted first, GetGamerCounter would find a null instead of
    // answering `def`.
    if (eng::Json* counters = EnsureHaveGamerCountersData(uInfo)) {
        (*counters)[name] = WrappingAdd(GetGamerCounter(uInfo, name, def), inc);
    }
}

void UserInfoUtils::SetGamerCounter(UserInfo* uInfo, const std::string& name, int64_t value) {
    if (eng::Json* counters = EnsureHaveGamerCountersData(uInfo)) (*counters)[name] = value;
}

// Reading has a side effect: the first call on a new day zeroes the counters and writes them back,
// in memory. The result is a copy, so changes to it count once passed to ReplaceDailyCounters.
UserInfoUtils::DailyCounterInfo UserInfoUtils::GetDailyCounterInfo(UserInfo* uInfo) {
    DailyCounterInfo info;
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    if (!custom) return info;
    eng::Json& section = EnsureObject(*custom, kDailyCounters);
    if (const eng::Json* lastDay = PresentMember(section, "LastDay")) info.LastDay = ToInt(*lastDay);
    if (const eng::Json* counters = PresentMember(section, "Counters"); counters && counters->is_object()) {
        for (const auto& [name, value] : counters->items()) info.Counters[name] = ToInt(value);
    }
    const int32_t today = TimeUtils::Now().DayOfYear();
    // A section without "LastDay" reads as 0, which no day of the year equals, so it is stamped on
    // first use.
    if (info.LastDay != today) {
        // Names survive the reset with value 0. With "LastDay" 41, a counter at 3 and today 42,
        // the counter becomes 0, and later reads give 0 rather than their `def`.
        for (auto& [name, value] : info.Counters) value = 0;
        info.LastDay = today;
        ReplaceDailyCounters(uInfo, info);
    }
    return info;
}

void UserInfoUtils::ReplaceDailyCounters(UserInfo* uInfo, const DailyCounterInfo& info) {
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    if (!custom) return;
    eng::Json& section = EnsureObject(*custom, kDailyCounters);
    section["LastDay"] = info.LastDay;
    // With no counters to write, an existing "Counters" member stays as it was. Otherwise the
    // member is replaced whole, and names missing from `info` disappear.
    if (info.Counters.empty()) return;
    eng::Json counters = eng::Json::object();
    for (const auto& [name, value] : info.Counters) counters[name] = value;
    section["Counters"] = std::move(counters);
}

int32_t UserInfoUtils::IncDailyCounter(UserInfo* uInfo, const std::string& name, int32_t inc, int32_t def) {
    if (!uInfo) return def;
    // The day check runs before the addition, so an increment on a new day starts from 0: 3
    // yesterday plus 1 gives 1. A name not seen before starts from `def`: 5 plus 1 gives 6.
    DailyCounterInfo info = GetDailyCounterInfo(uInfo);
    auto it = info.Counters.find(name);
    const int32_t value = WrappingAdd32(it == info.Counters.end() ? def : it->second, inc);
    info.Counters[name] = value;
    ReplaceDailyCounters(uInfo, info);
    return value;
}

int32_t UserInfoUtils::GetDailyCounter(UserInfo* uInfo, const std::string& name, int32_t def) {
    const DailyCounterInfo info = GetDailyCounterInfo(uInfo);
    auto it = info.Counters.find(name);
    return it == info.Counters.end() ? def : it->second;
}

// ---- Sections ----

eng::Json* UserInfoUtils::EnsureHaveCustomData(UserInfo* uInfo) {
    // Entry point for the section methods. Whatever is created here stays in memory until
    // something saves the record.
    if (!uInfo) return nullptr;
    if (!uInfo->CustomData) uInfo->CustomData = std::make_shared<eng::Json>(eng::Json::object());
    if (!uInfo->CustomData->is_object()) {
        eng::Log::Warning("UserInfoUtils: the record's custom data is not an object; starting it again");
        *uInfo->CustomData = eng::Json::object();
    }
    return uInfo->CustomData.get();
}

DailyGiftData UserInfoUtils::EnsureHaveDailyGiftData(UserInfo* uInfo) {
    return EnsureTextSection<DailyGiftData>(uInfo, kDailyGift, [] {
        DailyGiftData data;
        // The earliest possible time, so any real reset time compares as later.
        data.ResetTime = eng::DateTime::MinValue();
        for (const auto& [key, config] : ConfigManager::DailyGiftConfigs) {
            // Keyed by the code name, not the configuration key; SaveClaimDailyGift looks gifts up
            // by the same name.
            data.Datas[config.CodeName] = DailyGiftData::Data{config.CodeName, false};
        }
        return data;
    });
}

void UserInfoUtils::SaveDailyGiftData(UserInfo* uInfo, const DailyGiftData& data) {
    StoreTextSection(uInfo, kDailyGift, data);
}

void UserInfoUtils::SaveClaimDailyGift(UserInfo* uInfo, const std::string& giftName) {
    if (!uInfo) return;
    // This is a parsed copy, so the claim takes effect only through the save at the end.
    DailyGiftData data = EnsureHaveDailyGiftData(uInfo);
    auto it = data.Datas.find(giftName);
    if (it == data.Datas.end()) return;
    it->second.Claimed = true;
    SaveDailyGiftData(uInfo, data);
}

StoryData UserInfoUtils::EnsureHaveStoryData(UserInfo* uInfo) {
    return EnsureTextSection<StoryData>(uInfo, kStories, [] {
        StoryData data;
        for (const auto& [key, config] : ConfigManager::StoryConfigs) data.Datas.push_back(NewStoryEntry(config));
        return data;
    });
}

void UserInfoUtils::AddNewStory(UserInfo* uInfo) {
    if (!uInfo) return;
    StoryData data = EnsureHaveStoryData(uInfo);
    // Comparing the counts first avoids the name search and the save once there are as many
    // entries as chapters.
    if (data.Datas.size() >= ConfigManager::StoryConfigs.size()) return;
    // New entries are gathered apart and appended together, so existing ones keep their place and
    // progress and the new ones follow in configuration order.
    std::vector<StoryData::Data> added;
    for (const auto& [key, config] : ConfigManager::StoryConfigs) {
        const bool known = std::any_of(data.Datas.begin(), data.Datas.end(),
                                       [&key = key](const StoryData::Data& entry) { return entry.StoryName == key; });
        if (!known) added.push_back(NewStoryEntry(config));
    }
    data.Datas.insert(data.Datas.end(), added.begin(), added.end());
    SaveStoryData(uInfo, data);
}

void UserInfoUtils::SaveStoryData(UserInfo* uInfo, const StoryData& data) { StoreTextSection(uInfo, kStories, data); }

bool UserInfoUtils::HasJoinExtraLife(UserInfo* uInfo) {
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    // Asking creates the flag as false in memory when it is missing, without saving.
    return custom && ToBoolean(EnsureValue(*custom, kJoinExtraLife, false));
}

void UserInfoUtils::JoinExtraLife(UserInfo* uInfo) {
    // Memory only: the join is lost unless a later operation saves the record.
    if (eng::Json* custom = EnsureHaveCustomData(uInfo)) (*custom)[kJoinExtraLife] = true;
}

int32_t UserInfoUtils::GetLevelExtraLife(UserInfo* uInfo) {
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    return custom ? ToInt(EnsureValue(*custom, kLevelExtraLife, 0)) : 0;
}

void UserInfoUtils::SaveLevelExtraLife(UserInfo* uInfo, int32_t n) {
    if (eng::Json* custom = EnsureHaveCustomData(uInfo)) (*custom)[kLevelExtraLife] = n;
}

UserInfoUtils::TreasureClimbData UserInfoUtils::GetTreasureClimbData(UserInfo* uInfo) {
    TreasureClimbData data;
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    if (!custom) return data;
    // The members are created first because [] on a const JSON object must not be given a missing
    // key.
    const eng::Json& climb = EnsureTreasureClimb(*custom);
    data.Level = ToInt(climb["Level"]);
    data.JoinTime = eng::DateTime(ToLong(climb["JoinTime"]), eng::DateTimeKind::Utc);
    data.PlayerCount = ToInt(climb["PlayerCount"]);
    return data;
}

void UserInfoUtils::UpdateTreasureClimbData(UserInfo* uInfo, const TreasureClimbData& data) {
    eng::Json* custom = EnsureHaveCustomData(uInfo);
    if (!custom) return;
    eng::Json& climb = EnsureTreasureClimb(*custom);
    climb["Level"] = data.Level;
    // Ticks carry no time zone, and GetTreasureClimbData reads them back as UTC, so JoinTime has
    // to be UTC here.
    climb["JoinTime"] = data.JoinTime.Ticks();
    climb["PlayerCount"] = data.PlayerCount;
}

int32_t UserInfoUtils::GetLevelJackpotStreak(UserInfo* uInfo) {
    if (!uInfo) return -1;
    const TreasureClimbData climb = GetTreasureClimbData(uInfo);
    // Floor 0 is a valid answer, hence -1 for "no live climb". With a TreasureLevel of 7, a live
    // climb on floor 3 gives 3, and one on floor 7 gives -1.
    return climb.Level < ConfigManager::OtherConfig.TreasureLevel && IsTreasureClimbLive(climb) ? climb.Level : -1;
}

bool UserInfoUtils::IsTreasureClimbLive(const TreasureClimbData& climb) {
    // The comparison is strict: a join exactly 24 hours ago has ended, while one 23 hours 59
    // minutes ago still runs if players are left.
    return climb.JoinTime > TimeUtils::Now().AddDays(-1) && climb.PlayerCount > 0;
}

UserInfoUtils::TutorialData UserInfoUtils::GetTutorialData(UserInfo* uInfo) {
    return EnsureTextSection<TutorialData>(uInfo, kTutorials, [] { return TutorialData{}; });
}

void UserInfoUtils::SaveTutorialData(UserInfo* uInfo, const TutorialData& data) {
    StoreTextSection(uInfo, kTutorials, data);
}

// ---- The default record ----

UserInfo UserInfoUtils::GenerateDefaultUserInfo(const std::string& profileID) {
    // Read once so that the server time, registration, last login and regeneration clocks all
    // start from the same instant.
    const eng::DateTime now = TimeUtils::Now();
    UserInfo u;
    u.ServerTimeTick = now.Ticks();
    u.Gamer = std::make_shared<GamerData>();
    u.Gamer->Name = profileID;
    u.Gamer->Lang = ConfigManager::language;
    u.Gamer->Platform = "android";
    u.Gamer->RegisterTime = now;
    u.Gamer->LastLoginTime = now;
    u.ListGTTGs = std::make_shared<UserInfo::GTTGList>();
    for (const GiaTriThoiGianConfig& config : ConfigManager::GetGiaTriThoiGianConfigs()) {
        // The owner id is 0 here and in the materials below. Nothing is saved or installed in the
        // session; the caller receives the record by value.
        u.ListGTTGs->push_back(GTTG{config.Name, 0, config.MaxValue, config.MaxValue, now});
    }
    u.ListMaterials = std::make_shared<UserInfo::MaterialList>();
    for (const auto& [name, amount] : ConfigManager::GetStartResources()) {
        u.ListMaterials->push_back(MaterialData{0, name, amount});
    }
    u.ListMails = std::make_shared<UserInfo::MailList>();
    u.ListOffers = std::make_shared<UserInfo::OfferList>();
    u.Progress = std::make_shared<ProgressData>();
    return u;
}
