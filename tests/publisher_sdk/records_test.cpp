// Analytics records: each type's event name and exact keys with the null rules, the context
// keys, what the constructors count (atomically, also from several threads), and the read-back
// of stored records without side effects.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "analytics_test_env.hpp"
#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"

namespace {

using namespace Vesmar::VesmarAnalytics;
using Vesmar::VesmarCore::JsonUtil;
using Vesmar::VesmarCore::VDataPool;
using Vesmar::VesmarCore::VPlayerInfoRepo;
using KeySet = std::set<std::string>;

// Checks records through the key map that ToDictionary() returns, which joins a record's own
// fields with the base and context keys. Building a record with arguments reads player facts and
// raises counters in the data pool, so the order in which a test builds records decides the
// numbers it sees. A blank record or one read back from storage raises none. Expected key sets are
// put together by With() and Blank() from the two lists here, which hold what a fresh installation
// sends without attribution.
const KeySet kBaseKeys{"appVersion$", "abTestingValue$", "retentionDay$", "level$", "sessionId", "sessionUid",
                     "inAppCount", "adCount", "interAdCount", "rewardAdCount", "uuid", "inAppLtv", "maxInApp",
                     "ltvIsoCurrencyCode", "sessionsSum", "activeDays", "apiId"};
// accountId$$ is listed although there is no account, because it is written as null where other
// empty fields are left out.
const KeySet kContextKeys{"accountId$$", "installVersion$", "installDay$", "deviceId", "deviceOs", "deviceName",
                        "deviceModel", "screenWidth", "screenHeight", "screenDpi", "deviceGpu", "deviceCpu",
                        "language", "appsflyerIsFirstLaunch", "appsflyerIsRetargeting"};

// Taking the set by value lets the function add the shared keys to a copy and return it.
KeySet With(KeySet own) {
    own.insert(kBaseKeys.begin(), kBaseKeys.end());
    own.insert(kContextKeys.begin(), kContextKeys.end());
    return own;
}

// A blank record (built by nobody here): its A/B text is null and so left out.
KeySet Blank() {
    KeySet keys = With({});
    keys.erase("abTestingValue$");
    return keys;
}

class SdkRecords : public sdktest::SdkAnalyticsTest {
protected:
    VDataPool& Pool() { return VDataPool::Instance(); }
};

// The sets are compared for equality, so a surplus key fails just as a missing one does.
TEST_F(SdkRecords, EachTypeHasItsEventNameAndExactKeys) {
    struct Case {
        const char* event;
        // A function and not a finished record, because construction counts and has to happen
        // after the reset made for each row.
        std::function<std::shared_ptr<BaseVesmarLog>()> make;
        KeySet keys;
    };
    const eng::TimeSpan span(0, 1, 5);
    // The two ad rows show the null rule: with all arguments the record has ten keys of its own,
    // and without the optional ones only type$, adWhere$ and typeCount remain. The last three rows
    // use the default constructors, so just the shared keys appear.
    const Case cases[] = {
        {"v_sdk_ads_data",
         [] { return std::make_shared<VAdLog>(AdType::Reward, "shop", "exact", "VN", 0.5, "net", "max", 3, 1.5); },
         With({"type$", "adWhere$", "typeCount", "adPrecision", "adCountry", "adNetwork", "adMediation", "adRev",
               "currentLevel", "adLtv"})},
        {"v_sdk_ads_data", [] { return std::make_shared<VAdLog>(AdType::Banner, "home", std::nullopt, std::nullopt); },
         With({"type$", "adWhere$", "typeCount"})},
        {"v_sdk_funnel_data", [] { return std::make_shared<VFunnelLog>("LevelProgress", "start", 0, std::nullopt); },
         With({"funnelName$", "funnelDay$", "priority$", "action"})},
        {"v_sdk_in_app_data",
         [] { return std::make_shared<VInAppLog>("gold", 0.99, "USD", "shop", "t1", std::nullopt, 4, std::nullopt); },
         With({"productId$", "where$", "isoCurrencyCode", "transactionId", "localizedPrice", "currentLevel",
               "firstIapDay", "firstIapLevel"})},
        {"v_sdk_level_data", [&] { return std::make_shared<VLevelLog>(12, "Hard", LevelStatus::Pass, span, std::nullopt); },
         With({"currentLevel$", "difficulty$", "status$", "duration", "failCount", "playCount"})},
        {"v_sdk_resource_data",
         [] { return std::make_shared<VResourceLog>(FlowType::Sink, "currency", "gold", "hint", 20, 7); },
         With({"flowType$", "itemType$", "currency$", "itemId", "amount", "currentLevel"})},
        {"v_sdk_retention_data", [] { return std::make_shared<VRetentionLog>(eng::DateTime(2026, 1, 1)); }, With({"localDate"})},
        {"v_sdk_session_data", [&] { return std::make_shared<VSessionLog>("USER_TOTAL_TIME", span, std::nullopt); },
         With({"gameMode$", "sessionTime", "modeTotalTime"})},
        {"v_sdk_event_data", [] { return std::make_shared<VEventLog>(); }, Blank()},
        {"v_sdk_property_data", [] { return std::make_shared<VPropertyLog>(); }, Blank()},
        {"v_sdk_funnel_data", [] { return std::make_shared<VFilteredFunnelLog>(); }, Blank()},
    };
    for (const auto& c : cases) {
        // Each record on a fresh installation: what one counts must not show in the next.
        Vesmar::VesmarCore::ResetPublisherSdkState();
        const auto record = c.make();
        EXPECT_EQ(record->Event(), c.event);
        EXPECT_EQ(Keys(record->ToDictionary()), c.keys) << c.event;
    }
}

// Empty values are treated in three ways: the A/B value becomes an empty text, the account id
// stays as null, and fields such as adLtv or currentLevel disappear. A new field has to be
// assigned to one of these on purpose.
TEST_F(SdkRecords, NullRulesWithoutATestAndWithoutAttribution) {
    const auto map = std::make_shared<VResourceLog>(FlowType::Source, "currency", "gold", "reward", 5, std::nullopt)->ToDictionary();
    EXPECT_EQ(map.at("abTestingValue$"), eng::Json("")) << "no running test: the empty text, not null";
    EXPECT_FALSE(map.contains("abTestingVariable$"));
    ASSERT_TRUE(map.contains("accountId$$"));
    EXPECT_TRUE(map.at("accountId$$").is_null()) << "kept as null";
    EXPECT_FALSE(map.contains("adLtv"));
    EXPECT_FALSE(map.contains("currentLevel"));
    EXPECT_FALSE(map.contains("advertisingId"));
    EXPECT_EQ(map.at("appsflyerIsFirstLaunch"), eng::Json(false));
    EXPECT_FALSE(map.contains("appsflyerMediaSource"));
    EXPECT_EQ(map.at("flowType$"), eng::Json(0)) << "enums as integers";
    EXPECT_EQ(map.at("appVersion$"), eng::Json("1.0.4"));
    EXPECT_EQ(map.at("installVersion$"), eng::Json("1.0.4"));
    EXPECT_EQ(map.at("deviceName"), eng::Json("test phone"));
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(map.at("sessionUid").get<std::string>().size(), 36u);
    EXPECT_EQ(map.at("level$"), eng::Json(0));
}

// Both values start from the same local midnight. At +7 hours, 2026-01-01 00:00 is 2025-12-31
// 17:00 UTC, so the install day is one day earlier than the retention date.
TEST_F(SdkRecords, TheInstallDayIsTheFirstLoginDateInUtcAndTheRetentionDateIsLocal) {
    // Set before the first login is read, since the local date derived from it depends on the
    // offset.
    eng::WallClock::SetZoneOffset(eng::TimeSpan(7, 0, 0));
    // The manual clock's 2026-01-01 00:00 UTC is 07:00 local: the first login is local 2026-01-01.
    const auto record = std::make_shared<VRetentionLog>(VPlayerInfoRepo::FirstLoginDate());
    const auto map = record->ToDictionary();
    EXPECT_EQ(map.at("localDate"), eng::Json("2026-01-01"));
    EXPECT_EQ(map.at("installDay$"), eng::Json("2025-12-31")) << "local midnight east of UTC falls on the day before";
}

// Each event name has its own counter in the pool, and a new record takes the current value and
// leaves the next one. Two session records get 0 and 1, the first retention record gets 0, and the
// session record after the restart gets 2.
TEST_F(SdkRecords, ApiIdsNumberEachEventFromZeroAndSurviveARestart) {
    EXPECT_EQ(std::make_shared<VEventLog>()->apiId, 0) << "a blank record is not numbered";
    const eng::TimeSpan span;
    EXPECT_EQ(std::make_shared<VSessionLog>("a", span, std::nullopt)->apiId, 0);
    EXPECT_EQ(std::make_shared<VSessionLog>("a", span, std::nullopt)->apiId, 1);
    EXPECT_EQ(std::make_shared<VRetentionLog>(eng::DateTime(2026, 1, 1))->apiId, 0) << "per event name";
    // The save has to succeed before the pool is dropped, or the session counter would begin at 0
    // again.
    ASSERT_TRUE(Pool().SaveData());
    VDataPool::ResetForTests();
    EXPECT_EQ(std::make_shared<VSessionLog>("a", span, std::nullopt)->apiId, 2);
}

// Four threads with 100 rounds each draw 400 numbers from every counter tested. If reading and
// raising a counter were not one step, two threads could get the same number.
TEST_F(SdkRecords, CountersStayDistinctUnderConcurrentConstruction) {
    constexpr int kThreads = 4, kEach = 100;
    std::vector<std::thread> threads;
    // Each thread fills its own inner vectors, so the test needs no lock of its own and only the
    // SDK's counters are contended.
    std::vector<std::vector<int32_t>> apiIds(kThreads), typeCounts(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                auto level = std::make_shared<VLevelLog>(1, "Easy", LevelStatus::Fail, eng::TimeSpan(), std::nullopt);
                // 400 sends exceed what the queue keeps, so the test judges the counters and not
                // the queue.
                level->Send();
                apiIds[t].push_back(level->apiId);
                typeCounts[t].push_back(std::make_shared<VAdLog>(AdType::Interstitial, "x", std::nullopt, std::nullopt)->typeCount);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // A set merges equal numbers, so a number given out twice makes it smaller than 400.
    std::set<int32_t> ids, counts;
    for (int t = 0; t < kThreads; ++t) {
        ids.insert(apiIds[t].begin(), apiIds[t].end());
        counts.insert(typeCounts[t].begin(), typeCounts[t].end());
    }
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
    // 400 different ids that start from zero and end at 399 leave no room for a gap.
    EXPECT_EQ(*ids.rbegin(), kThreads * kEach - 1);
    EXPECT_EQ(counts.size(), size_t(kThreads * kEach));
    // Building and sending a failed level together add exactly one to each counter; counting in
    // both places would give 800.
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("Fail_Count_Level_1_Difficulty_Easy", 0), kThreads * kEach);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("Play_Count_Level_1_Difficulty_Easy", 0), kThreads * kEach);
}

