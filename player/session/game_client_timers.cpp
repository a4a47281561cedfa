// The session's timed materials, the banner decision and the no-ads bundle timing.
//
// The timed materials are consumed against stored pivots (UTC ticks in the preference store):
// each check takes the whole units (hours, seconds) that passed since the pivot and moves the
// pivot by exactly as many units, so the part of a unit carries over to the next check.

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/time.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/time_utils.hpp"

namespace {

constexpr float kNoAdsInterval = 30;
constexpr float kUnlimitedInterval = 1;
constexpr float kBannerInterval = 1;
// Seconds until the next banner decision after an offer of the bundle, in place of the usual one.
constexpr float kBannerAfterOffer = 5;
constexpr const char* kNoAdsPivotKey = "ThoiGianCheckAds";
constexpr const char* kNoAds = "NoAds";
constexpr const char* kUnlimitedEnergy = "TheLucUnlimit";
constexpr const char* kShowAdBundle = "ShowAdBundle";
constexpr const char* kDayShowNoAd = "DayShowNoAd";
constexpr const char* kTimeNoAd = "TimeNoAd";
constexpr const char* kShowAdToday = "ShowAdToday";

// The GID in the key keeps the pivots of different players on one device apart: GID 42 reads
// "ThoiGianCheckAds42".
std::string NoAdsPivotKey(int64_t gid) { return kNoAdsPivotKey + std::to_string(gid); }

// What a consumption step did.
enum class Consumed { Nothing, Changed, UsedUp };

// Takes the whole `unitTicks` units passed since the pivot under `key` off the material `name`.
Consumed ConsumeTimedMaterial(UserInfo* record, const char* name, const std::string& key, int64_t unitTicks) {
    // Without a material list the stock is unknown, so the pivot is left untouched rather than
    // deleted as used up.
    if (!record || !record->ListMaterials || record->ListMaterials->empty()) return Consumed::Nothing;
    MaterialData* material = UserInfoUtils::GetCurrentMaterial(record, name);
    // A spent material must not keep its pivot: otherwise units granted later would be charged for
    // the time that passed while there were none.
    if (!material || material->Num <= 0) {
        if (eng::Prefs::HasKey(key)) eng::Prefs::DeleteKey(key);
        return Consumed::UsedUp;
    }
    const int64_t now = TimeUtils::Now().Ticks();
    int64_t start = eng::Prefs::HasKey(key) ? eng::Prefs::GetLong(key, now) : now;
    if (start <= 0) {
        // No real time lies before year 1: the stored pivot is damaged, so a new unit starts now.
        eng::Log::Warning("GameClient: the stored pivot \"" + key + "\" is not a time; it starts again now");
        start = now;
    }
    // This stores the first pivot, or replaces a damaged one, so that later checks have a fixed
    // start to measure from.
    if (start == now) eng::Prefs::SetLong(key, now);
    // A pivot in the future means the clock was moved back. Nothing is taken and the pivot stays
    // until the clock has passed it again.
    if (start > now) return Consumed::Nothing;
    // Only whole units count. With hour units, a pivot at 10:00 and a check at 12:25 give 2 units:
    // a stock of 5 becomes 3, the pivot moves to 12:00 and the 25 minutes count towards the next
    // hour.
    const int64_t units = (now - start) / unitTicks;
    if (units <= 0) return Consumed::Nothing;
    // A long absence can cover more units than are left, so the stock stops at 0. That check still
    // reports Changed; the next one finds the stock empty and deletes the pivot.
    material->Num = std::max<int64_t>(material->Num - units, 0);
    eng::Prefs::SetLong(key, start + units * unitTicks);
    return Consumed::Changed;
}

// Counters are 64-bit while the configuration lookups take an int, so an oversized counter is held
// at the limit instead of wrapping.
int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Runs `check` when `countdown` is due and restarts it at `restart`; else counts it down.
template <class F>
void RunCountdown(float& countdown, float restart, float dt, F&& check) {
    // The countdowns start at 0, so each check runs on the first frame. The restart value is set
    // after the check and would overwrite one that the check itself had assigned.
    if (countdown <= 0) {
        check();
        countdown = restart;
    } else {
        countdown -= dt;
    }
}

}  // namespace

void GameClient::Update() {
    const float dt = eng::Time::UnscaledDeltaTimeF();
    RunCountdown(intervalUpdateNoAds, kNoAdsInterval, dt, [this] { CheckUpdateNoAds(); });
    RunCountdown(intervalUpdateTheLucUnlimit, kUnlimitedInterval, dt, [this] { CheckUpdateUnlimitedTheLuc(); });
    RunCountdown(timeCheckShowBanner, kBannerInterval, dt, [this] { CheckShowBanner(); });
}

void GameClient::CheckUpdateNoAds() {
    UserInfo* record = UInfo.get();
    // UsedUp is not broadcast, since it comes back at every check while the player has no hours.
    // The check that takes the last hour returns Changed, so the views still learn of it.
    if (ConsumeTimedMaterial(record, kNoAds, NoAdsPivotKey(GID), eng::TimeSpan::TicksPerHour) != Consumed::Changed)
        return;
    OnUpdateUserInfo(true);
}

