// The publisher-SDK bridge: silent before the SDK has started, one record per call after it,
// the first-login step once per installation, and tutorial steps that end before the start-up.

#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/ads_analytics_state.hpp"
#include "ads_test_env.hpp"
#include "engine/prefs/prefs.hpp"

namespace {

namespace analytics = Vesmar::VesmarAnalytics;
using Vesmar::VesmarCore::VesmarMain;

// Calls the bridge's static logging functions and inspects the records they leave in the service's
// waiting queue. VesmarMain::Init is the dividing line: plain log calls before it leave nothing,
// and calls after it queue a record. The first-login and tutorial steps also need
// SubscribeInitComplete before Init, so that they go out when the start-up completes. Integer
// prefs remember which of these steps were sent, and they outlast a simulated restart.
class BridgeTest : public adstest::AdsTest {
protected:
    static void CallEveryLog() {
        VesmarSDKZembraInit::FunnelLog(4, "Shop", "open_shop", 0);
        VesmarSDKZembraInit::LevelLog(5, 73, 0, "Hard", analytics::LevelStatus::Pass);
        VesmarSDKZembraInit::AdsLog(analytics::AdType::Reward, "PlayOnAd", "exact", "", 0.012, "Network", "AppLovin", 5);
        VesmarSDKZembraInit::ResourceLog(4, analytics::FlowType::Sink, "MuaTheLucGold", "TheLuc", "Gold", 120);
        VesmarSDKZembraInit::SessionLog(4, 300, "Campaign");
    }
};

TEST_F(BridgeTest, BeforeTheStartUpEveryCallIsASilentNoOp) {
    CallEveryLog();
    EXPECT_FALSE(VesmarSDKZembraInit::IsInitComlete());
    EXPECT_EQ(Service().WaitingQueue().Count(), 0u);

    VesmarMain::Init();
    ASSERT_TRUE(VesmarSDKZembraInit::IsInitComlete());
    // Repeats the early level call exactly, so a play counted or a pass remembered from before the
    // start-up would show up here as a play count above 1 or as another status.
    VesmarSDKZembraInit::LevelLog(5, 73, 0, "Hard", analytics::LevelStatus::Pass);
    const auto levels = Queued<analytics::VLevelLog>();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->playCount, 1) << "the early call counted no play";
    EXPECT_EQ(levels[0]->status, analytics::LevelStatus::Pass) << "and no first pass";
}

TEST_F(BridgeTest, AfterTheStartUpEachCallSendsOneRecordWithItsValues) {
    VesmarMain::Init();
    CallEveryLog();
    // Five calls give five records; Init adds none of its own here, since nothing subscribed to
    // its completion.
    EXPECT_EQ(Service().WaitingQueue().Count(), 5u);

    const auto funnel = Queued<analytics::VFunnelLog>();
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0]->funnelName, "Shop");
    EXPECT_EQ(funnel[0]->action, "open_shop");
    EXPECT_EQ(funnel[0]->priority, 0);
    EXPECT_EQ(funnel[0]->currentLevel, 4);

    // at(0) throws when no such record was queued, so the test fails here instead of reading past
    // an empty list.
    const auto level = Queued<analytics::VLevelLog>().at(0);
    EXPECT_EQ(level->currentLevel, 5);
    EXPECT_EQ(level->difficulty, "Hard");
    EXPECT_EQ(level->duration, 73);
    EXPECT_EQ(level->wave, 0);

    const auto ad = Queued<analytics::VAdLog>().at(0);
    EXPECT_EQ(ad->type, analytics::AdType::Reward);
    EXPECT_EQ(ad->adWhere, "PlayOnAd");
    EXPECT_EQ(ad->adPrecision, "exact");
    EXPECT_EQ(ad->adNetwork, "Network");
    EXPECT_EQ(ad->adMediation, "AppLovin");
    // The revenue is optional; -1 replaces a missing one, so an unset value fails the comparison.
    EXPECT_DOUBLE_EQ(ad->adRev.value_or(-1), 0.012);
    EXPECT_EQ(ad->currentLevel, 5);

    const auto resource = Queued<analytics::VResourceLog>().at(0);
    EXPECT_EQ(resource->flowType, analytics::FlowType::Sink);
    EXPECT_EQ(resource->itemType, "MuaTheLucGold");
    EXPECT_EQ(resource->itemId, "TheLuc") << "the item id comes before the currency in the call";
    EXPECT_EQ(resource->currency, "Gold");
    EXPECT_EQ(resource->amount, 120);
    EXPECT_EQ(resource->currentLevel, 4);

    const auto session = Queued<analytics::VSessionLog>();
    ASSERT_EQ(session.size(), 1u);
}