// Once a level has been passed, a further pass is sent as ReplayPass and a failure as ReplayFail,
// while Skip stays as it is.
TEST_F(SdkRecords, LevelStatusesAreRewrittenForReplayedLevels) {
    // `status` goes into the constructor and `sent` is what the map must show. `level` is the
    // highest level passed so far, not the level played, which is 12 in each step.
    struct Step {
        LevelStatus status;
        LevelStatus sent;
        int32_t level;
        int32_t failCount;
        int32_t playCount;
    };
    // The steps build on one another, so their order matters. The first failure comes before any
    // pass and leaves the level at 0; the pass raises it to 12. Each attempt adds to playCount,
    // which runs from 1 to 5, while failCount rises only with the two failures, the replayed one
    // included.
    const Step steps[] = {
        {LevelStatus::Fail, LevelStatus::Fail, 0, 1, 1},
        {LevelStatus::Pass, LevelStatus::Pass, 12, 1, 2},
        {LevelStatus::Pass, LevelStatus::ReplayPass, 12, 1, 3},
        {LevelStatus::Fail, LevelStatus::ReplayFail, 12, 2, 4},
        {LevelStatus::Skip, LevelStatus::Skip, 12, 2, 5},
    };
    for (const auto& step : steps) {
        auto record = std::make_shared<VLevelLog>(12, "Hard", step.status, eng::TimeSpan(0, 2, 3), 2);
        // The id joins number and difficulty, so the same level at another difficulty has its own
        // counters and its own replay state.
        EXPECT_EQ(record->LevelId(), "12_Difficulty_Hard");
        record->Send();
        const auto map = record->ToDictionary();
        EXPECT_EQ(map.at("status$"), eng::Json(static_cast<int32_t>(step.sent)));
        EXPECT_EQ(map.at("level$"), eng::Json(step.level));
        EXPECT_EQ(map.at("failCount"), eng::Json(step.failCount));
        EXPECT_EQ(map.at("playCount"), eng::Json(step.playCount));
        // 2 minutes and 3 seconds are sent as 123 whole seconds.
        EXPECT_EQ(map.at("duration"), eng::Json(123));
        // This is the last constructor argument; with no value there, the key is left out.
        EXPECT_EQ(map.at("wave"), eng::Json(2));
    }
    EXPECT_EQ(Service().WaitingQueue().Count(), 5u) << "Send queued each record";
}

