/*
 * Serves facts about the player that are kept in VDataPool: a fact is loaded when first asked for,
 * then answered from memory, and setters change memory and pool together under the fact's lock so
 * that the two stay in step. Some facts need others while their own lock is held: active days asks
 * for the first login, and the first in-app level asks for the highest level. These nested locks
 * run in one direction only, and a new dependency must not close a circle.
 */
#include "publisher_sdk/core/vplayer_info_repo.hpp"

#include <mutex>

#include "engine/core/wall_clock.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "publisher_sdk/remote_config/vesmar_config.hpp"

namespace Vesmar::VesmarCore {

namespace {

// Pool keys of the facts. Changing one cuts the fact off from the value already stored under the
// old key.
constexpr const char* kCreateDate = "CREATE_DATE";
constexpr const char* kActiveDays = "Analytic_SDK_Data_Active_Days";
constexpr const char* kAccountId = "Analytic_SDK_Data_Account_ID_Key";
constexpr const char* kMaxLevel = "Analytic_SDK_Data_Max_Level";
constexpr const char* kSessionCount = "Session_Count";
constexpr const char* kInstallVersion = "Analytic_SDK_Data_Install_Version";
constexpr const char* kInAppCount = "Analytic_SDK_Data_In_App_Count";
constexpr const char* kFirstInAppLv = "Analytic_SDK_Data_First_In_App_Lv";
constexpr const char* kFirstInAppDay = "Analytic_SDK_Data_First_In_App_Day";
constexpr const char* kInAppLtv = "Analytic_SDK_Data_In_App_Ltv";
constexpr const char* kAdLtv = "Analytic_SDK_Data_Ad_Ltv";
constexpr const char* kSelfDefine = "Analytic_SDK_Data_Self_Define_Properties";

VDataPool& Pool() { return VDataPool::Instance(); }

// A fact loaded once under its own lock, then served from memory.
template <class T>
class CachedFact {
public:
    template <class Load>
    T Get(Load&& load) {
        // Loading happens under the lock, so threads that ask at the same time cause one load.
        // `load` must not ask for the same fact, as the mutex is not recursive; if it throws,
        // nothing is cached and the next call tries again.
        std::lock_guard lock(mutex_);
        if (!value_) value_ = load();
        return *value_;
    }
    // Runs `change` on the cached value (loaded first) under the lock.
    template <class Load, class Edit>
    void Change(Load&& load, Edit&& change) {
        std::lock_guard lock(mutex_);
        // Loaded before the edit so that `change` can compare with the stored value, as
        // SetMaxPassedLevel does.
        if (!value_) value_ = load();
        change(*value_);
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        value_.reset();
    }

private:
    std::mutex mutex_;
    std::optional<T> value_;
};

CachedFact<int64_t> g_firstLogIn;
CachedFact<int32_t> g_activeDays;
CachedFact<std::string> g_accountId;
CachedFact<int32_t> g_maxLevel;
CachedFact<int32_t> g_sessionId;
CachedFact<std::string> g_installVersion;

int32_t LoadActiveDays() {
    const eng::DateTime first = VPlayerInfoRepo::FirstLoginDate();
    const eng::DateTime today = eng::WallClock::LocalNow().Date();
    // Counts calendar days between the two dates: first login on 3 May and today 5 May gives 2,
    // the same day gives 0. A clock set back before the first login also gives 0, not a negative
    // number. The result is only the value for a missing key; afterwards the number changes
    // through SetActiveDays.
    const int32_t days = today > first ? (today - first).Days() : 0;
    return Pool().GetOrSet<int32_t>(kActiveDays, days);
}

int32_t LoadMaxLevel() { return Pool().GetOrSet<int32_t>(kMaxLevel, 0); }

// The in-app facts, loaded together on first use.
struct InAppState {
    std::mutex mutex;
    bool loaded = false;
    int32_t count = 0;
    VPlayerInfoRepo::InAppMap totals;
    std::optional<int32_t> firstLv;
    std::optional<eng::DateTime> firstDate;

