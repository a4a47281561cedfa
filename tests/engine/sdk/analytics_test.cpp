/*
 * Checks that analytics calls keep the type of their parameters, that dependency checks answer off
 * the calling thread, and that the desktop version writes events to the log. The fake keeps each
 * event twice, as typed data and as text in its call record, and the tests compare both. Only
 * CheckDependencies answers through a callback, so only it needs WaitIdle.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/sdk/desktop_analytics.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "recorder.hpp"

namespace {

using namespace eng::sdk;
using sdktest::Recorder;
using Entries = std::vector<std::string>;

std::function<void(DependencyStatus)> Journal(Recorder& r) {
    return [&r](DependencyStatus s) { r.Add(DependencyStatusName(s)); };
}

// A string, a double and a 64-bit integer, to show that each kind survives typed storage and text
// output.
const std::vector<AnalyticsParameter> kImpression{{"ad_source", std::string("NetA")},
                                                  {"value", 0.25},
                                                  {"level", int64_t{12}}};

TEST(FakeAnalytics, ScriptedDependencyChecksAndTypedEvents) {
    FakeAnalytics a;
    Recorder r;
    a.CheckDependencies(Journal(r));
    // Changed while the first check may still be pending. That one must still report Available, so
    // the status is taken at the call.
    a.SetDependencyStatus(DependencyStatus::UpdateRequired);
    a.CheckDependencies(Journal(r));
    ASSERT_TRUE(a.WaitIdle());
    EXPECT_EQ(r.Entries(), (Entries{"Available", "UpdateRequired"}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));

    a.LogEvent("ad_impression", kImpression);
    a.LogEvent("daily_gift_claim", {});
    a.SetUserId("device-42");
    a.SetUserProperty("cohort", "b");

    ASSERT_EQ(a.Events().size(), 2u);
    EXPECT_EQ(a.Events()[0], (AnalyticsEvent{"ad_impression", kImpression}));
    // AnalyticsParameter equality compares the type held as well as the number, so 12 and 12.0
    // differ.
    EXPECT_NE(a.Events()[0].parameters[2], (AnalyticsParameter{"level", 12.0})) << "an integer is not a double";
    EXPECT_EQ(a.UserId(), "device-42");
    EXPECT_EQ(a.UserProperties().at("cohort"), "b");
    EXPECT_EQ(*a.Calls().Last("LogEvent"), (SdkCall{"LogEvent", {"daily_gift_claim"}}));
    // Index 2, because the two CheckDependencies calls were recorded first.
    EXPECT_EQ(a.Calls().Calls()[2], (SdkCall{"LogEvent", {"ad_impression", "ad_source=NetA", "value=0.25", "level=12"}}));
    EXPECT_EQ(a.Calls().Names(),
              (Entries{"CheckDependencies", "CheckDependencies", "LogEvent", "LogEvent", "SetUserId", "SetUserProperty"}));
}

TEST(DesktopAnalytics, AvailableAndEventsGoToTheLog) {
    eng::LogCapture cap;
    DesktopAnalytics a(std::chrono::milliseconds(1));
    Recorder r;
    a.CheckDependencies(Journal(r));
    ASSERT_TRUE(a.WaitIdle());
    a.SetUserId("device-42");
    a.LogEvent("ad_impression", kImpression);
    EXPECT_EQ(r.Entries(), (Entries{"Available"}));
    EXPECT_TRUE(cap.Contains("Analytics event: ad_impression ad_source=NetA value=0.25 level=12", eng::LogLevel::Info));
    // The user id must stay out of the log, even though events are written there in full.
    EXPECT_FALSE(cap.Contains("device-42"));
}

}  // namespace
