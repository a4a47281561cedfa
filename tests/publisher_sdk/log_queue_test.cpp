// Log queue and sending: the cap, the batch's three encodings and its removal by identity, each
// collector reply, the 15 s spacing of flushes, keeping the queue across a stop and a restart,
// and the single post with its switch and success text.
#include <gtest/gtest.h>

#include <thread>

#include "analytics_test_env.hpp"
#include "engine/core/log.hpp"
#include "publisher_sdk/analytics/analytic_configs.hpp"
#include "publisher_sdk/analytics/log_wrapper.hpp"

namespace {

using namespace Vesmar::VesmarAnalytics;
using namespace std::chrono_literals;
using Vesmar::VesmarCore::ConfigResponse;
using Vesmar::VesmarCore::ITerminalService;
using Vesmar::VesmarCore::JsonUtil;
using Vesmar::VesmarCore::VAction;
using Vesmar::VesmarCore::VConfigRepo;
using Vesmar::VesmarCore::VDataPool;
using Vesmar::VesmarCore::VGameObj;
using Vesmar::VesmarCore::VGenerics;

// Follows a record from Send() into the waiting queue and from there, through FlushQueue(), to a
// local collector whose replies the tests script. A batch leaves the queue only after the
// collector has answered it as a batch. When the application pauses, the queue moves into the data
// pool, and it returns on resume or at the next start. DataWrapper takes a separate path and posts
// one record at once, without the queue. Service, pool and configuration are shared by the
// process, so the order of resets, saves and first use matters.
class SdkLogQueue : public sdktest::SdkAnalyticsTest {
protected:
    void SetUp() override {
        SdkAnalyticsTest::SetUp();
        // The pointer is built with an empty owner, so it refers to the singleton without owning
        // it, and releasing it never deletes the pool.
        VGenerics::Register<ITerminalService, VDataPool>(
            "VDataPool", std::function<std::shared_ptr<VDataPool>()>(
                             [] { return std::shared_ptr<VDataPool>(std::shared_ptr<void>(), &VDataPool::Instance()); }));
        VGameObj::Instance();
    }
    // A resource record numbered `n` (its amount), sent.
    static std::shared_ptr<VResourceLog> SendOne(int64_t n) {
        // The record is also handed back, so that a test can compare its uuid, apiId and creation
        // time with what the collector receives.
        auto record = std::make_shared<VResourceLog>(FlowType::Source, "currency", "gold", "item", n, std::nullopt);
        record->Send();
        return record;
    }
    // Lists the amounts in queue order, oldest first. The cast is unchecked, so call this only
    // while the queue holds nothing but VResourceLog records.
    static std::vector<int64_t> QueuedAmounts() {
        std::vector<int64_t> out;
        for (const auto& record : Service().WaitingQueue().ToArray())
            out.push_back(std::static_pointer_cast<VResourceLog>(record)->amount);
        return out;
    }
};

// The cap drops the oldest records as new ones are queued: of 150, numbers 1 to 49 go and 50 to
// 150 stay, which makes 101.
TEST_F(SdkLogQueue, WhileTheCollectorIsUnreachableTheNewest101RecordsStay) {
    collector_.Close();
    for (int i = 1; i <= 150; ++i) SendOne(i);
    EXPECT_EQ(Service().WaitingQueue().Count(), 101u);
    Service().FlushQueue();
    const auto amounts = QueuedAmounts();
    ASSERT_EQ(amounts.size(), 101u) << "a failed flush removes nothing";
    EXPECT_EQ(amounts.front(), 50);
    EXPECT_EQ(amounts.back(), 150);
}

TEST_F(SdkLogQueue, AFlushOfAnEmptyQueueSendsNothing) {
    Service().FlushQueue();
    EXPECT_TRUE(collector_.Posts().empty());
}

TEST_F(SdkLogQueue, ABatchIsTripleEncodedAndRemovesOnlyWhatItSentWhileNewRecordsArrive) {
    std::vector<std::shared_ptr<VResourceLog>> sent;
    // 101 records fill the queue to its cap, so the two late ones push out 1 and 2 while the batch
    // is under way. Removing the first 101 entries after the reply would then take 1000 and 1001
    // as well; removing by identity leaves them.
    for (int i = 1; i <= 101; ++i) sent.push_back(SendOne(i));
    // Holds the reply back long enough for two more records to be queued between the arrival of
    // the post and its answer.
    collector_.Delay(100ms);
    std::thread flush([] { Service().FlushQueue(); });
    // Without this wait, 1000 and 1001 could be queued before the batch is put together and travel
    // in it.
    ASSERT_TRUE(collector_.WaitForPosts(1));
    SendOne(1000);
    SendOne(1001);
    // The sent records are removed before FlushQueue() returns, so the queue is compared only
    // after the join.
    flush.join();
    EXPECT_EQ(QueuedAmounts(), (std::vector<int64_t>{1000, 1001})) << "records queued during the post stay";

    const auto posts = collector_.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].batch);
    ASSERT_TRUE(posts[0].decoded) << posts[0].rawBody.substr(0, 200);
    ASSERT_EQ(posts[0].records.size(), 101u);
    const auto& first = posts[0].records.front();
    EXPECT_EQ(first.event, "v_sdk_resource_data");
    EXPECT_EQ(sdktest::SdkAnalyticsTest::JsonKeys(first.body),
              (std::set<std::string>{"data", "clientSendTime", "event", "packageName", "platform", "URL"}));
    // Despite its key, the value is the time the record was created, so waiting in the queue does
    // not shift it.
    EXPECT_EQ(first.body["clientSendTime"], eng::Json(sent.front()->CreatedTime()));
    EXPECT_EQ(first.body["packageName"], eng::Json("com.example.seating"));
    EXPECT_EQ(first.body["platform"], eng::Json("android"));
    EXPECT_EQ(first.body["URL"], eng::Json(collector_.BaseUrl() + "/event-log-v2"));
    EXPECT_EQ(first.keys["amount"], eng::Json(1));
    EXPECT_EQ(first.keys["uuid"], eng::Json(sent.front()->uuid));
    // The type tag serves to read stored records back and must not reach the collector.
    EXPECT_EQ(first.keys.dump().find("$type"), std::string::npos);

    collector_.Delay(0ms);
    // A direct call is not held to the 15 s spacing, so the second batch goes out without moving
    // the clock.
    Service().FlushQueue();
    ASSERT_EQ(collector_.Posts().size(), 2u);
    EXPECT_EQ(collector_.Posts()[1].records.size(), 2u) << "the new records go once, in the next batch";
    EXPECT_TRUE(Service().WaitingQueue().IsEmpty());
}

