// The mediation wrapper under the facade, against the scripted mediation SDK: start-up order,
// every full-screen show path ending in one result and one report with the sound muted only in
// between, the late reward after the skip check, and the load retries on both time bases.

#include "ads_analytics/ads/max_mediation_ads_manager.hpp"

#include <gtest/gtest.h>

#include "ads_analytics/ads/max_app_open_ad_controller.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ads_facade_fixture.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/scene/time.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

using eng::sdk::AdEvent;
using eng::sdk::AdFormat;
using eng::sdk::FullScreenFormat;
using eng::sdk::LoadOutcome;
using eng::sdk::ShowOutcome;

// Runs the facade with a real wrapper on top of a scripted mediation SDK: a test queues the
// outcome of a load or show, asks through the facade, steps frames, then reads the journal, the
// audio volume and the SDK's recorded calls. Set-up gives consent and steps until the wrapper
// exists, so each test starts with the first rewarded ad already loaded. Recorded calls pile up
// during a test, which is why many checks compare a count with an earlier one. The app-open and
// banner fixtures further down build on this one.
class WrapperTest : public adstest::AdsFacadeTest {
protected:
    void SetUp() override {
        AdsFacadeTest::SetUp();
        // Set before consent is given, because consent is what starts the wrapper and its first
        // SDK calls.
        ads().SetDelivery(eng::sdk::Delivery::Inline);
        eng::Node::Create("SoundManager")->AddComponent<Zembra::GUI::SoundManager>();
        AllowAds();
        Steps(3);
        // `wrapper()` dereferences the facade's pointer, which is null until the consent step has
        // run. A fatal failure here makes gtest skip the test body instead of letting it crash.
        ASSERT_TRUE(ads_->DaKhoiTao);
    }
    eng::sdk::FakeAdMediation& ads() { return *sdk_->ads; }
    MaxMediationAdsManager& wrapper() { return *ads_->Wrapper(); }
    // Counts load requests, successful or not, so a retry shows up as one more even when it fails
    // again.
    size_t Loads(const char* format) {
        size_t n = 0;
        for (const auto& call : ads().Calls().Calls())
            if (call.name == "LoadAd" && call.args.at(0) == format) ++n;
        return n;
    }
    /// Asks for a rewarded video and follows the sound and the reports.
    void AskVideo(const char* placement) {
        ads_->ShowVideoAds([this] { j.push_back("reward"); }, nullptr, nullptr, nullptr, placement,
                           [this](bool ok) { j.push_back(ok ? "report:true" : "report:false"); });
    }
    bool Muted() const { return eng::AudioListener::Volume() == 0.0f; }
};

TEST_F(WrapperTest, StartUpRunsInOrderAndLoadsTheFirstRewardedAd) {
    EXPECT_TRUE(wrapper().isInited);
    EXPECT_TRUE(wrapper().isReady);
    EXPECT_EQ(Loads("Rewarded"), 1u);
    EXPECT_EQ(Loads("Interstitial"), 0u) << "the first interstitial load comes from the facade";
    const auto names = ads().Calls().Names();
    // Fatal, because the lines below index into the recorded calls.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "Initialize");
    // Compared by position: the callbacks have to be registered directly after `Initialize`,
    // interstitial before rewarded, so that no load result can arrive without a listener.
    EXPECT_EQ(ads().Calls().Calls()[1], (eng::sdk::SdkCall{"SetCallbacks", {"Interstitial"}}));
    EXPECT_EQ(ads().Calls().Calls()[2], (eng::sdk::SdkCall{"SetCallbacks", {"Rewarded"}}));
    EXPECT_EQ(sdk_->headerBidding->Calls().Count("Initialize"), 1u);
}