// A wrong order is reported in the log but never blocks the record. Opening step 2 first also
// stores today as the time of step 0, so the proper step 0 that follows is reported as already
// joined.
TEST_F(SdkRecords, FunnelStepsOutOfOrderOrRepeatedAreLoggedAndStillBuilt) {
    eng::LogCapture capture;
    auto late = std::make_shared<VFunnelLog>("Tutorial", "open", 2, std::nullopt);
    EXPECT_TRUE(capture.Contains("Dwh Log invalid logic : Funnel Tutorial not created in order in this device instance",
                                 eng::LogLevel::Error));
    EXPECT_EQ(late->funnelDay, "2026-01-01") << "today, stored as step 0's time";
    auto first = std::make_shared<VFunnelLog>("Tutorial", "begin", 0, 1);
    EXPECT_TRUE(capture.Contains("This device already joined the funnel Tutorial of the priority 0", eng::LogLevel::Error));
    // Moves the date to 2026-01-03, so a funnel day taken from the clock would differ from the
    // stored join day.
    clock().ShiftWallClock(2 * 86400.0);
    auto again = std::make_shared<VFunnelLog>("Tutorial", "begin", 0, 1);
    EXPECT_EQ(again->funnelDay, "2026-01-01") << "the first join time stays";
    // A negative priority is raised to 0.
    EXPECT_EQ(std::make_shared<VFunnelLog>("Other", "x", -3, std::nullopt)->priority, 0);
}