// A batch reply removes the records even if it reports errors, since they would otherwise be sent
// again with each flush. After a failed status, a reply of another form, a stall or a refused
// connection they stay for a later attempt.
TEST_F(SdkLogQueue, EachCollectorReplyKeepsOrRemovesTheBatch) {
    struct Case {
        const char* name;
        std::function<void(testsupport::AnalyticsCollector&)> script;
        bool removed;
        // Null means that the log is not checked for this row.
        const char* logged;
    };
    const Case cases[] = {
        {"accepted", [](auto& c) { c.Accept(); }, true, nullptr},
        {"errors", [](auto& c) { c.AnswerErrors({{"bad field", "d1"}}); }, true,
         "d1 has been sent failed with the response of: bad field"},
        {"server error", [](auto& c) { c.AnswerStatus(500); }, false, nullptr},
        {"not a batch reply", [](auto& c) { c.AnswerGarbage(); }, false, "not a batch response"},
        {"stall", [](auto& c) { c.Stall(); }, false, nullptr},
        {"closed port", [](auto& c) { c.Close(); }, false, nullptr},
    };
    for (const auto& c : cases) {
        // Each row gets its own collector, because a stalled or closed one could not serve the
        // next.
        testsupport::AnalyticsCollector collector;
        Vesmar::VesmarCore::SdkSettings::Override("AnalyticsBaseUrl", collector.BaseUrl());
        // Rows that keep their batch leave a record behind, which would make the next row's queue
        // look unsent.
        Service().WaitingQueue().Clear();
        SendOne(1);
        c.script(collector);
        eng::LogCapture capture;
        Service().FlushQueue();
        EXPECT_EQ(Service().WaitingQueue().IsEmpty(), c.removed) << c.name;
        if (c.logged) {
            EXPECT_TRUE(capture.Contains(c.logged)) << c.name;
        }
    }
}