TEST_F(WrapperTest, AWatchedInterstitialEndsOnceAndRestartsThePause) {
    EXPECT_FALSE(ads_->IsInterAdReady());
    EXPECT_TRUE(ads_->IsCanShowVideo("EndLevel")) << "the rewarded ad is loaded";
    ads_->LoadInterAd();
    // No frame is stepped in between: with inline delivery the load has answered by the time the
    // call returns.
    ASSERT_TRUE(ads_->IsInterAdReady());

    ads_->ShowInterAds([this] { j.push_back("finished"); }, "EndLevel",
                       [this](bool ok) { j.push_back(ok ? "report:true" : "report:false"); });
    EXPECT_TRUE(Muted());
    EXPECT_TRUE(j.empty());
    eng::Time::SetTimeScale(0);  // a paused game does not hold the show back
    Steps(30);
    EXPECT_EQ(j, (testsupport::Journal{"finished", "report:true"}));
    EXPECT_FALSE(Muted());
    EXPECT_TRUE(wrapper().isClosedAds);
    // One load is the explicit call above, the other follows the close.
    EXPECT_EQ(Loads("Interstitial"), 2u) << "reloaded after the close";

    j.clear();
    // The refusal comes inside the call, with no frame stepped, and the caller still gets its one
    // report.
    ads_->ShowInterAds(nullptr, "EndLevel", [this](bool ok) { j.push_back(ok ? "report:true" : "report:false"); });
    EXPECT_EQ(j, testsupport::Journal{"report:false"}) << "within the pause";
}

// One scripted rewarded show: the outcome the SDK plays, the brief-watch threshold put into the
// config, the journal it must leave, and whether a message popup must be up at the end.
struct ShowCase {
    const char* name;
    ShowOutcome outcome;
    int briefThreshold;
    testsupport::Journal expected;
    bool toast;
};

TEST_F(WrapperTest, EveryRewardedPathEndsWithOneResult) {
    // The first and last cases play the same completed show and differ in the threshold alone:
    // with 0 it pays the reward, with 10 it counts as too brief, reports false and shows the
    // toast. An early close by the player also reports false but shows no toast.
    const std::vector<ShowCase> cases = {
        {"watched", ShowOutcome::Completed(), 0, {"reward", "report:true"}, false},
        {"closed before the reward", ShowOutcome::ClosedEarly(), 0, {"report:false"}, false},
        {"display failure", ShowOutcome::DisplayFailed(5, "broken"), 0, {"report:false"}, true},
        {"too brief", ShowOutcome::Completed(), 10, {"report:false"}, true},
    };
    for (const auto& c : cases) {
        j.clear();
        // A toast left over from the previous case would satisfy this case's popup check, so it is
        // removed first.
        if (Zembra::GUI::PopupMessage::Instance) eng::Destroy(Zembra::GUI::PopupMessage::Instance->GetNode());
        Steps(2);
        ConfigManager::OtherConfig.ThoiGianBatCheatVideoQuangCao = c.briefThreshold;
        // The outcome has to be queued before the request, since the show it scripts starts inside
        // `AskVideo`.
        ads().QueueShow(FullScreenFormat::Rewarded, c.outcome);
        AskVideo("HintMoreByAd");
        EXPECT_TRUE(Muted()) << c.name;
        Steps(30);
        EXPECT_EQ(j, c.expected) << c.name;
        EXPECT_FALSE(Muted()) << c.name;
        EXPECT_EQ(static_cast<bool>(Zembra::GUI::PopupMessage::Instance), c.toast) << c.name;
        // The request counter has to return to 0 on the failing paths as well as on the paid one.
        EXPECT_EQ(ads_->requestingVideo, 0) << c.name;
    }
}

TEST_F(WrapperTest, ARequestWhileOneIsOpenReportsFalseAndTheOpenOneStillEnds) {
    ads().QueueShow(FullScreenFormat::Rewarded, ShowOutcome::Completed());
    AskVideo("HintMoreByAd");
    ads_->ShowVideoAds(nullptr, nullptr, nullptr, nullptr, "PlayOnAd",
                       [this](bool ok) { j.push_back(ok ? "second:true" : "second:false"); });
    ads_->ShowInterAds(nullptr, "EndLevel", [this](bool ok) { j.push_back(ok ? "third:true" : "third:false"); });
    // Both refusals arrive at once, while the first video is still open. They must not replace the
    // first request's handlers, whose reward and report still come after the frames below.
    EXPECT_EQ(j, (testsupport::Journal{"second:false", "third:false"}));
    Steps(30);
    EXPECT_EQ(j, (testsupport::Journal{"second:false", "third:false", "reward", "report:true"}));
}