    // The caller must hold `mutex`. The first level and date are left out because for them a
    // missing key is an answer of its own, which a default would hide.
    void LoadLocked() {
        if (loaded) return;
        count = Pool().GetOrSet<int32_t>(kInAppCount, 0);
        totals = Pool().GetOrSet<VPlayerInfoRepo::InAppMap>(kInAppLtv, {});
        loaded = true;
    }
};
InAppState g_inApp;

struct AdState {
    std::mutex mutex;
    // Kept apart from the value because an empty adLtv is a valid loaded result; without the flag
    // each read of an empty value would go to the pool again.
    bool loaded = false;
    std::optional<double> adLtv;
};
AdState g_ad;
VConcurrentDict<VPlayerInfoRepo::AdType, int32_t> g_adCache;

CachedFact<VPlayerInfoRepo::PropertyMap> g_selfDefine;

VPlayerInfoRepo::PropertyMap LoadSelfDefine() { return Pool().GetOrDefault<VPlayerInfoRepo::PropertyMap>(kSelfDefine, {}); }

}  // namespace

int64_t VPlayerInfoRepo::FirstLogInMillis() {
    // The current time is only the value for a missing key, so the moment of the very first call
    // is fixed and later launches get that one back.
    return g_firstLogIn.Get([] { return Pool().GetOrSet<int64_t>(kCreateDate, VTime::CurrentTimeMillis()); });
}

eng::DateTime VPlayerInfoRepo::FirstLogInDateTime() {
    // Local time decides which day the login falls on: 23:30 UTC on 1 May is 01:30 on 2 May at
    // UTC+2, so FirstLoginDate gives 2 May. LoadActiveDays compares it with a local date as well.
    return eng::DateTime::FromUnixMilliseconds(FirstLogInMillis()).ToLocalTime();
}

eng::DateTime VPlayerInfoRepo::FirstLoginDate() { return FirstLogInDateTime().Date(); }

int32_t VPlayerInfoRepo::ActiveDays() { return g_activeDays.Get(LoadActiveDays); }

void VPlayerInfoRepo::SetActiveDays(int32_t days) {
    // Takes any number, a lower one included, unlike SetMaxPassedLevel.
    g_activeDays.Change(LoadActiveDays, [days](int32_t& value) {
        value = days;
        Pool().Save(kActiveDays, days);
    });
}

std::string VPlayerInfoRepo::AccountID() {
    return g_accountId.Get([] {
        auto stored = Pool().GetOrDefault<std::optional<std::string>>(kAccountId, std::nullopt);
        // The device id stands in when no account id is stored, and the answer is then kept in
        // memory. StoredAccountID tells the two cases apart and asks the pool each time.
        return stored ? *stored : VDeviceInfoRepo::DeviceId();
    });
}

std::optional<std::string> VPlayerInfoRepo::StoredAccountID() {
    return Pool().GetOrDefault<std::optional<std::string>>(kAccountId, std::nullopt);
}

std::optional<std::string> VPlayerInfoRepo::AbTestingVariable() { return VesmarConfig::RunningAbTesting(); }

std::string VPlayerInfoRepo::AbTestingValue() { return VesmarConfig::AbTestingString(); }

int32_t VPlayerInfoRepo::MaxPassedLevel() { return g_maxLevel.Get(LoadMaxLevel); }

void VPlayerInfoRepo::SetMaxPassedLevel(int32_t level) {
    g_maxLevel.Change(LoadMaxLevel, [level](int32_t& value) {
        // The level only rises: with 8 cached, setting 5 or 8 changes neither memory nor pool.
        if (level <= value) return;
        value = level;
        Pool().Save(kMaxLevel, level);
    });
}

int32_t VPlayerInfoRepo::SessionId() {
    return g_sessionId.Get([] {
        // The first call in a process counts the session and the cache keeps it from counting
        // again: a stored 4 becomes 5, and later calls return 5. With nothing stored the first
        // session is 1.
        return Pool().Compute<int32_t>(kSessionCount, [](bool present, int32_t count) { return (present ? count : 0) + 1; });
    });
}

std::string VPlayerInfoRepo::InstallVersion() {
    // The running version is only the value for a missing key, so an app update does not change a
    // version already stored.
    return g_installVersion.Get([] { return Pool().GetOrSet<std::string>(kInstallVersion, VDeviceInfoRepo::AppVersion()); });
}

// ---- in-app ----

int32_t VPlayerInfoRepo::InApp::InAppCount() {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    return g_inApp.count;
}

void VPlayerInfoRepo::InApp::SetInAppCount(int32_t count) {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    g_inApp.count = count;
    Pool().Save(kInAppCount, count);
}

int32_t VPlayerInfoRepo::InApp::IncrementInAppCount() {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    // Counts on from the pool's number rather than the cached one, then takes the result into
    // memory.
    g_inApp.count = Pool().Compute<int32_t>(kInAppCount, [](bool present, int32_t count) { return (present ? count : 0) + 1; });
    return g_inApp.count;
}

VPlayerInfoRepo::InAppMap VPlayerInfoRepo::InApp::InAppDataMap() {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    // Returns a copy, so the caller can walk it without the lock and its changes do not reach the
    // totals.
    return g_inApp.totals;
}

std::optional<int32_t> VPlayerInfoRepo::InApp::FirstInAppLv() {
    std::lock_guard lock(g_inApp.mutex);
    // The key is checked first because GetOrSet alone would turn the present highest level into a
    // first purchase level for a player who has bought nothing. A missing key is not remembered,
    // so the next call looks again.
    if (!g_inApp.firstLv && Pool().HasKey(kFirstInAppLv))
        g_inApp.firstLv = Pool().GetOrSet<std::optional<int32_t>>(kFirstInAppLv, MaxPassedLevel());
    return g_inApp.firstLv;
}

void VPlayerInfoRepo::InApp::SetFirstInAppLv(std::optional<int32_t> level) {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.firstLv = level;
    Pool().Save(kFirstInAppLv, level);
}

std::optional<eng::DateTime> VPlayerInfoRepo::InApp::FirstInAppDate() {
    std::lock_guard lock(g_inApp.mutex);
    if (!g_inApp.firstDate && Pool().HasKey(kFirstInAppDay))
        g_inApp.firstDate = Pool().GetOrSet<std::optional<eng::DateTime>>(kFirstInAppDay, eng::WallClock::UtcNow());
    return g_inApp.firstDate;
}

void VPlayerInfoRepo::InApp::SetFirstInAppDate(std::optional<eng::DateTime> time) {
    std::lock_guard lock(g_inApp.mutex);
    // Converted before it is cached and saved, so readers get UTC whichever kind of time was
    // passed in.
    if (time) time = time->ToUniversalTime();
    g_inApp.firstDate = time;
    Pool().Save(kFirstInAppDay, time);
}

std::optional<std::string> VPlayerInfoRepo::InApp::FirstInAppDateStr() {
    // Called without holding the lock, since FirstInAppDate takes it itself.
    const auto date = FirstInAppDate();
    if (!date) return std::nullopt;
    return VTime::DateToString(*date);
}

InAppData VPlayerInfoRepo::InApp::InAppLtv() {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    // Picks the currency with the highest count, not the largest sum, as amounts in different
    // currencies do not compare: 3 in USD and 5 in EUR gives the EUR totals. On a tie the one met
    // first in the map stays, and an empty map gives zeros with "unknown".
    const InAppData* best = nullptr;
    for (const auto& [currency, totals] : g_inApp.totals)
        if (!best || totals.count > best->count) best = &totals;
    return best ? *best : InAppData(0, 0, 0, "unknown");
}

void VPlayerInfoRepo::InApp::Update(double amount, const std::string& currency) {
    std::lock_guard lock(g_inApp.mutex);
    g_inApp.LoadLocked();
    auto it = g_inApp.totals.find(currency);
    // A new currency starts from zeros, so its first amount goes through the same Update as later
    // ones.
    if (it == g_inApp.totals.end()) it = g_inApp.totals.emplace(currency, InAppData(0, 0, 0, currency)).first;
    it->second.Update(amount);
    // The whole map is saved, because the pool holds all currencies under one key.
    Pool().Save(kInAppLtv, g_inApp.totals);
}

// ---- ads ----

VConcurrentDict<VPlayerInfoRepo::AdType, int32_t>& VPlayerInfoRepo::Ad::Cache() { return g_adCache; }

std::optional<double> VPlayerInfoRepo::Ad::AdLtv() {
    std::lock_guard lock(g_ad.mutex);
    if (!g_ad.loaded) {
        g_ad.adLtv = Pool().GetOrSet<std::optional<double>>(kAdLtv, std::nullopt);
        g_ad.loaded = true;
    }
    return g_ad.adLtv;
}

void VPlayerInfoRepo::Ad::SetAdLtv(std::optional<double> value) {
    std::lock_guard lock(g_ad.mutex);
    g_ad.adLtv = value;
    // Setting counts as loading, so the next read answers from memory even when the value set is
    // empty.
    g_ad.loaded = true;
    Pool().Save(kAdLtv, value);
}

int32_t VPlayerInfoRepo::Ad::AdCountOf(AdType type) {
    return g_adCache.Compute(type, [type](bool cached, int32_t count) {
        // The pool is asked only for a type that is not in the cache yet.
        return cached ? count : Pool().GetOrSet<int32_t>(KeyOf(type), 0);
    });
}

int32_t VPlayerInfoRepo::Ad::IncrementAdCount(AdType type) {
    // Ignores the cached count and lets the pool's number lead: with 7 in the pool, both hold 8
    // afterwards, even if the type was never read before.
    return g_adCache.Compute(type, [type](bool, int32_t) {
        return Pool().Compute<int32_t>(KeyOf(type), [](bool present, int32_t count) { return present ? count + 1 : 1; });
    });
}

std::string VPlayerInfoRepo::Ad::KeyOf(AdType type) {
    // A type named "X" gives "Analytic_SDK_Data_X_Ad_Count", so the stored counts depend on the
    // type names staying as they are.
    return "Analytic_SDK_Data_" + Vesmar::VesmarAnalytics::AdTypeName(type) + "_Ad_Count";
}

// ---- self-defined properties ----

VPlayerInfoRepo::PropertyMap VPlayerInfoRepo::SelfDefine::Properties() { return g_selfDefine.Get(LoadSelfDefine); }

void VPlayerInfoRepo::SelfDefine::SetProperties(PropertyMap properties) {
    g_selfDefine.Change(LoadSelfDefine, [&properties](PropertyMap& value) {
        // Replaces the whole set: a property missing from the new map is gone, whereas
        // AddProperties keeps it.
        value = std::move(properties);
        Pool().Save(kSelfDefine, value);
    });
}

void VPlayerInfoRepo::SelfDefine::AddProperties(const PropertyMap& entries) {
    g_selfDefine.Change(LoadSelfDefine, [&entries](PropertyMap& value) {
        value = Pool().Compute<PropertyMap>(kSelfDefine, [&entries](bool, PropertyMap merged) {
            // New entries win over old ones of the same key: {a:1, b:2} with {b:3} added gives
            // {a:1, b:3}. The merge starts from the pool's map, and the cache takes over the
            // result.
            for (const auto& [key, item] : entries) merged.insert_or_assign(key, item);
            return merged;
        });
    });
}

void VPlayerInfoRepo::ResetForTests() {
    // Only memory is cleared. What the pool holds stays, so the next read loads it again, and the
    // next SessionId call counts another session.
    g_firstLogIn.Reset();
    g_activeDays.Reset();
    g_accountId.Reset();
    g_maxLevel.Reset();
    g_sessionId.Reset();
    g_installVersion.Reset();
    g_selfDefine.Reset();
    {
        // The in-app and ad states are cleared in separate scopes, so their two locks are not held
        // together.
        std::lock_guard lock(g_inApp.mutex);
        g_inApp.loaded = false;
        g_inApp.count = 0;
        g_inApp.totals.clear();
        g_inApp.firstLv.reset();
        g_inApp.firstDate.reset();
    }
    {
        std::lock_guard lock(g_ad.mutex);
        g_ad.loaded = false;
        g_ad.adLtv.reset();
    }
    g_adCache.Clear();
}

}  // namespace Vesmar::VesmarCore
