// Analytics routing: the event table against a recording analytics SDK, the attribution
// whitelist, the readiness gate, value conversion, the dependency check, ad revenue and the
// tutorial end.

#include "ads_analytics/analytics/analytics_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "ads_test_env.hpp"
#include "engine/prefs/prefs.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"

namespace {

using eng::sdk::AnalyticsEvent;
using eng::sdk::AnalyticsParameter;
using eng::sdk::AttributionEvent;
using I = int64_t;
using AM = AnalyticsManager;

// Raises events through the manager's static methods and reads what reaches three places: the
// analytics fake, the attribution fake and the publisher's waiting queue. Analytics events pass a
// readiness gate, attribution events pass a name whitelist, and the two are independent. `Ready()`
// opens the gate by setting the flag directly, so most tests skip the dependency check, which has
// a test of its own.
class AnalyticsManagerTest : public adstest::AdsTest {
protected:
    void Ready() { AM::FirebaseCheckDependenciesSuccess = true; }
};

// One builder call, the complete analytics event it must produce, and whether its name is on the
// attribution whitelist.
struct EventCase {
    std::function<void()> raise;
    AnalyticsEvent expected;
    bool toAttribution;
};

TEST_F(AnalyticsManagerTest, EveryBuilderSendsItsNameAndKeysInOrder) {
    Ready();
    // Events are compared whole, so parameter order and value type count: integers must arrive as
    // 64-bit values, and the first amount, 5000000000, does not fit in 32 bits.
    const std::vector<EventCase> cases = {
        {[] { AM::LogEarnVirtualCurrency("Gold", 5000000000); },
         {"earn_virtual_currency", {{"virtual_currency_name", "Gold"}, {"value", I{5000000000}}}}, false},
        {[] { AM::LogSpendVirtualCurrency("TheLuc", "Gold", 120); },
         {"spend_virtual_currency", {{"item_name", "TheLuc"}, {"virtual_currency_name", "Gold"}, {"value", I{120}}}},
         false},
        {[] { AM::LogTutStart(2, "drag"); }, {"tut_start_step", {{"step", I{2}}, {"description", "drag"}}}, false},
        {[] { AM::LogLevelStart(7, 300); }, {"level_start", {{"level", I{7}}, {"current_gold", I{300}}}}, false},
        {[] { AM::LogLevelFail(7, 9, 4, 1, 80); },
         {"level_fail",
          {{"level", I{7}}, {"total_characters", I{9}}, {"complete_characters", I{4}}, {"powerup_use", I{1}},
           {"time", I{80}}}},
         false},
        {[] { AM::LogUnlockStory("s1", 50); }, {"unlock_story_chapter", {{"story", "s1"}, {"gold", I{50}}}}, false},
        {[] { AM::LogStoryStart("s1", "c2"); }, {"story_level_start", {{"story", "s1"}, {"chapter", "c2"}}}, false},
        {[] { AM::LogStoryComplete("s1", "c2", 0, 40, 3); },
         {"story_level_complete",
          {{"story", "s1"}, {"chapter", "c2"}, {"powerup_use", I{0}}, {"time", I{40}}, {"heart_left", I{3}}}},
         false},
        {[] { AM::LogStoryFail("s1", "c2", 8, 2, 1, 30); },
         {"story_level_fail",
          {{"story", "s1"}, {"chapter", "c2"}, {"total_characters", I{8}}, {"complete_characters", I{2}},
           {"powerup_use", I{1}}, {"time", I{30}}}},
         false},
        {[] { AM::LogDailyClaim(); }, {"daily_gift_claim", {}}, false},
        {[] { AM::LogJoinSurvivorPath(); }, {"join_survivor_path", {}}, false},
        {[] { AM::LogOpenJackpot(); }, {"open_jackpot_streack", {}}, false},
        {[] { AM::LogJoinJackpot(); }, {"join_jackpot_streack", {}}, false},
        {[] { AM::LogShopOpen(12); }, {"shop_open", {{"level", I{12}}}}, false},
        {[] { AM::LogTavrelClaim("3", 2); }, {"tavrel_free_claim", {{"level", "3"}, {"tavrel_index", I{2}}}}, false},
        {[] { AM::LogAdsRewardClick("PlayOnAd"); }, {"ads_reward_click", {{"placement", "PlayOnAd"}}}, true},
        {[] { AM::LogAdsRewardLoad("PlayOnAd"); }, {"ads_reward_load", {{"placement", "PlayOnAd"}}}, false},
        {[] { AM::LogAdsRewardShowSuccess("PlayOnAd"); },
         {"ads_reward_show_success", {{"placement", "PlayOnAd"}, {"level", I{1}}}}, true},
        {[] { AM::LogAdsRewardShowFail("PlayOnAd"); }, {"ads_reward_show_fail", {{"placement", "PlayOnAd"}}}, false},
        {[] { AM::LogAdsRewardComplete("PlayOnAd"); }, {"ads_reward_complete", {{"placement", "PlayOnAd"}}}, true},
        {[] { AM::LogAdsInterClick(); }, {"ads_inter_click", {}}, true},
        {[] { AM::LogAdsInterLoadSuccess(); }, {"ads_inter_load_success", {}}, false},
        {[] { AM::LogAdsInterShow(); }, {"ads_inter_show", {}}, true},
        {[] { AM::LogAdsInterLoadFail("no fill"); }, {"ads_inter_load_fail", {{"errormsg", "no fill"}}}, false},
    };
    for (const auto& c : cases) {
        // The fakes keep their events across the cases, so each case checks for exactly one more
        // than before.
        const size_t analyticsBefore = analyticsSdk().Events().size();
        const size_t attributionBefore = attributionSdk().Events().size();
        c.raise();
        const auto events = analyticsSdk().Events();
        // Fatal, because without a new event `back()` would return the previous case's event, or
        // read an empty list in the first case.
        ASSERT_EQ(events.size(), analyticsBefore + 1) << c.expected.name;
        EXPECT_EQ(events.back(), c.expected);
        const auto attributed = attributionSdk().Events();
        // For a name off the whitelist the count must stay the same, which checks the blocked side
        // too.
        ASSERT_EQ(attributed.size(), attributionBefore + (c.toAttribution ? 1 : 0)) << c.expected.name;
        if (c.toAttribution) {
            EXPECT_EQ(attributed.back().name, c.expected.name);
        }
    }
}

TEST_F(AnalyticsManagerTest, BeforeTheCheckOnlyTheAttributionSideHearsWhitelistedEvents) {
    eng::LogCapture log;
    // This builder raises two events: `level_complete` for analytics, and `af_level_achieved`,
    // which is whitelisted and so reaches attribution even with the gate closed.
    AM::LogLevelComplete(5, 1, 70, 2);
    AM::LogAdsInterLoadSuccess();
    EXPECT_TRUE(analyticsSdk().Events().empty());
    // Attribution values are strings, so the level is "5" here, while analytics receives the
    // integer 5 below.
    EXPECT_EQ(attributionSdk().Events(), (std::vector<AttributionEvent>{{"af_level_achieved", {{"af_level", "5"}}}}));
    EXPECT_TRUE(log.Contains("LogAF: af_level_achieved", eng::LogLevel::Info));

    Ready();
    AM::LogLevelComplete(5, 1, 70, 2);
    const auto events = analyticsSdk().Events();
    // Two events, not more: those raised before the gate opened were dropped, not kept for later.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (AnalyticsEvent{"level_complete",
                                         {{"level", I{5}}, {"powerup_use", I{1}}, {"time", I{70}}, {"heart_left", I{2}}}}));
    EXPECT_EQ(events[1], (AnalyticsEvent{"af_level_achieved", {{"af_level", I{5}}}}));
}

