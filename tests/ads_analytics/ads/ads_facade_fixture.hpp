#pragma once
// The ads facade in a scene with the common popups, a fake of every outside SDK (consent
// answering inline) and the game's main-thread dispatcher.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/ads_analytics_state.hpp"
#include "common_popup_fixture.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/fake_header_bidding.hpp"
#include "engine/sdk/services.hpp"

namespace adstest {

class AdsFacadeTest : public commonpopuptest::CommonPopupTest {
protected:
    /// Consent allows ads from the start.
    void AllowAds() {
        sdk_->consent->SetState(
            {true, eng::sdk::ConsentStatus::Obtained, eng::sdk::PrivacyOptionsRequirementStatus::NotRequired});
    }

    void SetUp() override {
        CommonPopupTest::SetUp();
        ResetAdsAnalyticsState();
        sdk_.emplace();
        sdk_->consent->SetDelivery(eng::sdk::Delivery::Inline);
        sdk_->analytics->SetDelivery(eng::sdk::Delivery::Inline);
        Localization::LoadCSV("KEY,English\nwatch_ads_fail,Watch the whole video to get the reward\n", false);
        MainThreadDispatcher::Instance();
        ads_ = eng::Node::Create("ZembraAdsManager")->AddComponent<ZembraAdsManager>();
    }
    void TearDown() override {
        sdk_.reset();  // first: its callback threads post nothing after the reset
        ResetAdsAnalyticsState();
        CommonPopupTest::TearDown();
    }

    /// Keeps what the caller's handlers saw.
    void Request(int32_t result, int32_t adsType, const std::string& source, bool ignoreFail) {
        ads_->finishedCallback = [this] { j.push_back("finished"); };
        ads_->skippedCallback = [this] { j.push_back("skipped"); };
        ads_->failedCallback = [this] { j.push_back("failed"); };
        ads_->cheatCallback = [this] { j.push_back("cheat"); };
        ads_->endShowAdRequest = [this](bool ok) { j.push_back(ok ? "report:true" : "report:false"); };
        ads_->HandleShowVideoResult(result, adsType, false, source, ignoreFail);
    }
    std::vector<bool> Reports(std::function<void(std::function<void(bool)>)> ask) {
        std::vector<bool> reports;
        ask([&](bool ok) { reports.push_back(ok); });
        return reports;
    }

    std::optional<eng::sdk::FakeServices> sdk_;
    ZembraAdsManager* ads_ = nullptr;
};

}  // namespace adstest
