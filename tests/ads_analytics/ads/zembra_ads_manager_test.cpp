// The ads facade without a ready ad: the consent step creating the wrapper once, the interstitial
// pause and its arithmetic, the end of a request (one handler, one report, the toast, the
// unmuted sound) and the banner placeholder.

#include "ads_analytics/ads/zembra_ads_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "ads_analytics/ads_analytics_state.hpp"
#include "ads_facade_fixture.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/services.hpp"
#include "ui_framework/helpers/banner_placeholder.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

using adstest::AdsFacadeTest;

// Exercises the facade's own bookkeeping without showing an ad: requests go in before consent, and
// finished shows are simulated by passing result codes to `HandleShowVideoResult` through the
// fixture's `Request`. Handlers write to the journal `j`, and time passes when the test advances
// the clock. In this first test no wrapper exists, so requests have to answer by themselves.
TEST_F(AdsFacadeTest, BeforeConsentEveryRequestReportsFalseOnce) {
    Step();
    EXPECT_EQ(ads_->Wrapper(), nullptr);
    // `Reports` collects the answers in a vector, so a second report would show as an extra
    // element and a missing one as an empty list.
    EXPECT_EQ(Reports([&](auto end) { ads_->ShowInterAds([this] { j.push_back("paid"); }, "EndLevel", end); }),
              std::vector<bool>{false});
    EXPECT_EQ(Reports([&](auto end) { ads_->ShowVideoAds([this] { j.push_back("paid"); }, nullptr, nullptr, nullptr,
                                                         "PlayOnAd", end); }),
              std::vector<bool>{false});
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(ads_->requestingVideo, 0);
    EXPECT_FALSE(ads_->IsCanShowVideo("PlayOnAd"));
    EXPECT_FALSE(ads_->IsInterAdReady());
    EXPECT_FALSE(ads_->IsBannerIsShowing());
    // Without a wrapper these calls must do nothing rather than dereference it.
    ads_->LoadInterAd();
    ads_->ShowBanner();
    ads_->DestroyBanner();
    EXPECT_FALSE(ads_->DaKhoiTao);
}

TEST_F(AdsFacadeTest, AllowedAdsCreateOneWrapperOnTheMainThread) {
    sdk_->consent->SetState({true, eng::sdk::ConsentStatus::Obtained, eng::sdk::PrivacyOptionsRequirementStatus::NotRequired});
    Steps(2);  // the facade starts: can-request runs three times, each posting a step to the dispatcher
    ASSERT_NE(ads_->Wrapper(), nullptr);
    EXPECT_EQ(ads_->Wrapper()->GetNode()->Name(), "MaxMediationManager");
    EXPECT_EQ(ads_->Wrapper()->GetNode()->Parent(), ads_->GetNode());
    EXPECT_EQ(ads_->GetNode()->ChildCount(), 1u) << "repeats are harmless";
}

TEST_F(AdsFacadeTest, TheInterstitialPauseAndTheRewardedShortening) {
    clock().Advance(1000.0);
    // Tells whether a request got past the pause even though no ad is ready: the facade stores the
    // placement after the pause check. Clearing it first keeps an earlier probe from answering for
    // this one.
    const auto pastPause = [&] {
        ads_->cachePlacement.clear();
        ads_->ShowInterAds(nullptr, "EndLevel", nullptr);
        return ads_->cachePlacement == "EndLevel";  // a request past the pause takes its placement
    };
    EXPECT_TRUE(pastPause()) << "the first interstitial is never held back";

    // Result 0 is a watched ad; type 1 stands for an interstitial and type 0 for a rewarded video.
    Request(0, 1, "EndLevel", true);  // an interstitial watched
    clock().Advance(30.0);
    EXPECT_FALSE(pastPause()) << "30 s after an interstitial, with the 60 s pause";
    // 30 s and 31 s make 61 s, just over the 60 s pause.
    clock().Advance(31.0);
    EXPECT_TRUE(pastPause());

    Request(0, 0, "PlayOnAd", false);
    clock().Advance(20.0);
    EXPECT_TRUE(pastPause()) << "20 s after a play-on ad: 15 s suffice";

    Request(0, 1, "EndLevel", true);
    // This rewarded placement does not shorten the pause, so 20 s after the interstitial the full
    // 60 s still apply.
    Request(0, 0, "ExtraTheLuc", false);
    clock().Advance(20.0);
    EXPECT_FALSE(pastPause()) << "other rewarded placements leave the pause";
}

struct ResultCase {
    int32_t result;
    bool ignoreFail;
    testsupport::Journal expected;
    bool toast;
};

TEST_F(AdsFacadeTest, EachResultRunsOneHandlerAndReportsOnce) {
    auto* soundNode = eng::Node::Create("SoundManager");
    soundNode->AddComponent<Zembra::GUI::SoundManager>();
    // Codes 0, 1, 2 and -1 pick the finished, skipped, cheat and failed handlers. An unknown code
    // such as 7 runs no handler but still reports false, so the caller is not left waiting.
    // `ignoreFail` takes away the toast of 2 and -1 and changes neither handler nor report.
    const std::vector<ResultCase> cases = {
        {0, false, {"finished", "report:true"}, false},
        {1, false, {"skipped", "report:false"}, false},
        {2, false, {"cheat", "report:false"}, true},
        {2, true, {"cheat", "report:false"}, false},
        {-1, false, {"failed", "report:false"}, true},
        {-1, true, {"failed", "report:false"}, false},
        {7, false, {"report:false"}, false},
    };
    for (const auto& c : cases) {
        j.clear();
        if (Zembra::GUI::PopupMessage::Instance) eng::Destroy(Zembra::GUI::PopupMessage::Instance->GetNode());
        Step();
        // Sets the state of a request in progress, one pending and the sound muted, so that the
        // checks after the call prove both were put back.
        ads_->requestingVideo = 1;
        eng::AudioListener::SetVolume(0);
        Request(c.result, 0, "HintMoreByAd", c.ignoreFail);
        EXPECT_EQ(j, c.expected) << c.result << " " << c.ignoreFail;
        EXPECT_EQ(ads_->requestingVideo, 0);
        EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1.0f) << "unmuted at the end";
        EXPECT_EQ(static_cast<bool>(Zembra::GUI::PopupMessage::Instance), c.toast) << c.result << " " << c.ignoreFail;
    }
}

}  // namespace
