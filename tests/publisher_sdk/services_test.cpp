// Session and retention services: session records of each stretch of play, the lifetime play
// time, active days and retention records across a day change, and the session threads' bounded
// join at shutdown.
#include <gtest/gtest.h>

#include <thread>

#include "analytics_test_env.hpp"
#include "engine/http/http_client.hpp"
#include "publisher_sdk/analytics/play_time_check_service.hpp"
#include "publisher_sdk/analytics/retention_check_service.hpp"

namespace {

using namespace Vesmar::VesmarAnalytics;
using namespace std::chrono_literals;
using Vesmar::VesmarCore::VAction;
using Vesmar::VesmarCore::VDataPool;
using Vesmar::VesmarCore::VesmarMain;
using Vesmar::VesmarCore::VGameObj;
using Vesmar::VesmarCore::VPlayerInfoRepo;

class SdkServices : public sdktest::SdkAnalyticsTest {
protected:
    void SetUp() override {
        SdkAnalyticsTest::SetUp();
        VGameObj::Instance();
    }
    // The session records the collector received, in order.
    std::vector<testsupport::AnalyticsCollector::Record> Sessions(size_t count) {
        EXPECT_TRUE(collector_.WaitForPosts(count));
        PlayTimeCheckService::JoinSenders();
        return collector_.Records();
    }
};

TEST_F(SdkServices, EachStopSendsItsStretchAndTheLifetimeTotalGrows) {
    PlayTimeCheckService::Init();
    const std::string uid = PlayTimeCheckService::SessionUid();
    clock().Advance(30);
    engine().SendApplicationFocus(false);
    engine().SendApplicationPause(true);  // one stop for both signals
    ASSERT_TRUE(collector_.WaitForPosts(1));  // each post on its own thread: wait to keep their order
    clock().Advance(100);                 // in the background
    engine().SendApplicationPause(false);
    engine().SendApplicationFocus(true);
    clock().Advance(12);
    EXPECT_EQ(PlayTimeCheckService::SessionsSum(), 42) << "both stretches, not the background time";
    engine().SendApplicationPause(true);
    ASSERT_TRUE(collector_.WaitForPosts(2));
    engine().SendApplicationPause(false);
    engine().SendApplicationPause(true);  // a stop right after a continue
    const auto records = Sessions(3);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].event, "v_sdk_session_data");
    EXPECT_EQ(records[0].keys["sessionTime"], eng::Json(30));
    EXPECT_EQ(records[1].keys["sessionTime"], eng::Json(12));
    EXPECT_EQ(records[2].keys["sessionTime"], eng::Json(0));
    EXPECT_EQ(records[1].keys["modeTotalTime"], eng::Json(42));
    EXPECT_EQ(records[1].keys["sessionsSum"], eng::Json(42));
    EXPECT_EQ(records[0].keys["gameMode$"], eng::Json("USER_TOTAL_TIME"));
    EXPECT_EQ(records[2].keys["sessionUid"], eng::Json(uid));
    EXPECT_EQ(VDataPool::Instance().GetOrDefault<int64_t>("Session_Total_USER_TOTAL_TIME", 0), 42);
    EXPECT_TRUE(Service().WaitingQueue().IsEmpty()) << "session records do not go through the queue";
}

TEST_F(SdkServices, ActiveDaysRiseOncePerDayAndEachNewDaySendsARetentionRecord) {
    collector_.Close();  // the records stay queued, where the test reads them
    Vesmar::VesmarCore::VThreadService::Init();
    VAction::InitVAction();
    auto start = [&] {
        VPlayerInfoRepo::ResetForTests();  // a new process reads the facts again
        RetentionCheckService::Init();
    };
    start();
    EXPECT_EQ(RetentionCheckService::ActiveDays(), 1);
    EXPECT_EQ(RetentionCheckService::Retention(), 0);
    Steps(5);
    EXPECT_TRUE(Service().WaitingQueue().IsEmpty()) << "the record waits for the start-up";

    // The start-up succeeds: the record is built and queued on a worker.
    VesmarMain::ResetForTests();
    Vesmar::VesmarCore::VGenerics::ResetForTests();
    VesmarMain::Init();
    ASSERT_TRUE(VesmarMain::InitComplete());
    for (int i = 0; i < 20 && Service().WaitingQueue().IsEmpty(); ++i) {
        Step();
        VAction::Workers().WaitIdle();
    }
    ASSERT_EQ(Service().WaitingQueue().Count(), 1u);
    auto map = Service().WaitingQueue().ToArray()[0]->ToDictionary();
    EXPECT_EQ(map.at("localDate"), eng::Json("2026-01-01"));
    EXPECT_EQ(map.at("retentionDay$"), eng::Json(0));

    clock().ShiftWallClock(3600);
    start();
    EXPECT_EQ(RetentionCheckService::ActiveDays(), 1) << "the same day";
    clock().ShiftWallClock(86400);
    EXPECT_TRUE(RetentionCheckService::RetentionChanged());
    start();
    EXPECT_EQ(RetentionCheckService::ActiveDays(), 2);
    EXPECT_FALSE(RetentionCheckService::RetentionChanged());
    for (int i = 0; i < 20 && Service().WaitingQueue().Count() < 2; ++i) {
        Step();
        VAction::Workers().WaitIdle();
    }
    ASSERT_EQ(Service().WaitingQueue().Count(), 2u);
    map = Service().WaitingQueue().ToArray()[1]->ToDictionary();
    EXPECT_EQ(map.at("localDate"), eng::Json("2026-01-01")) << "always the first-login date";
    EXPECT_EQ(map.at("retentionDay$"), eng::Json(1));
    EXPECT_EQ(map.at("activeDays"), eng::Json(2));
}

TEST_F(SdkServices, AQuitDuringAStalledSessionPostEndsWithinItsBound) {
    collector_.Stall();
    Vesmar::VesmarCore::SdkSettings::Override("AnalyticsTimeoutSeconds", "30");
    PlayTimeCheckService::Init();
    const auto began = std::chrono::steady_clock::now();
    engine().SendApplicationQuit();
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, PlayTimeCheckService::kQuitBound - 100ms) << "the quit gave the post its time";
    EXPECT_LT(took, PlayTimeCheckService::kQuitBound + 3s);
    EXPECT_EQ(collector_.Posts().size(), 1u);
    EXPECT_EQ(PlayTimeCheckService::SenderCount(), 0u) << "joined, not detached";
    eng::HttpClient::ResumeAfterAbort();
}

TEST_F(SdkServices, ABoundedJoinAbortsAPostStillRunning) {
    collector_.Stall();
    Vesmar::VesmarCore::SdkSettings::Override("AnalyticsTimeoutSeconds", "30");
    PlayTimeCheckService::Init();
    engine().SendApplicationPause(true);
    ASSERT_TRUE(collector_.WaitForPosts(1));
    EXPECT_EQ(PlayTimeCheckService::SenderCount(), 1u);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(PlayTimeCheckService::JoinSenders(200ms)) << "the post was still running";
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    EXPECT_EQ(PlayTimeCheckService::SenderCount(), 0u);
    eng::HttpClient::ResumeAfterAbort();
}

}  // namespace