TEST_F(WrapperTest, ALateRewardAfterTheSkipCheckGivesNoSecondResult) {
    ads().QueueShow(FullScreenFormat::Rewarded, ShowOutcome::ClosedEarly());
    AskVideo("PlayOnAd");
    Steps(30);
    ASSERT_EQ(j, testsupport::Journal{"report:false"});
    // The show has already ended with a false report. The reward event is emitted by hand for the
    // same ad unit and placement, and must add neither a reward nor a second report.
    ads().Emit(AdEvent::RewardReceived, AdFormat::Rewarded, wrapper().ids.RewardedAdUnitId, "PlayOnAd");
    Steps(3);
    EXPECT_EQ(j, testsupport::Journal{"report:false"});
}

TEST_F(WrapperTest, NoRewardedAdLetsAnInterstitialPayTheReward) {
    ads_->LoadInterAd();
    ads().QueueShow(FullScreenFormat::Rewarded, ShowOutcome::Completed());
    AskVideo("HintMoreByAd");  // uses the loaded rewarded ad; the next one fails to load
    Steps(30);
    ads().SetDefaultLoad(AdFormat::Rewarded, LoadOutcome::Failed(204, "no fill"));
    // The new default covers loads from here on; the failure event itself is emitted by hand to
    // put the wrapper's rewarded ad into the not-ready state asserted below.
    ads().Emit(AdEvent::LoadFailed, AdFormat::Rewarded, wrapper().ids.RewardedAdUnitId, "", {204, "no fill"});
    Steps(2);
    ASSERT_FALSE(wrapper().IsCanShowVideo());
    // Both preconditions matter: with a rewarded ad ready, or no interstitial ready, the request
    // below would take another path.
    ASSERT_TRUE(ads_->IsInterAdReady());
    j.clear();
    AskVideo("HintMoreByAd");
    Steps(30);
    // The caller's reward handler runs as if a rewarded video had been watched, although an
    // interstitial was shown.
    EXPECT_EQ(j, (testsupport::Journal{"reward", "report:true"}));
}

TEST_F(WrapperTest, RetryDelaysGrowOnTheirTimeBases) {
    std::vector<double> inter, rewarded;
    for (int n = 1; n <= 7; ++n) {
        inter.push_back(MaxMediationAdsManager::InterstitialRetryDelay(n));
        rewarded.push_back(MaxMediationAdsManager::RewardedRetryDelay(n));
    }
    // The delay doubles per attempt and stops growing at the sixth: 2^(3 + min(n, 6)) seconds
    // here, so n = 1 gives 16 and n = 7 still gives 512. The rewarded delay below is 2^min(n, 6),
    // from 2 up to 64.
    EXPECT_EQ(inter, (std::vector<double>{16, 32, 64, 128, 256, 512, 512}));
    EXPECT_EQ(rewarded, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));

    // An interstitial retry waits real time: a paused game does not hold it.
    ads().SetDefaultLoad(AdFormat::Interstitial, LoadOutcome::Failed(204, "no fill"));
    ads_->LoadInterAd();
    Steps(2);
    EXPECT_EQ(wrapper().interstitialRetryAttempt, 1);
    eng::Time::SetTimeScale(0);
    const size_t before = Loads("Interstitial");
    // 15 * 60 / 4 is 225 frames of 4/60 s, which is 15 s of real time and just short of the first
    // 16 s delay.
    Steps(15 * 60 / 4, 4.0 / 60);
    EXPECT_EQ(Loads("Interstitial"), before) << "not before 16 s";
    // Another 30 frames add 2 s, so the total passes 16 s. The next delay is 32 s, so exactly one
    // more load is expected.
    Steps(2 * 15, 4.0 / 60);
    EXPECT_EQ(Loads("Interstitial"), before + 1);

    // A rewarded retry waits game time: while the game is paused it waits.
    ads().SetDefaultLoad(AdFormat::Rewarded, LoadOutcome::Failed(204, "no fill"));
    // The time scale is still 0 from the interstitial part, so the retry scheduled by this failure
    // must not advance.
    wrapper().LoadRewardedAd();
    Steps(2);
    const size_t rewardedBefore = Loads("Rewarded");
    // 6 s of real time, three times the first rewarded delay of 2 s, and still no load.
    Steps(60, 0.1);
    EXPECT_EQ(Loads("Rewarded"), rewardedBefore) << "paused game";
    eng::Time::SetTimeScale(1);
    // 3 s of game time covers the 2 s delay but not the 4 s one after it, hence one load and not
    // two.
    Steps(30, 0.1);
    EXPECT_EQ(Loads("Rewarded"), rewardedBefore + 1);
}