TEST_F(SdkRecords, AdRecordsCountTheirAdAndGuardTheRevenue) {
    // The revenue of -2.0 is replaced by 0.0, while the last argument, 4.0, is stored as the
    // player's ad lifetime value.
    auto inter = std::make_shared<VAdLog>(AdType::Interstitial, "level_end", "p", "VN", -2.0, "n", "m", std::nullopt, 4.0);
    auto map = inter->ToDictionary();
    EXPECT_EQ(map.at("adRev"), eng::Json(0.0));
    EXPECT_EQ(map.at("typeCount"), eng::Json(1));
    EXPECT_EQ(map.at("adCount"), eng::Json(1)) << "this ad counts, the inter and reward counts are from before";
    EXPECT_EQ(map.at("interAdCount"), eng::Json(0));
    EXPECT_EQ(VPlayerInfoRepo::Ad::AdLtv(), 4.0);
    // This record passes no lifetime value, so the 4.0 in its map comes from the pool. The
    // interstitial before it now shows in interAdCount, and adCount stays at 1 because a banner
    // does not add to it.
    auto banner = std::make_shared<VAdLog>(AdType::Banner, "home", std::nullopt, std::nullopt);
    map = banner->ToDictionary();
    EXPECT_EQ(map.at("adCount"), eng::Json(1));
    EXPECT_EQ(map.at("interAdCount"), eng::Json(1));
    EXPECT_EQ(map.at("adLtv"), eng::Json(4.0));
}