TEST_F(SdkLogQueue, FlushesRunOnAWorkerAtLeast15SecondsApart) {
    // The timed flush needs the thread service and VAction running; the other tests call
    // FlushQueue() themselves.
    Vesmar::VesmarCore::VThreadService::Init();
    VAction::InitVAction();
    SendOne(1);
    Step();
    ASSERT_TRUE(collector_.WaitForPosts(1));
    // The collector sees the post before the queue is cleared. Going on too early could leave
    // record 1 in the queue together with record 2.
    ASSERT_TRUE(sdktest::Eventually([] { return Service().WaitingQueue().IsEmpty(); }));
    SendOne(2);
    // 20 steps of 0.5 s move the manual clock by 10 s, short of 15. The real sleep gives the
    // worker a chance to post too early, which the check below would catch.
    for (int i = 0; i < 20; ++i) {
        clock().Advance(0.5);
        Step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(collector_.Posts().size(), 1u) << "10 s after the last flush";
    // Up to 12 more steps bring the total to 16 s, just past the spacing; the loop ends as soon as
    // the second post is seen.
    for (int i = 0; i < 12 && collector_.Posts().size() < 2; ++i) {
        clock().Advance(0.5);
        Step();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(collector_.WaitForPosts(2));
    EXPECT_EQ(collector_.Posts()[1].records.size(), 1u);
}

TEST_F(SdkLogQueue, AStopKeepsTheQueueInTheDataFileForAContinueOrARestart) {
    // With the port closed no record can be delivered, so the queue's content depends on pause and
    // resume alone.
    collector_.Close();
    const auto a = SendOne(1);
    const auto b = SendOne(2);
    engine().SendApplicationPause(true);
    EXPECT_TRUE(Service().WaitingQueue().IsEmpty());
    engine().SendApplicationPause(false);
    EXPECT_EQ(QueuedAmounts(), (std::vector<int64_t>{1, 2})) << "a continue takes the list back";
    engine().SendApplicationPause(true);
    EXPECT_TRUE(Service().WaitingQueue().IsEmpty());

    // Killed while stopped, then started again: the file holds the list.
    LogSendService::ResetForTests();
    // The pool is dropped without a save, so the list can only come from what the pause wrote to
    // the file.
    VDataPool::ResetForTests();
    testsupport::AnalyticsCollector up;
    Vesmar::VesmarCore::SdkSettings::Override("AnalyticsBaseUrl", up.BaseUrl());
    // The stored list is loaded before the new record is queued, which keeps the older records in
    // front.
    SendOne(3);
    EXPECT_EQ(QueuedAmounts(), (std::vector<int64_t>{1, 2, 3}));
    Service().FlushQueue();
    const auto records = up.Records();
    ASSERT_EQ(records.size(), 3u);
    // The reloaded records are new objects. Creation time, uuid and apiId must come from storage
    // and not be generated again.
    EXPECT_EQ(records[0].body["clientSendTime"], eng::Json(a->CreatedTime()));
    EXPECT_EQ(records[1].keys["uuid"], eng::Json(b->uuid));
    EXPECT_EQ(records[1].keys["apiId"], eng::Json(b->apiId));
    // The default "x" would show up if the key were gone; null shows that the key remains and its
    // list was taken out.
    EXPECT_TRUE(VDataPool::Instance().GetOrDefault<eng::Json>(LogSendService::kRequestQueue, eng::Json("x")).is_null())
        << "the stored list is taken once";
}

TEST_F(SdkLogQueue, AStoredEntryOfAForeignTypeIsDroppedAndTheOthersLoad) {
    const auto kept = std::make_shared<VRetentionLog>(eng::DateTime(2026, 1, 1));
    eng::Json list = eng::Json::array();
    list.push_back(eng::Json{{"$type", "Elsewhere"}, {"x", 1}});
    // Written through the interface pointer, as the queue holds its records, then parsed so that
    // the list contains an object and not a text.
    list.push_back(*eng::TryParseJson(JsonUtil::ToJson(std::shared_ptr<IDataLog>(kept))));
    VDataPool::Instance().Save(LogSendService::kRequestQueue, list);
    eng::LogCapture capture;
    // The first use of the service loads the list, so the save and the log capture have to come
    // before it.
    Service();
    EXPECT_EQ(Service().WaitingQueue().Count(), 1u);
    EXPECT_TRUE(capture.Contains("1 entries are not records", eng::LogLevel::Warning));
}

TEST_F(SdkLogQueue, TheSinglePostCountsOnlyTheSuccessTextAndTheSwitchSilencesIt) {
    const auto record = std::make_shared<VSessionLog>("USER_TOTAL_TIME", eng::TimeSpan(0, 0, 5), std::nullopt);
    {
        collector_.AnswerSingle("Request processed successfully.\r\n");
        eng::LogCapture capture;
        DataWrapper(*record).Send();
        EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
    }
    {
        collector_.AnswerSingle("nope");
        eng::LogCapture capture;
        DataWrapper(*record).Send();
        EXPECT_TRUE(capture.Contains("v_sdk_session_data has been sent failed with the response of: nope", eng::LogLevel::Error));
    }
    ASSERT_EQ(collector_.Posts().size(), 2u);
    EXPECT_FALSE(collector_.Posts()[0].batch);
    EXPECT_EQ(collector_.Posts()[0].records.at(0).keys["sessionTime"], eng::Json(5));

    auto reply = eng::FromJsonText<ConfigResponse>(R"({"configs":{"vCoreAnalyticShouldNotSendLogToServer":true}})",
                                                   JsonUtil::Settings());
    ASSERT_TRUE(reply);
    VConfigRepo::Save(*reply);
    // Saving alone would change nothing here: the cached configuration and the AnalyticConfigs
    // instance still hold the old switch, so both are dropped.
    Vesmar::VesmarCore::VesmarConfig::Cache().Clear();
    AnalyticConfigs::ResetForTests();
    DataWrapper(*record).Send();
    EXPECT_EQ(collector_.Posts().size(), 2u) << "skipped";
    record->Send();
    Service().FlushQueue();
    EXPECT_EQ(collector_.Posts().size(), 3u) << "batches ignore the switch";
}

TEST_F(SdkLogQueue, AConfigurationUpdateReplacesTheSwitch) {
    // Subscribes to the update event and therefore has to run before the event is raised below.
    AnalyticConfigs::AssignEvent();
    EXPECT_FALSE(AnalyticConfigs::Instance()->vCoreAnalyticShouldNotSendLogToServer);
    auto reply = eng::FromJsonText<ConfigResponse>(R"({"configs":{"vCoreAnalyticShouldNotSendLogToServer":true}})",
                                                   JsonUtil::Settings());
    VConfigRepo::Save(*reply);
    Vesmar::VesmarCore::VesmarConfig::Cache().Clear();
    EXPECT_FALSE(AnalyticConfigs::Instance()->vCoreAnalyticShouldNotSendLogToServer) << "kept until the update event";
    Vesmar::VesmarCore::VesmarConfig::OnUpdateFromNet.Invoke(nullptr, Vesmar::VesmarCore::VEventArgs::Empty());
    EXPECT_TRUE(AnalyticConfigs::Instance()->vCoreAnalyticShouldNotSendLogToServer);
}

}  // namespace
