// The hooks through which the game's lower layers reach the ads facade and the analytics routing.

#include "ads_analytics/game_hooks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_facade_fixture.hpp"
#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "play/flow/play_analytics.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_ads.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

// Calls the static entry points of the lower layers, GameAds and PlayAnalytics, and checks what
// arrives at the ads facade and the fake SDKs. SetUp installs the hooks once the facade fixture
// stands, and TearDown resets both entry points before that fixture goes down. The ad handlers
// append text to one list, so it shows which endings ran, in what order and how often. The derived
// fixture adds a started mediation wrapper, which the scripted show outcomes need.
class GameHooksTest : public adstest::AdsFacadeTest {
protected:
    void SetUp() override {
        AdsFacadeTest::SetUp();
        ads_analytics::InstallGameHooks();
    }
    void TearDown() override {
        GameAds::ResetForTests();
        PlayAnalytics::ResetForTests();
        AdsFacadeTest::TearDown();
    }
    /// Asks for one interstitial and one rewarded video; keeps what the handlers saw.
    void AskBoth() {
        GameAds::ShowInterAds([this] { j.push_back("inter finished"); }, "EndLevel",
                              [this](bool ok) { j.push_back(ok ? "inter shown" : "inter not shown"); });
        // The three endings come first, as paid, skipped and failed; the last handler is told
        // whether the video counts as shown.
        GameAds::ShowVideoAds([this] { j.push_back("video paid"); }, [this] { j.push_back("video skipped"); },
                              [this] { j.push_back("video failed"); }, "PlayOnAd",
                              [this](bool ok) { j.push_back(ok ? "video shown" : "video not shown"); });
    }
};

TEST_F(GameHooksTest, WithoutAFacadeNothingIsReady) {
    // The hooks stay installed while the facade they lead to is removed.
    eng::Destroy(ads_->GetNode());
    Step();
    AskBoth();
    // An interstitial that cannot run still reports finished, so the game goes on; a rewarded
    // video reports failed, so no reward is paid.
    EXPECT_EQ(j, (std::vector<std::string>{"inter finished", "inter not shown", "video failed", "video not shown"}));
    EXPECT_FALSE(GameAds::IsCanShowVideo("PlayOnAd"));
    GameAds::SetBanner(true);  // harmless
}

TEST_F(GameHooksTest, ARefusedRequestEndsWithOneHandler) {
    Step();  // before consent the facade refuses each request: the caller still goes on, once
    AskBoth();
    EXPECT_EQ(j, (std::vector<std::string>{"inter finished", "inter not shown", "video failed", "video not shown"}));
    EXPECT_FALSE(GameAds::IsCanShowVideo("PlayOnAd"));
}

TEST_F(GameHooksTest, InterstitialLoadReadinessAndBannerReachTheFacade) {
    // Inline delivery answers within the call, so a fixed number of steps is enough and no thread
    // has to be waited for.
    sdk_->ads->SetDelivery(eng::sdk::Delivery::Inline);
    AllowAds();
    Steps(3);
    ASSERT_TRUE(ads_->DaKhoiTao);
    // Checks the first argument as well, because the call name alone would also count loads of
    // another format.
    const auto interstitialLoads = [this] {
        size_t n = 0;
        for (const auto& call : sdk_->ads->Calls().Calls())
            if (call.name == "LoadAd" && call.args.at(0) == "Interstitial") ++n;
        return n;
    };
    // Starting up loads no interstitial by itself: it is not ready here, and the count after
    // LoadInterAd is exactly 1.
    EXPECT_FALSE(GameAds::IsInterAdReady());
    GameAds::LoadInterAd();
    Steps(2);
    EXPECT_EQ(interstitialLoads(), 1u);
    EXPECT_TRUE(GameAds::IsInterAdReady());

    sdk_->headerBidding->SetDelivery(eng::sdk::Delivery::Inline);
    // The bid has to be scripted before the banner is asked for.
    sdk_->headerBidding->QueueBannerResult(eng::sdk::BidOutcome::Success("bid-1"));
    GameAds::SetBanner(true);
    Steps(2);  // the banner loads
    ASSERT_TRUE(ads_->Wrapper()->hasBanner);
    GameAds::SetBanner(false);  // the banner decision destroys the banner, it does not hide it
    EXPECT_EQ(sdk_->ads->Calls().Count("DestroyBanner"), 1u);
    EXPECT_EQ(sdk_->ads->Calls().Count("HideBanner"), 0u);
}

// The facade with a started mediation wrapper and a scripted SDK.
class GameHooksWithAdsTest : public GameHooksTest {
protected:
    void SetUp() override {
        GameHooksTest::SetUp();
        sdk_->ads->SetDelivery(eng::sdk::Delivery::Inline);
        eng::Node::Create("SoundManager")->AddComponent<Zembra::GUI::SoundManager>();
        AllowAds();
        Steps(3);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take a
        // started wrapper for granted.
        ASSERT_TRUE(ads_->DaKhoiTao);
    }
};

TEST_F(GameHooksWithAdsTest, EveryRewardedEndingRunsOneHandler) {
    using eng::sdk::ShowOutcome;
    struct Case {
        const char* name;
        ShowOutcome outcome;
        // Decides whether a completed show was too brief: the same Completed outcome is paid at 0
        // and fails at 10.
        int briefThreshold;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"watched", ShowOutcome::Completed(), 0, {"video paid", "video shown"}},
        {"closed early", ShowOutcome::ClosedEarly(), 0, {"video skipped", "video not shown"}},
        {"display failure", ShowOutcome::DisplayFailed(5, "broken"), 0, {"video failed", "video not shown"}},
        {"too brief", ShowOutcome::Completed(), 10, {"video failed", "video not shown"}},
    };
    for (const auto& c : cases) {
        // A handler still due from the previous case would run in these steps and be wiped with
        // the list.
        Steps(2);
        j.clear();
        // Shared configuration that keeps its value between cases, so each case sets it, 0
        // included.
        ConfigManager::OtherConfig.ThoiGianBatCheatVideoQuangCao = c.briefThreshold;
        sdk_->ads->QueueShow(eng::sdk::FullScreenFormat::Rewarded, c.outcome);
        GameAds::ShowVideoAds([this] { j.push_back("video paid"); }, [this] { j.push_back("video skipped"); },
                              [this] { j.push_back("video failed"); }, "HintMoreByAd",
                              [this](bool ok) { j.push_back(ok ? "video shown" : "video not shown"); });
        // The steps give the ending time to arrive, and a second handler time to show up as an
        // extra entry.
        Steps(30);
        EXPECT_EQ(j, c.expected) << c.name;
    }
}

TEST_F(GameHooksTest, LevelEventsReachTheAnalytics) {
    AnalyticsManager::FirebaseCheckDependenciesSuccess = true;
    PlayAnalytics::LevelStart(3, 120);
    PlayAnalytics::LevelComplete(3, 1, 42, 2);
    const auto events = sdk_->analytics->Events();
    // Fatal because the next lines index the first two events; further events may follow them.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[1].name, "level_complete");
}

}  // namespace