void GameClient::CheckUpdateUnlimitedTheLuc() {
    if (ConsumeTimedMaterial(UInfo.get(), kUnlimitedEnergy, ConfigManager::GetKeyPrefUnlimitTime(GID),
                             eng::TimeSpan::TicksPerSecond) == Consumed::Changed)
        OnUpdateUserInfo(true);
}

// This getter also writes: with hours in stock, each call stores the start of the ad-free time in
// the record's counter.
int64_t GameClient::GetSecondRemainNoAds() {
    UserInfo* record = UInfo.get();
    if (!record || !record->ListMaterials || record->ListMaterials->empty()) return 0;
    const MaterialData* noAds = UserInfoUtils::GetCurrentMaterial(record, kNoAds);
    if (!noAds || noAds->Num <= 0) return 0;
    const int64_t hours = noAds->Num;
    const eng::DateTime now = TimeUtils::Now();
    eng::DateTime start = now;
    // A counter of 0 means that no start was recorded yet. The start then comes from the stored
    // pivot, which is deleted once taken over, or else is now.
    if (const int64_t fromPivot = UserInfoUtils::GetGamerCounter(record, kTimeNoAd, 0); fromPivot != 0) {
        start = TimeUtils::GetTimeFromPivotTick(fromPivot);
    } else {
        const std::string key = NoAdsPivotKey(GID);
        if (const int64_t stored = eng::Prefs::GetLong(key, 0); stored > 0) {
            start = eng::DateTime(stored, eng::DateTimeKind::Utc);
            eng::Prefs::DeleteKey(key);
        }
    }
    UserInfoUtils::SetGamerCounter(record, kTimeNoAd, TimeUtils::GetTickPivotFromUtcTick(start.Ticks()));
    const int64_t elapsed = (now - start).ticks / eng::TimeSpan::TicksPerSecond;
    // The cap keeps the multiplication by 3600 from overflowing for a huge stock.
    constexpr int64_t kMaxHours = std::numeric_limits<int64_t>::max() / 3600;
    // Two hours with 90 seconds elapsed give 7200 - 90 = 7110.
    return std::min(hours, kMaxHours) * 3600 - elapsed;
}

void GameClient::CheckShowBanner() {
    UserInfo* record = UInfo.get();
    // The order of the tests matters: GetSecondRemainNoAds may write a counter, so it is reached
    // only with a record and after a login attempt has ended.
    const bool show = record && IsLogon && GetSecondRemainNoAds() == 0 &&
                      UserInfoUtils::GetCurrentPassedLevel(record) >= ConfigManager::GetLevelShowInterAds() &&
                      UserInfoUtils::GetGamerCounter(record, kShowAdBundle, 0) > 0;
    GameAds::SetBanner(show);
}

eng::DateTime GameClient::GetTimeCanShowNoAdBundle() {
    UserInfo* record = UInfo.get();
    const eng::DateTime now = TimeUtils::Now();
    if (!record || !record->Gamer) return now;
    const int32_t offers = ClampToInt(UserInfoUtils::GetGamerCounter(record, kShowAdBundle, 0));
    const int64_t days = ConfigManager::GetTotalDayShowAdBundle(offers);
    // The later of the two days wins. A recorded day 3 against a configured total of 5 puts the
    // next offer 5 days after registration.
    const int64_t day = std::max(UserInfoUtils::GetGamerCounter(record, kDayShowNoAd, 0), days);
    return day > 0 ? record->Gamer->RegisterTime.AddTicks(day * eng::TimeSpan::TicksPerDay) : now;
}

bool GameClient::CheckShowNoAdBunle() { return GetTimeCanShowNoAdBundle() <= TimeUtils::Now(); }

void GameClient::OnShowNoAdBundle() {
    UserInfo* record = UInfo.get();
    if (!record) return;
    // The count is raised first, so the wait looked up below already includes this offer.
    UserInfoUtils::IncGamerCounter(record, kShowAdBundle, 1, 0);
    const int32_t offers = ClampToInt(UserInfoUtils::GetGamerCounter(record, kShowAdBundle, 0));
    const eng::DateTime next =
        TimeUtils::Now().AddTicks(int64_t{ConfigManager::GetDaysShowAdBundle(offers)} * eng::TimeSpan::TicksPerDay);
    if (record->Gamer) {
        // The division drops the part of a day and the added 1 makes up for it, so the stored day
        // is never before the wait has ended: 3.5 days after registration is stored as 4.
        const int64_t wholeDays = (next - record->Gamer->RegisterTime).ticks / eng::TimeSpan::TicksPerDay;
        UserInfoUtils::SetGamerCounter(record, kDayShowNoAd, wholeDays + 1);
    }
    UserInfoUtils::IncDailyCounter(record, kShowAdToday, 1, 0);
    SaveUserInfo();
    // This replaces whatever was left of the running banner countdown.
    timeCheckShowBanner = kBannerAfterOffer;
}
