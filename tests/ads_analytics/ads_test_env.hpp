#pragma once
// An ads-and-analytics test: the publisher SDK's analytics environment, a fake of every outside
// SDK (installed after the engine, whose service world starts with the desktop ones) with
// inline delivery, the game's main-thread dispatcher, and the subsystem's
// class-wide state reset around the test.

#include <memory>
#include <optional>
#include <vector>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads_analytics_state.hpp"
#include "analytics_test_env.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "engine/sdk/fake_attribution.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/fake_header_bidding.hpp"
#include "engine/sdk/services.hpp"

namespace adstest {

class AdsTest : public sdktest::SdkAnalyticsTest {
protected:
    void SetUp() override {
        SdkAnalyticsTest::SetUp();
        ResetAdsAnalyticsState();
        sdk_.emplace();
        sdk_->analytics->SetDelivery(eng::sdk::Delivery::Inline);
        sdk_->attribution->SetDelivery(eng::sdk::Delivery::Inline);
        sdk_->consent->SetDelivery(eng::sdk::Delivery::Inline);
        MainThreadDispatcher::Instance();
    }
    void TearDown() override {
        sdk_.reset();  // first: its callback threads post nothing after the reset
        ResetAdsAnalyticsState();
        SdkAnalyticsTest::TearDown();
    }

    eng::sdk::FakeAnalytics& analyticsSdk() { return *sdk_->analytics; }
    eng::sdk::FakeAttribution& attributionSdk() { return *sdk_->attribution; }

    /// The queued publisher records of type T, in order.
    template <class T>
    static std::vector<std::shared_ptr<T>> Queued() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& record : Service().WaitingQueue().ToArray())
            if (auto typed = std::dynamic_pointer_cast<T>(record)) out.push_back(typed);
        return out;
    }

    std::optional<eng::sdk::FakeServices> sdk_;
};

}  // namespace adstest