// Reading back must restore the counts a record took when it was built. Going through the counting
// constructors again would use up numbers and change totals each time a stored queue is loaded.
TEST_F(SdkRecords, StoredRecordsReadBackWithTheSameKeysAndNoCounting) {
    // The elements are held as interface pointers, so the text needs the type tag to tell the
    // reader which class to create.
    std::vector<std::shared_ptr<IDataLog>> stored{
        std::make_shared<VLevelLog>(3, "Normal", LevelStatus::Pass, eng::TimeSpan(0, 0, 9), std::nullopt),
        std::make_shared<VAdLog>(AdType::Reward, "shop", "p", "VN", 0.25, "n", "m", 2, std::nullopt)};
    const std::string text = JsonUtil::ToJson(stored);
    EXPECT_NE(text.find(R"("$type":"VLevelLog")"), std::string::npos);
    // Taken after the records are built and before they are read back, so a difference later can
    // only come from the reading.
    const int32_t nextId = Pool().GetOrDefault<int32_t>("v_sdk_level_dataapp_id", -1);
    const auto readBack = JsonUtil::FromJson<std::vector<std::shared_ptr<IDataLog>>>(text);
    ASSERT_EQ(readBack.size(), 2u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(readBack[i]->ToDictionary(), stored[i]->ToDictionary());
        EXPECT_EQ(readBack[i]->CreatedTime(), stored[i]->CreatedTime());
    }
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("v_sdk_level_dataapp_id", -1), nextId) << "no apiId bump";
    // The single count stems from building the reward record above.
    EXPECT_EQ(Pool().GetOrDefault<int32_t>(VPlayerInfoRepo::Ad::KeyOf(AdType::Reward), -1), 1) << "no ad counted";

    eng::LogCapture quiet;
    // An unknown type tag gives an empty result instead of an exception or a half-filled record.
    EXPECT_FALSE(JsonUtil::TryFromJson<std::shared_ptr<IDataLog>>(R"({"$type":"Elsewhere","x":1})").has_value())
        << "only the SDK's own record types";
}

// Declares a field under a key that the context also supplies, to provoke the clash tested below.
// The field has to be named in ZG_VLOG_FIELDS as well, since that list gives it its key.
struct VOwnLanguageLog : BaseVesmarLog {
    std::string language = "mine";
    std::string Event() const override { return "v_sdk_event_data"; }
    ZG_VLOG_FIELDS(VOwnLanguageLog, BaseVesmarLog, VKey("language", &VOwnLanguageLog::language))
};

// Context values fill only the keys a record has not set itself; writing them over the record
// would send the device's language in place of "mine".
TEST_F(SdkRecords, AContextKeyNeverReplacesARecordsOwnKey) {
    EXPECT_EQ(VOwnLanguageLog().ToDictionary().at("language"), eng::Json("mine"));
}

}  // namespace