TEST_F(WrapperTest, TheAppOpenReferenceOnlyMovesForward) {
    MaxAppOpenAdController::DelayShowAppOpen(30);
    const auto later = MaxAppOpenAdController::_lastShowAppOpen;
    // A 5 s delay would put the reference earlier than the 30 s one already stored, so the stored
    // value has to stay.
    MaxAppOpenAdController::DelayShowAppOpen(5);
    EXPECT_EQ(MaxAppOpenAdController::_lastShowAppOpen, later);
}

}  // namespace

namespace {

// Adds what the app-open gates read: a 30 s break, a minimum level of 0 and a game client with a
// user record. With these values neither the level nor the no-ads gate holds an ad back, so the
// tests can look at one remaining condition at a time.
class AppOpenTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        ConfigManager::OtherConfig.AppOpenAdsBreakTime = 30;
        ConfigManager::remoteConfig = [] {
            ConfigManager::RemoteAdValues values;
            values.LevelShowAppOpenAds = 0;
            return values;
        };
        auto* client = eng::Node::Create("GameClient")->AddComponent<GameClient>();
        client->UInfo = std::make_shared<UserInfo>();
    }
    void TearDown() override {
        // The function is static and would otherwise go on answering in later tests.
        ConfigManager::remoteConfig = nullptr;
        WrapperTest::TearDown();
    }
    // Counts show requests sent to the SDK, which is what a closed gate must prevent.
    size_t AppOpenShows() {
        size_t n = 0;
        for (const auto& call : ads().Calls().Calls())
            if (call.name == "ShowAd" && call.args.at(0) == "AppOpen") ++n;
        return n;
    }
    /// Watches an interstitial to its close.
    void WatchInterstitial() {
        ads_->LoadInterAd();
        ads_->ShowInterAds(nullptr, "EndLevel", nullptr);
        // The frames carry the show through to its close, the moment from which the app-open break
        // is measured.
        Steps(30);
    }
};

TEST_F(AppOpenTest, AReturnToTheForegroundShowsAnAppOpenAdAfterThePause) {
    EXPECT_EQ(Loads("AppOpen"), 1u) << "the first load at start-up";
    WatchInterstitial();
    clock().Advance(20.0);
    // The argument is the new pause state: false means the app has come back to the foreground.
    MaxAppOpenAdController::OnPauseChanged(false);
    EXPECT_EQ(AppOpenShows(), 0u) << "20 s after an interstitial closed";
    clock().Advance(20.0);
    // 40 s have now passed, beyond the 30 s break, so what holds the ad back here is the direction
    // of the change and not the time.
    MaxAppOpenAdController::OnPauseChanged(true);
    EXPECT_EQ(AppOpenShows(), 0u) << "going to the background shows nothing";
    MaxAppOpenAdController::OnPauseChanged(false);
    EXPECT_EQ(AppOpenShows(), 1u) << "40 s after";
}

