/*
 * Checks which SDK objects the service getters hand out: desktop ones by default, fakes while they
 * are installed, and desktop ones again afterwards. The fixture opens a service world for each
 * test, so an install cannot leak into the next one. The getters return shared pointers, and the
 * tests use this to read a fake's call log after it has been replaced.
 */
#include "engine/sdk/services.hpp"

#include <gtest/gtest.h>

#include "engine/core/service_world.hpp"
#include "engine/sdk/desktop_ad_mediation.hpp"
#include "engine/sdk/desktop_analytics.hpp"
#include "engine/sdk/desktop_attribution.hpp"
#include "engine/sdk/desktop_consent.hpp"
#include "engine/sdk/desktop_header_bidding.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "engine/sdk/fake_attribution.hpp"
#include "engine/sdk/fake_consent.hpp"

namespace {

using namespace eng::sdk;

class SdkServices : public ::testing::Test {
protected:
    eng::ServiceWorld::Scope world_;  // what a test installs ends with it
};

TEST_F(SdkServices, DesktopByDefaultAndStable) {
    EXPECT_NE(dynamic_cast<DesktopAdMediation*>(Services::GetAdMediation().get()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopHeaderBidding*>(Services::GetHeaderBidding().get()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopConsent*>(Services::GetConsent().get()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAnalytics*>(Services::GetAnalytics().get()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAttribution*>(Services::GetAttribution().get()), nullptr);
    // Both calls must return the same object; an object built per call would split the recorded
    // calls over several logs.
    EXPECT_EQ(Services::GetAnalytics(), Services::GetAnalytics());
}

TEST_F(SdkServices, FakesInstalledForTheirLifetime) {
    std::shared_ptr<Analytics> kept;
    {
        FakeServices fakes;
        EXPECT_EQ(Services::GetAdMediation(), fakes.ads);
        EXPECT_EQ(Services::GetConsent(), fakes.consent);
        EXPECT_EQ(Services::GetAttribution(), fakes.attribution);
        Services::GetAnalytics()->LogEvent("level_start", {{"level", int64_t{3}}});
        EXPECT_EQ(fakes.analytics->Events().size(), 1u);
        // Holds a second reference past the end of the fakes' scope, so the log can still be read
        // below.
        kept = Services::GetAnalytics();
    }
    EXPECT_NE(dynamic_cast<DesktopAnalytics*>(Services::GetAnalytics().get()), nullptr);
    EXPECT_EQ(kept->Calls().Count("LogEvent"), 1u) << "a replaced SDK stays alive while held";
}

TEST_F(SdkServices, SettingNullGoesBackToAFreshDesktop) {
    auto fake = std::make_shared<FakeAdMediation>();
    Services::SetAdMediation(fake);
    Services::GetAdMediation()->IsTablet();
    Services::SetAdMediation(nullptr);
    auto desktop = Services::GetAdMediation();
    EXPECT_NE(dynamic_cast<DesktopAdMediation*>(desktop.get()), nullptr);
    // The call went to the fake before the reset, so the new desktop object must start with an
    // empty log while the fake keeps its count of 1.
    EXPECT_EQ(desktop->Calls().Count("IsTablet"), 0u);
    EXPECT_EQ(fake->Calls().Count("IsTablet"), 1u);
}

}  // namespace
