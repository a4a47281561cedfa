/*
 * Fills the typed analytics records: the non-default constructors call Capture first, directly or
 * through Count, then copy their arguments. Ads, funnel steps, purchases and mode time are counted
 * in the data pool or the player repository while the record is being constructed, so building one
 * changes stored state even if it is never sent. Level records differ: their status, counters and
 * highest level are settled in Send, just before the base class takes the record. RegisterLogTypes
 * ties each type to the tag used for its stored form.
 */
#include "publisher_sdk/analytics/records.hpp"

#include <mutex>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"
#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/vtime.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::VDataPool;
using VesmarCore::VPlayerInfoRepo;
using VesmarCore::VTime;

VDataPool& Pool() { return VDataPool::Instance(); }

// Drops the fraction rather than rounding: 1.9 seconds gives 1.
int32_t WholeSeconds(eng::TimeSpan span) { return static_cast<int32_t>(span.ticks / eng::TimeSpan::TicksPerSecond); }

}  // namespace

// ---- ads ----

VAdLog::VAdLog(AdType adType, std::string where, std::optional<std::string> precision, std::optional<std::string> country,
               double revenue, std::optional<std::string> network, std::optional<std::string> mediation,
               std::optional<int32_t> onLevel, std::optional<double> ltv) {
    // Count also does the Capture, so neither constructor calls it directly.
    Count(adType, std::move(where), onLevel, ltv);
    adPrecision = std::move(precision);
    adCountry = std::move(country);
    adRev = CheckNumberNonNegative(revenue, "adRev");
    adNetwork = std::move(network);
    adMediation = std::move(mediation);
}

VAdLog::VAdLog(AdType adType, std::string where, std::optional<int32_t> onLevel, std::optional<double> ltv) {
    Count(adType, std::move(where), onLevel, ltv);
}

void VAdLog::Count(AdType adType, std::string where, std::optional<int32_t> onLevel, std::optional<double> ltv) {
    Capture();
    adWhere = std::move(where);
    type = adType;
    currentLevel = onLevel;
    // Without a value, both this record's adLtv and the stored one stay as they are.
    if (ltv) {
        adLtv = ltv;
        VPlayerInfoRepo::Ad::SetAdLtv(ltv);
    }
    typeCount = VPlayerInfoRepo::Ad::IncrementAdCount(type);
    // Capture ran before the increment above, so this ad is added to the record's own adCount by
    // hand; other ad types raise only typeCount.
    if (type == AdType::Interstitial || type == AdType::Reward) adCount += 1;
}

// ---- funnels ----

void VFilteredFunnelLog::Send() {
    if (logValid) BaseVesmarLog::Send();
}

// Each step is stored under name + priority, so step 2 of "shop" is "shop2" and expects "shop1" to
// exist. Both order checks only log an error: the record is still built and can be sent.
VFunnelLog::VFunnelLog(std::string name, std::string stepAction, int32_t stepPriority, std::optional<int32_t> onLevel) {
    Capture();
    auto& pool = Pool();
    if (stepPriority != 0 && !pool.HasKey(name + std::to_string(stepPriority - 1)))
        eng::Log::Error("Dwh Log invalid logic : Funnel " + name + " not created in order in this device instance");
    // The first join wins: a repeated join returns the old time, so the stored value doesn't move.
    pool.Compute<eng::DateTime>(name + std::to_string(stepPriority), [&](bool joined, eng::DateTime time) {
        if (!joined) return eng::WallClock::UtcNow();
        eng::Log::Error(eng::Format("Dwh Log invalid logic : This device already joined the funnel {0} of the priority {1}",
                                    name, stepPriority));
        return time;
    });
    // Step 0's join time, or today's local midnight stored as step 0's when it has none.
    const auto first = pool.ComputeNullable<eng::DateTime>(name + "0", [](std::optional<eng::DateTime> joined) {
        return joined ? joined : eng::WallClock::LocalNow().Date().ToUniversalTime();
    });
    // Every step carries the day of step 0, not its own: with step 0 joined on 10 March, step 2
    // reached on 12 March still reports 10 March. The stored time is UTC, hence the conversion to
    // local first.
    funnelDay = VTime::DateToString(first->ToLocalTime());
    funnelName = std::move(name);
    action = std::move(stepAction);
    priority = CheckNumberNonNegative(stepPriority, "priority");
    currentLevel = onLevel;
}

// ---- in-app ----

VInAppLog::VInAppLog(std::string product, double price, std::string currency, std::string purchaseWhere,
                     std::string transaction, std::optional<std::string> token, std::optional<int32_t> onLevel,
                     std::optional<std::string> method) {
    Capture();
    if (currency.empty()) {
        eng::Log::Error("Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD");
        currency = "USD";
    }
    // Done before the repository update, so a negative price can't lower the lifetime value.
    price = CheckNumberNonNegative(price, "localizedPrice");
    VPlayerInfoRepo::InApp::Update(price, currency);
    // Read back after Update so that the totals include this purchase. Their currency comes from
    // the repository and is kept apart from the purchase's own isoCurrencyCode.
    const auto ltv = VPlayerInfoRepo::InApp::InAppLtv();
    inAppLtv = ltv.total;
    maxInApp = ltv.max;
    ltvIsoCurrencyCode = ltv.isoCurrencyCode;
    inAppCount = VPlayerInfoRepo::InApp::IncrementInAppCount();
    // Level and date are stored at the first purchase alone; later ones leave them untouched.
    if (inAppCount == 1) {
        VPlayerInfoRepo::InApp::SetFirstInAppLv(VPlayerInfoRepo::MaxPassedLevel());
        VPlayerInfoRepo::InApp::SetFirstInAppDate(eng::WallClock::UtcNow());
    }
    productId = std::move(product);
    localizedPrice = price;
    isoCurrencyCode = std::move(currency);
    where = std::move(purchaseWhere);
    transactionId = std::move(transaction);
    purchaseToken = std::move(token);
    currentLevel = onLevel;
    purchaseMethod = std::move(method);
}