TEST_F(BridgeTest, TheFirstLoginStepIsSentOncePerInstallation) {
    VesmarSDKZembraInit::SubscribeInitComplete();
    VesmarSDKZembraInit::SubscribeInitComplete();  // once per process
    EXPECT_FALSE(VesmarSDKZembraInit::isInited);
    VesmarMain::Init();
    EXPECT_TRUE(VesmarSDKZembraInit::isInited);
    auto funnel = Queued<analytics::VFunnelLog>();
    // One record in spite of the two subscriptions above.
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0]->action, "first_login");
    EXPECT_EQ(funnel[0]->priority, 0);
    EXPECT_EQ(funnel[0]->currentLevel, 0) << "no player record yet";
    EXPECT_EQ(eng::Prefs::GetInt("isFirstLogin"), 1);

    // The next run of the same installation.
    Service().WaitingQueue().Clear();
    // The restart drops the process state of the bridge and of the publisher SDK but leaves the
    // prefs alone. The isFirstLogin value of 1 is therefore what keeps first_login from going out
    // again. The queue was emptied first so that the old record is not counted.
    ResetAdsAnalyticsState();
    VesmarMain::ResetForTests();
    VesmarSDKZembraInit::SubscribeInitComplete();
    VesmarMain::Init();
    EXPECT_TRUE(Queued<analytics::VFunnelLog>().empty());
}

TEST_F(BridgeTest, ATutorialStepIsMarkedSentOnlyWithItsRecord) {
    VesmarSDKZembraInit::SubscribeInitComplete();
    VesmarSDKZembraInit::TutorialStepLog(0, 1);
    // The mark must wait for the record: if it were written now and the process ended before Init,
    // the step would be lost for good.
    EXPECT_EQ(eng::Prefs::GetInt("tut_step_1"), 0) << "nothing was sent yet";
    EXPECT_EQ(Service().WaitingQueue().Count(), 0u);

    VesmarMain::Init();
    auto funnel = Queued<analytics::VFunnelLog>();
    ASSERT_EQ(funnel.size(), 2u);
    // The held tutorial step follows first_login, although it was logged before Init ran.
    EXPECT_EQ(funnel[0]->action, "first_login");
    EXPECT_EQ(funnel[1]->action, "tut_step_1");
    EXPECT_EQ(funnel[1]->priority, 1);
    EXPECT_EQ(eng::Prefs::GetInt("tut_step_1"), 1);

    // Step 1 already has its mark and adds nothing, while step 2 is new and needs no further
    // start-up, so the queue grows from 2 records to 3.
    VesmarSDKZembraInit::TutorialStepLog(1, 1);
    VesmarSDKZembraInit::TutorialStepLog(1, 2);
    funnel = Queued<analytics::VFunnelLog>();
    ASSERT_EQ(funnel.size(), 3u) << "step 1 once, step 2 at once";
    EXPECT_EQ(funnel[2]->action, "tut_step_2");
    // The level is the first argument of TutorialStepLog and the step number the second.
    EXPECT_EQ(funnel[2]->currentLevel, 1);
}

TEST_F(BridgeTest, TheFirstCopyToWakeStaysTheInstance) {
    auto* first = eng::Node::Create("Bridge")->AddComponent<VesmarSDKZembraInit>();
    eng::Node::Create("Bridge2")->AddComponent<VesmarSDKZembraInit>();
    EXPECT_EQ(VesmarSDKZembraInit::instance.Get(), first);
    eng::Destroy(first->GetNode());
    Step();
    // Once the first copy is destroyed the handle is dead; the second copy does not take its
    // place.
    EXPECT_FALSE(VesmarSDKZembraInit::instance.Live());
}

}  // namespace