TEST_F(AppOpenTest, ThePreventFlagAndAnOpenAdHoldItBack) {
    // An hour rules out the break as the reason for showing nothing.
    clock().Advance(3600.0);
    MaxAppOpenAdController::PreventAOANextTime();
    MaxAppOpenAdController::OnPauseChanged(false);
    EXPECT_EQ(AppOpenShows(), 0u) << "the flag is used up";
    // The flag covers a single return: the check that honours it also clears it.
    EXPECT_FALSE(MaxAppOpenAdController::preventAOANextTime);

    // A pending outcome leaves the rewarded ad open with no close event, and `isClosedAds` stays
    // false however many frames pass.
    ads().QueueShow(FullScreenFormat::Rewarded, ShowOutcome::Pending());
    AskVideo("PlayOnAd");
    Steps(30);
    ASSERT_FALSE(wrapper().isClosedAds);
    clock().Advance(3600.0);
    MaxAppOpenAdController::OnPauseChanged(false);
    EXPECT_EQ(AppOpenShows(), 0u) << "a rewarded ad is on screen";
}

TEST_F(AppOpenTest, AFailedAppOpenLoadRetriesOnGameTime) {
    ads().SetDefaultLoad(AdFormat::AppOpen, LoadOutcome::Failed(204, "no fill"));
    MaxAppOpenAdController::LoadAppOpenAd();
    Steps(2);
    // One failure has been counted, so the first retry is due after 2 s of game time.
    ASSERT_EQ(wrapper().appOpenAdsRetryAttempt, 1);
    const size_t before = Loads("AppOpen");
    eng::Time::SetTimeScale(0);
    // 6 s of real time with the game stopped, which must not count towards the 2 s.
    Steps(60, 0.1);
    EXPECT_EQ(Loads("AppOpen"), before) << "a paused game holds the retry";
    eng::Time::SetTimeScale(1);
    Steps(15, 0.1);
    EXPECT_EQ(Loads("AppOpen"), before) << "not before 2 s";
    // 1.5 s and then 1.0 s of game time make 2.5 s. The retry fires in this second part, fails as
    // well and raises the count to 2.
    Steps(10, 0.1);
    EXPECT_EQ(Loads("AppOpen"), before + 1);
    EXPECT_EQ(wrapper().appOpenAdsRetryAttempt, 2);

    // Changed before the second retry is due, so that retry succeeds.
    ads().SetDefaultLoad(AdFormat::AppOpen, LoadOutcome::Loaded());
    Steps(45, 0.1);  // the second retry waits 4 s and loads
    EXPECT_EQ(wrapper().appOpenAdsRetryAttempt, 0) << "a load resets the count";
}

TEST_F(AppOpenTest, TheLevelAndNoAdsGatesHoldTheAdBack) {
    ConfigManager::remoteConfig = [] {
        ConfigManager::RemoteAdValues values;
        values.LevelShowAppOpenAds = 5;
        return values;
    };
    UserInfo& record = *GameClient::Instance->UInfo;
    record.Progress = std::make_shared<ProgressData>();
    clock().Advance(3600.0);
    struct Case {
        int32_t curLevel;
        int64_t noAds;
        size_t shows;
    };
    // The level threshold is 5 and is inclusive: index 4 is held back, index 5 with a no-ads
    // amount of 1 is held back too, and index 5 with an amount of 0 shows the ad.
    for (const Case& c : {Case{4, 0, 0}, Case{5, 1, 0}, Case{5, 0, 1}}) {
        record.Progress->CurLevel = c.curLevel;
        record.ListMaterials = std::make_shared<UserInfo::MaterialList>();
        record.ListMaterials->push_back(MaterialData{0, "NoAds", c.noAds});
        const size_t before = AppOpenShows();
        // Loading before each check makes sure a missing ad cannot be the reason for a count of
        // zero.
        MaxAppOpenAdController::LoadAppOpenAd();
        MaxAppOpenAdController::CheckShowAd();
        EXPECT_EQ(AppOpenShows() - before, c.shows) << "level index " << c.curLevel << ", no-ads " << c.noAds;
    }
}

}  // namespace

