// The attribution starter: init at start around the publisher hooks, start when asked, one
// instance, and conversion data passed on as an event on the main thread.

#include "ads_analytics/analytics/apps_flyer_manager.hpp"

#include <gtest/gtest.h>

#include "ads_analytics/analytics/analytics_manager.hpp"
#include "ads_test_env.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"

namespace {

using Vesmar::VesmarAnalytics::VesmarAppsFlyerAndAdjust;

// Builds an attribution component on a fresh node, steps the engine once so that it starts, and
// then reads what the fake attribution SDK recorded. Make fills the fields before that step,
// because the step hands them to the SDK. The later tests follow a second copy beside the first,
// and a conversion payload on its way from an SDK thread through the main-thread step to the
// analytics SDK and the publisher hook.
class AppsFlyerManagerTest : public adstest::AdsTest {
protected:
    AppsFlyerManager* Make(bool conversion, bool debug = false) {
        auto* node = eng::Node::Create("AppsFlyerManager");
        auto* manager = node->AddComponent<AppsFlyerManager>();
        manager->devKey = "dev-key";
        manager->appID = "id123";
        manager->getConversionData = conversion;
        manager->isDebug = debug;
        return manager;
    }
};

TEST_F(AppsFlyerManagerTest, ItInitialisesAtStartAndStartsWhenTheAdsAreReady) {
    Make(true, true);
    Step();
    EXPECT_EQ(attributionSdk().DevKey(), "dev-key");
    EXPECT_EQ(attributionSdk().AppId(), "id123");
    EXPECT_TRUE(attributionSdk().HasListener());
    EXPECT_TRUE(attributionSdk().IsDebug());
    EXPECT_EQ(attributionSdk().CustomerUserId(), Vesmar::VesmarCore::VDeviceInfoRepo::DeviceId())
        << "the publisher hook after init ran";
    // Init alone must leave the SDK unstarted; the start comes from the InitializeAppsFlyer call
    // below.
    EXPECT_FALSE(attributionSdk().IsStarted());

    eng::LogCapture log;
    AnalyticsManager::InitializeAppsFlyer();
    EXPECT_TRUE(attributionSdk().IsStarted());
    EXPECT_TRUE(log.Contains("AppsFlyerManager Initialize", eng::LogLevel::Info));
}

TEST_F(AppsFlyerManagerTest, ASecondCopyRemovesItselfAndNoListenerWithoutConversionData) {
    auto* first = Make(false);
    // This copy asks for conversion data and the first does not, so a listener on the SDK would
    // show that the wrong copy had initialised it.
    auto* second = Make(true);
    // The handle can still be asked after the step whether the component lives; the raw pointer
    // cannot.
    const eng::Handle<AppsFlyerManager> secondHandle = second;
    Step();
    EXPECT_EQ(AppsFlyerManager::Instance.Get(), first);
    EXPECT_FALSE(secondHandle.Live());
    EXPECT_FALSE(attributionSdk().HasListener());
    EXPECT_EQ(attributionSdk().Calls().Count("Init"), 1u);
}

TEST_F(AppsFlyerManagerTest, ConversionDataBecomesAnEventAndReachesThePublisherHook) {
    // With worker delivery the callback arrives off the main thread, so the empty event list after
    // WaitIdle proves that the event waits for the next step.
    attributionSdk().SetDelivery(eng::sdk::Delivery::WorkerThread);
    AnalyticsManager::FirebaseCheckDependenciesSuccess = true;
    Make(true);
    Step();
    attributionSdk().DeliverConversionSuccess(R"({"af_status":"Non-organic","media_source":"net","is_first_launch":true})");
    ASSERT_TRUE(attributionSdk().WaitIdle());
    EXPECT_TRUE(analyticsSdk().Events().empty()) << "not before the main thread runs it";
    Step();
    ASSERT_EQ(analyticsSdk().Events().size(), 1u);
    const auto event = analyticsSdk().Events()[0];
    EXPECT_EQ(event.name, "af_ConversionDataSuccess");
    // The boolean arrives as the text "true", and the parameters stand in key order although the
    // payload names media_source second.
    EXPECT_EQ(event.parameters, (std::vector<eng::sdk::AnalyticsParameter>{
                                    {"af_status", "Non-organic"}, {"is_first_launch", "true"}, {"media_source", "net"}}));
    EXPECT_EQ(VesmarAppsFlyerAndAdjust::AppsflyerMediaSource(), "net");

    // Called on the main thread, so the event is there without another step. Text that does not
    // parse still gives an event, without parameters.
    AppsFlyerManager::Instance.Get()->onConversionDataSuccess("not json");
    ASSERT_EQ(analyticsSdk().Events().size(), 2u);
    EXPECT_TRUE(analyticsSdk().Events()[1].parameters.empty());
}

}  // namespace