TEST_F(AnalyticsManagerTest, ValuesConvertByTypeAndNullsStayOutOfTheAttributionMap) {
    Ready();
    // An empty value, one of each supported type, and an upper-case name for a whitelisted event.
    AM::LogEvent("ADS_INTER_SHOW", {{"none", {}},
                                    {"text", std::string("a")},
                                    {"small", int32_t{-3}},
                                    {"big", int64_t{1} << 40},
                                    {"half", 0.5f},
                                    {"third", 1.0 / 3},
                                    {"flag", true}});
    ASSERT_EQ(analyticsSdk().Events().size(), 1u);
    // Analytics keeps three kinds of value: 32-bit integers widen to 64 bits, floats become
    // doubles, and text stays text. A bool turns into the word "True" and an empty value into an
    // empty string.
    EXPECT_EQ(analyticsSdk().Events()[0].parameters,
              (std::vector<AnalyticsParameter>{{"none", ""},
                                               {"text", "a"},
                                               {"small", I{-3}},
                                               {"big", I{1} << 40},
                                               {"half", 0.5},
                                               {"third", 1.0 / 3},
                                               {"flag", "True"}}));
    ASSERT_EQ(attributionSdk().Events().size(), 1u) << "the whitelist ignores case";
    // Everything is text here and the empty value has no entry at all. 1 << 40 is written out as
    // 1099511627776, and the double keeps 16 digits.
    EXPECT_EQ(attributionSdk().Events()[0].values, (eng::sdk::StringMap{{"text", "a"},
                                                                        {"small", "-3"},
                                                                        {"big", "1099511627776"},
                                                                        {"half", "0.5"},
                                                                        {"third", "0.3333333333333333"},
                                                                        {"flag", "True"}}));
}