// ---- levels ----

VLevelLog::VLevelLog(int32_t levelNumber, std::string levelDifficulty, LevelStatus levelStatus, eng::TimeSpan span,
                     std::optional<int32_t> levelWave) {
    // No play or fail is counted here; that waits for Send.
    Capture();
    currentLevel = CheckNumberNonNegative(levelNumber, "currentLevel");
    difficulty = std::move(levelDifficulty);
    status = levelStatus;
    duration = WholeSeconds(span);
    wave = levelWave;
}

// This id ends the three pool keys used below, for example "HasPassedLevel_7_Difficulty_hard".
// Changing its form would cut levels off from their stored passes and counts.
std::string VLevelLog::LevelId() const { return std::to_string(currentLevel) + "_Difficulty_" + difficulty; }

// The pool value is the time of the first pass, and its presence marks a replay. Sending Fail,
// Pass, Fail for one level gives Fail, Pass, ReplayFail.
void VLevelLog::GetRightStatus() {
    Pool().ComputeNullable<int64_t>("HasPassedLevel_" + LevelId(), [this](std::optional<int64_t> passed) {
        if (passed) {
            if (status == LevelStatus::Fail) status = LevelStatus::ReplayFail;
            if (status == LevelStatus::Pass) status = LevelStatus::ReplayPass;
            return passed;
        }
        // Returning no value keeps the level marked as not yet passed, so a later pass still
        // counts as the first.
        if (status != LevelStatus::Pass) return std::optional<int64_t>();
        VPlayerInfoRepo::SetMaxPassedLevel(currentLevel);
        return std::optional<int64_t>(VTime::CurrentTimeSec());
    });
}

// Fail, Pass, Fail on one level ends with failCount 2 and playCount 3. A pass still runs the fail
// compute, adding 0, to read the current count.
void VLevelLog::SetCounting() {
    const bool failed = status == LevelStatus::Fail || status == LevelStatus::ReplayFail;
    failCount = Pool().Compute<int32_t>("Fail_Count_Level_" + LevelId(),
                                        [failed](bool present, int32_t count) { return (present ? count : 0) + (failed ? 1 : 0); });
    playCount = Pool().Compute<int32_t>("Play_Count_Level_" + LevelId(),
                                        [](bool present, int32_t count) { return (present ? count : 0) + 1; });
}

// The order matters: a first pass updates the highest level, which is then copied into this
// record. Each call counts another play, so a record should be sent once.
void VLevelLog::Send() {
    GetRightStatus();
    level = VPlayerInfoRepo::MaxPassedLevel();
    SetCounting();
    BaseVesmarLog::Send();
}

// ---- resources, retention, sessions ----

VResourceLog::VResourceLog(FlowType flow, std::string type, std::string currencyName, std::string item, int64_t count,
                           std::optional<int32_t> onLevel) {
    Capture();
    itemType = std::move(type);
    flowType = flow;
    currency = std::move(currencyName);
    itemId = std::move(item);
    amount = count > 0 ? count : 0;
    currentLevel = onLevel;
}

// Formats the date as given; the retention service passes the first-login date, not today's.
VRetentionLog::VRetentionLog(const eng::DateTime& date) {
    Capture();
    localDate = VTime::DateToString(date);
}

VSessionLog::VSessionLog(std::string mode, eng::TimeSpan span, std::optional<int32_t> onLevel) {
    Capture();
    gameMode = std::move(mode);
    currentLevel = onLevel;
    sessionTime = WholeSeconds(span);
    const int64_t seconds = span.ticks / eng::TimeSpan::TicksPerSecond;
    // The total includes this session: 100 stored and a span of 30.9 seconds give sessionTime 30
    // and modeTotalTime 130.
    modeTotalTime = Pool().Compute<int64_t>("Session_Total_" + gameMode,
                                            [seconds](bool present, int64_t total) { return (present ? total : 0) + seconds; });
}

// ---- stored form ----

void RegisterLogTypes() {
    // Makes repeated calls harmless; a concurrent caller waits until the registration is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        using VesmarCore::JsonUtil;
        JsonUtil::RegisterType<IDataLog, VAdLog>("VAdLog");
        JsonUtil::RegisterType<IDataLog, VEventLog>("VEventLog");
        JsonUtil::RegisterType<IDataLog, VFilteredFunnelLog>("VFilteredFunnelLog");
        JsonUtil::RegisterType<IDataLog, VFunnelLog>("VFunnelLog");
        JsonUtil::RegisterType<IDataLog, VInAppLog>("VInAppLog");
        JsonUtil::RegisterType<IDataLog, VLevelLog>("VLevelLog");
        JsonUtil::RegisterType<IDataLog, VPropertyLog>("VPropertyLog");
        JsonUtil::RegisterType<IDataLog, VResourceLog>("VResourceLog");
        JsonUtil::RegisterType<IDataLog, VRetentionLog>("VRetentionLog");
        JsonUtil::RegisterType<IDataLog, VSessionLog>("VSessionLog");
    });
}

}  // namespace Vesmar::VesmarAnalytics