namespace {

// Makes the header-bidding fake answer inline as well, because a banner asks for a bid before it
// is created. It is switched after the base set-up, once the wrapper is already running.
class BannerTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        sdk_->headerBidding->SetDelivery(eng::sdk::Delivery::Inline);
    }
};

TEST_F(BannerTest, TheBannerCarriesItsBidAndShowsOnceLoaded) {
    for (const bool tablet : {false, true}) {
        ads().SetTablet(tablet);
        // The bid is queued before the banner is asked for; its text has to arrive unchanged as
        // the banner's extra parameter below.
        sdk_->headerBidding->QueueBannerResult(eng::sdk::BidOutcome::Success("bid-7"));
        ads_->ShowBanner();
        Steps(2);
        const auto request = sdk_->headerBidding->Calls().Last("CreateBannerRequest");
        ASSERT_TRUE(request);
        // The request carries width, height and slot as strings: 320 by 50 on a phone, 728 by 90
        // on a tablet.
        EXPECT_EQ(request->args, (std::vector<std::string>{tablet ? "728" : "320", tablet ? "90" : "50",
                                                           wrapper().ids.BannerSlotId}));
        const auto extra = ads().Calls().Last("SetBannerExtraParameter");
        ASSERT_TRUE(extra);
        EXPECT_EQ(extra->args, (std::vector<std::string>{wrapper().ids.BannerAdUnitId, "amazon_ad_response", "bid-7"}));
        EXPECT_EQ(ads().Calls().Last("CreateBanner")->args,
                  (std::vector<std::string>{wrapper().ids.BannerAdUnitId, "BottomCenter"}));
        EXPECT_EQ(ads().Calls().Last("ShowBanner")->args, std::vector<std::string>{wrapper().ids.BannerAdUnitId});
        EXPECT_TRUE(ads_->IsBannerIsShowing());
        // The count runs across both rounds: one released bid request per banner gives 1 after the
        // phone and 2 after the tablet.
        EXPECT_EQ(sdk_->headerBidding->Calls().Count("Release"), tablet ? 2u : 1u);
        // The second round has to start without a banner, or it would not go through creation
        // again.
        ads_->DestroyBanner();
        EXPECT_FALSE(ads_->IsBannerIsShowing());
    }
}

TEST_F(BannerTest, AFailedBannerLoadBacksOffAndKeepsOneBanner) {
    ads().SetDefaultLoad(AdFormat::Banner, LoadOutcome::Failed(204, "no fill"));
    sdk_->headerBidding->SetDefaultBannerResult(eng::sdk::BidOutcome::Failure(204, "no bid"));
    ads_->ShowBanner();
    Steps(2);
    // A failed bid does not stop the banner: the error is handed to the mediation SDK under its
    // own key and the banner is created all the same.
    EXPECT_EQ(ads().Calls().Last("SetBannerExtraParameter")->args.at(1), "amazon_ad_error");
    EXPECT_EQ(ads().Calls().Count("CreateBanner"), 1u);
    // 1 s here and 1.2 s below make 2.2 s, so the 2 s retry falls in the second stretch.
    Steps(10, 0.1);
    EXPECT_EQ(ads().Calls().Count("CreateBanner"), 1u) << "no retry at once";
    Steps(12, 0.1);
    EXPECT_EQ(ads().Calls().Count("CreateBanner"), 2u) << "after 2 s";
    EXPECT_EQ(ads().Calls().Count("DestroyBanner"), 1u) << "the failed banner goes first";
    // The replacement banner fails too, which is the second counted attempt.
    EXPECT_EQ(wrapper().bannerRetryAttempt, 2);
}

}  // namespace

namespace {

TEST_F(WrapperTest, TheConsentDialogForExistingUsersLogsItsEnd) {
    eng::LogCapture log;
    wrapper().LoadAndShowCmpFlow();
    // Waits until the SDK has delivered its callbacks, so the log is read after the dialog's end
    // has been handled.
    ASSERT_TRUE(ads().WaitIdle());
    EXPECT_TRUE(log.Contains("The CMP alert was shown successfully", eng::LogLevel::Info));
}

}  // namespace
