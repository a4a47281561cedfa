// Ads and the publisher's records on the road of a level, on the scene the app builds: consent
// allows ads, the scripted ad-mediation SDK fills every load, and each ad on screen is played by
// the test as the SDK would report it (displayed, revenue paid, reward, hidden). A level won and
// continued with the x5 rewarded ad pays five times the gold; at the interstitial level the end
// of a level shows the interstitial once the pause since the last ad has passed; and the level,
// ad and resource records reach the publisher's queue.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "app_road_fixture.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/services.hpp"
#include "player/config/config_manager.hpp"
#include "publisher_sdk/analytics/ad_type.hpp"
#include "publisher_sdk/analytics/base_vesmar_log.hpp"
#include "publisher_sdk/analytics/log_enums.hpp"
#include "publisher_sdk/analytics/log_send_service.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "testsupport/analytics_collector.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"

namespace {

using eng::sdk::AdEvent;
using eng::sdk::AdFormat;
using eng::sdk::FullScreenFormat;
using eng::sdk::ShowOutcome;

/// One publisher record: its event and its key map.
struct Published {
    std::string event;
    eng::Json keys;
};

class AdsRoadTest : public apptest::AppRoadTest {
protected:
    void SetUp() override {
        AppRoadTest::SetUp();
        InstallSdks();
    }
    void TearDown() override {
        sdk_.reset();  // first: its callback threads post nothing after the reset
        AppRoadTest::TearDown();
    }
    /// The fakes belong to the engine's service world: installed again after each new engine.
    void InstallSdks() {
        sdk_.reset();
        sdk_.emplace();
        sdk_->consent->SetDelivery(eng::sdk::Delivery::Inline);
        sdk_->consent->SetState(
            {true, eng::sdk::ConsentStatus::Obtained, eng::sdk::PrivacyOptionsRequirementStatus::NotRequired});
        sdk_->ads->SetDelivery(eng::sdk::Delivery::Inline);
        sdk_->ads->SetDefaultShow(FullScreenFormat::Rewarded, ShowOutcome::Pending());
        sdk_->ads->SetDefaultShow(FullScreenFormat::Interstitial, ShowOutcome::Pending());
        sdk_->ads->SetDefaultShow(FullScreenFormat::AppOpen, ShowOutcome::ClosedEarly());
        Vesmar::VesmarCore::SdkSettings::Override("AnalyticsBaseUrl", collector_.BaseUrl());
    }
    void RestartWithSdks() {
        CloseEngine();
        sdk_.reset();
        OpenEngine();
        InstallSdks();
        Start();
    }

    static ZembraAdsManager* Ads() { return ZembraAdsManager::instance.GetLive(); }
    static MaxMediationAdsManager* Wrapper() { return Ads() ? Ads()->Wrapper() : nullptr; }
    /// The facade is ready and a rewarded ad has loaded.
    bool RewardedReady() {
        return StepFor(600, [] {
            MaxMediationAdsManager* w = Wrapper();
            return Ads()->DaKhoiTao && w && w->IsCanShowVideo();
        });
    }
    /// Shows made so far of `format`.
    size_t Shows(const std::string& format) const {
        size_t n = 0;
        for (const auto& call : sdk_->ads->Calls().Calls())
            if (call.name == "ShowAd" && call.args.size() > 0 && call.args[0] == format) ++n;
        return n;
    }
    /// Plays the ad on screen of `format` as the SDK reports it: displayed with its revenue,
    /// `seconds` of watching, the reward (rewarded ads), hidden.
    void WatchAd(AdFormat format, const std::string& unit, double seconds) {
        sdk_->ads->Emit(AdEvent::Displayed, format, unit);
        sdk_->ads->Emit(AdEvent::RevenuePaid, format, unit);
        Step();
        for (double t = 0; t < seconds; t += 0.5) Step(0.5);
        if (format == AdFormat::Rewarded) sdk_->ads->Emit(AdEvent::RewardReceived, format, unit);
        sdk_->ads->Emit(AdEvent::Hidden, format, unit);
        Steps(3);
    }