TEST_F(AnalyticsManagerTest, TheDependencyCheckTurnsAnalyticsOnOnTheMainThread) {
    {
        // The failing round comes first: it must log the status, leave the gate closed and still
        // allow a later check. The inner scope ends its log capture before the next one starts.
        analyticsSdk().SetDependencyStatus(eng::sdk::DependencyStatus::Missing);
        eng::LogCapture log;
        AM::InitializeFirebase();
        Step();
        EXPECT_FALSE(AM::FirebaseCheckDependenciesSuccess);
        EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: Missing", eng::LogLevel::Error));
    }
    analyticsSdk().SetDependencyStatus(eng::sdk::DependencyStatus::Available);
    eng::LogCapture log;
    AM::InitializeFirebase();
    // The fake answers inline, yet the flag is still false: the result is posted to the dispatcher
    // and takes effect in the next frame.
    EXPECT_FALSE(AM::FirebaseCheckDependenciesSuccess) << "continued on the main thread, in the next drain";
    Step();
    EXPECT_TRUE(AM::FirebaseCheckDependenciesSuccess);
    EXPECT_EQ(analyticsSdk().UserId(), Vesmar::VesmarCore::VDeviceInfoRepo::DeviceId());
    EXPECT_TRUE(log.Contains("InitializeFirebase", eng::LogLevel::Info));

    AM::InitializeFirebase();
    // The failed round and the successful one account for the two checks; the third call returns
    // without asking again.
    EXPECT_EQ(analyticsSdk().Calls().Count("CheckDependencies"), 2u) << "no check once it succeeded";
}

// An ad platform's name and the mediation number the attribution SDK must receive for it.
struct RevenueCase {
    const char* platform;
    int mediation;
};

TEST_F(AnalyticsManagerTest, AdRevenueGoesToAllThreePlacesWithoutTheReadinessGate) {
    // The publisher side has to be running before revenue is logged, since the test ends by
    // reading its queue. `Ready()` is left out on purpose: revenue must pass with the gate closed.
    eng::Node::Create("Bridge")->AddComponent<VesmarSDKZembraInit>();
    Vesmar::VesmarCore::VesmarMain::Init();
    // AppLovin and AdMob have numbers of their own, 3 and 1; the unrecognised name "Other" ends up
    // as 2.
    for (const RevenueCase c : {RevenueCase{"AppLovin", 3}, {"AdMob", 1}, {"Other", 2}}) {
        AM::LogAdRevenue(c.platform, "NetX", "REWARDED", "unit1", 0.02, "USD", 2, "exact", "PlayOnAd", "");
        const auto report = attributionSdk().AdRevenues().back();
        EXPECT_EQ(report.network, "NetX");
        EXPECT_EQ(report.mediationNetwork, c.mediation) << c.platform;
        EXPECT_EQ(report.currency, "USD");
        EXPECT_DOUBLE_EQ(report.revenue, 0.02);
        // The format "REWARDED" becomes "Reward" for attribution, and the empty country is sent as
        // an empty entry instead of being left out.
        EXPECT_EQ(report.extra, (eng::sdk::StringMap{{"ad_type", "Reward"},
                                                     {"ad_unit", "unit1"},
                                                     {"country", ""},
                                                     {"placement", "PlayOnAd"},
                                                     {"level", "1"}}));
    }
    ASSERT_EQ(analyticsSdk().Events().size(), 3u);
    // Analytics gets the format as it was passed in, "REWARDED", and the revenue as a double under
    // `value`.
    EXPECT_EQ(analyticsSdk().Events()[0],
              (AnalyticsEvent{"ad_impression",
                              {{"ad_platform", "AppLovin"},
                               {"ad_source", "NetX"},
                               {"ad_unit_name", "unit1"},
                               {"ad_format", "REWARDED"},
                               {"currency", "USD"},
                               {"value", 0.02},
                               {"level", I{1}}}}));
    const auto ads = Queued<Vesmar::VesmarAnalytics::VAdLog>();
    // Fatal, because the first record is read below. Its type must be the publisher's own enum
    // value, translated from the same "REWARDED" text.
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0]->type, Vesmar::VesmarAnalytics::AdType::Reward);
    EXPECT_EQ(ads[0]->adWhere, "PlayOnAd");
    EXPECT_EQ(ads[0]->adMediation, "AppLovin");
    EXPECT_EQ(ads[0]->currentLevel, 1);
}

TEST_F(AnalyticsManagerTest, ATutorialStepEndedTwiceReachesThePublisherOnce) {
    Ready();
    Vesmar::VesmarCore::VesmarMain::Init();
    // The same step ends twice. Analytics and attribution take both calls; the publisher's funnel
    // must take the first one alone.
    AM::LogTutEnd(3, "clue");
    AM::LogTutEnd(3, "clue");
    EXPECT_EQ(analyticsSdk().Calls().Count("LogEvent"), 2u);
    const AttributionEvent completion{"af_tutorial_completion", {{"af_success", "true"}, {"af_tutorial_id", "3"}}};
    EXPECT_EQ(attributionSdk().Events(), (std::vector<AttributionEvent>{completion, completion}));
    const auto funnel = Queued<Vesmar::VesmarAnalytics::VFunnelLog>();
    ASSERT_EQ(funnel.size(), 1u);
    EXPECT_EQ(funnel[0]->action, "tut_step_3");
    // The stored flag has the same key as the funnel action, one per step number, so ending a
    // different step uses a separate flag.
    EXPECT_EQ(eng::Prefs::GetInt("tut_step_3"), 1);
}

}  // namespace