    /// Home to home through a level won by drags and the end popup's `button`; `whileClosing`
    /// runs once the popup's button was tapped, for the ads on the way.
    void WinLevelAndTap(const std::string& button, const std::function<void()>& whileClosing = {}) {
        LevelControl* level = OpenLevelFromHome();
        ASSERT_NE(level, nullptr);
        SolveByDrags(level);
        ASSERT_TRUE(GamePopupBase::IsOpen(PopupEndGame::Instance));
        TapEndPopup(button);
        if (whileClosing) whileClosing();
        ASSERT_TRUE(StepFor(900, [] { return PopupDisplayReward::Instance.Live(); }));
        ASSERT_TRUE(StepFor(900, [] {
            return On(ScreenType::ScreenHome) && !PopupDisplayReward::Instance.Live() && !PopupTransition::Instance.Live();
        }));
    }

    /// Every record the publisher SDK took: those still queued and those already posted.
    std::vector<Published> Records() const {
        std::vector<Published> out;
        for (const auto& record : collector_.Records()) out.push_back({record.event, record.keys});
        for (const auto& record : Vesmar::VesmarAnalytics::LogSendService::Instance().WaitingQueue().ToArray()) {
            auto typed = std::dynamic_pointer_cast<Vesmar::VesmarAnalytics::BaseVesmarLog>(record);
            if (!typed) continue;
            eng::Json keys = eng::Json::object();
            for (const auto& [key, value] : typed->ToDictionary()) keys[key] = value;
            out.push_back({typed->Event(), keys});
        }
        return out;
    }
    std::vector<eng::Json> RecordsOf(const std::string& event) const {
        std::vector<eng::Json> out;
        for (const Published& record : Records())
            if (record.event == event) out.push_back(record.keys);
        return out;
    }

    /// A player who registered today and has passed the ten levels before the interstitial
    /// level, home after a restart, with an interstitial loaded.
    void StartAtLevelEleven() {
        Start();
        ReachHome();
        Record()->Progress->CurLevel = 10;
        Session()->SaveUserInfo();
        RestartWithSdks();
        ReachHome();
        ASSERT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 11");
        ASSERT_TRUE(RewardedReady());
        Ads()->LoadInterAd();
        ASSERT_TRUE(StepFor(60, [] { return Ads()->IsInterAdReady(); }));
    }
    /// The interstitial of the level's end, from its show to its close.
    void WatchEndLevelInterstitial() {
        ASSERT_TRUE(StepFor(240, [&] { return Shows("Interstitial") == interstitials_ + 1; }));
        ++interstitials_;
        ASSERT_EQ(sdk_->ads->Calls().Last("ShowAd")->args.at(2), "EndLevel");
        EXPECT_FALSE(PopupDisplayReward::Instance.Live()) << "the reward waits for the ad";
        WatchAd(AdFormat::Interstitial, Wrapper()->ids.InterstitialAdUnitId, 6);
    }
    std::vector<eng::Json> AdRecords(Vesmar::VesmarAnalytics::AdType type) const {
        std::vector<eng::Json> out;
        for (const eng::Json& r : RecordsOf("v_sdk_ads_data"))
            if (r["type$"] == static_cast<int>(type)) out.push_back(r);
        return out;
    }

    std::optional<eng::sdk::FakeServices> sdk_;
    testsupport::AnalyticsCollector collector_;
    size_t interstitials_ = 0;
};

TEST_F(AdsRoadTest, ALevelContinuedWithTheRewardedAdPaysFiveTimesItsGoldAndReportsIt) {
    Start();
    ReachHome();
    ASSERT_TRUE(RewardedReady());
    ASSERT_TRUE(VesmarSDKZembraInit::IsInitComlete());
    const int64_t goldBefore = Gold();
    const int64_t levelGold = ConfigManager::OtherConfig.LevelRewards.at(0);
    const std::string unit = Wrapper()->ids.RewardedAdUnitId;

    WinLevelAndTap("continueX5Btn", [&] {
        EXPECT_TRUE(Zembra::GUI::PopupAdLoading::Instance.Live()) << "the ad-loading popup covers the wait";
        ASSERT_TRUE(StepFor(60, [&] { return Shows("Rewarded") == 1; }));
        WatchAd(AdFormat::Rewarded, unit, 12);
    });
    EXPECT_EQ(Gold(), goldBefore + 5 * levelGold);
    EXPECT_EQ(SavedMaterial(SavedRecord(), "Gold"), goldBefore + 5 * levelGold);
    EXPECT_EQ(Shows("Interstitial"), 0u) << "below the interstitial level";
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 2");

    const auto levels = RecordsOf("v_sdk_level_data");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["currentLevel$"], 1);
    EXPECT_EQ(levels[0]["status$"], static_cast<int>(Vesmar::VesmarAnalytics::LevelStatus::Pass));
    const auto ads = RecordsOf("v_sdk_ads_data");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["type$"], static_cast<int>(Vesmar::VesmarAnalytics::AdType::Reward));
    EXPECT_EQ(ads[0]["adWhere$"], "ContinueX5Reward");
    std::vector<eng::Json> continues;
    for (const eng::Json& r : RecordsOf("v_sdk_resource_data"))
        if (r["itemType$"] == "ContinueX3Reward") continues.push_back(r);
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_EQ(continues[0]["flowType$"], static_cast<int>(Vesmar::VesmarAnalytics::FlowType::Source));
    EXPECT_EQ(continues[0]["itemId"], "Gold");
    EXPECT_EQ(continues[0]["currency$"], "Gold");
    EXPECT_EQ(continues[0]["amount"], 5 * levelGold);
}

TEST_F(AdsRoadTest, AtTheInterstitialLevelTheEndOfALevelShowsTheInterstitialOnceThePauseHasPassed) {
    StartAtLevelEleven();
    const int64_t goldBefore = Gold();
    const auto& config = ConfigManager::OtherConfig;
    const int64_t gold11 = config.LevelRewards.at(static_cast<size_t>(config.LevelsMode.at(10)));
    const int64_t gold12 = config.LevelRewards.at(static_cast<size_t>(config.LevelsMode.at(11)));

    WinLevelAndTap("continueBtn", [&] { WatchEndLevelInterstitial(); });
    EXPECT_EQ(Gold(), goldBefore + gold11);
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 12");

    Steps(61, 1.0);  // the pause between two interstitials
    WinLevelAndTap("continueBtn", [&] { WatchEndLevelInterstitial(); });
    EXPECT_EQ(Gold(), goldBefore + gold11 + gold12);
    EXPECT_EQ(SavedMaterial(SavedRecord(), "Gold"), goldBefore + gold11 + gold12);
    EXPECT_EQ(SavedRecord()["Progress"]["CurLevel"], 12);

    const auto shown = AdRecords(Vesmar::VesmarAnalytics::AdType::Interstitial);
    ASSERT_EQ(shown.size(), 2u);
    for (const eng::Json& r : shown) EXPECT_EQ(r["adWhere$"], "EndLevel");
    std::vector<int> passed;
    for (const eng::Json& r : RecordsOf("v_sdk_level_data")) passed.push_back(r["currentLevel$"].get<int>());
    EXPECT_EQ(passed, (std::vector<int>{11, 12}));
    std::vector<int64_t> continued;
    for (const eng::Json& r : RecordsOf("v_sdk_resource_data"))
        if (r["itemType$"] == "ContinueNormal") continued.push_back(r["amount"].get<int64_t>());
    EXPECT_EQ(continued, (std::vector<int64_t>{gold11, gold12}));
}

// Disabled while the ads port's interstitial hook runs the caller's action only after a watched
// ad: an interstitial held back by the pause (as here, right after the rewarded continue), not
// ready at show time, skipped or watched too briefly leaves the level's end action unrun, and
// the game stays behind the closed transition with no reward granted.
TEST_F(AdsRoadTest, WithinThePauseTheEndOfALevelGoesHomeWithoutAnInterstitial) {
    StartAtLevelEleven();
    const int64_t goldBefore = Gold();
    WinLevelAndTap("continueX5Btn", [&] {
        ASSERT_TRUE(StepFor(60, [&] { return Shows("Rewarded") == 1; }));
        WatchAd(AdFormat::Rewarded, Wrapper()->ids.RewardedAdUnitId, 12);
    });
    const auto& config = ConfigManager::OtherConfig;
    EXPECT_EQ(Gold(), goldBefore + 5 * config.LevelRewards.at(static_cast<size_t>(config.LevelsMode.at(10))));
    EXPECT_EQ(Shows("Interstitial"), 0u) << "a rewarded continue shortens the pause, but not to nothing";
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 12");
}

}  // namespace
