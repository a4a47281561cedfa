// Attribution glue: the first start without conversion data, flattening conversion data into
// the records and the self-defined properties, the hooks around the attribution SDK, and the
// component's own start path.
#include <gtest/gtest.h>

#include "analytics_test_env.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/sdk/fake_attribution.hpp"
#include "engine/sdk/services.hpp"
#include "publisher_sdk/analytics/attribution_settings.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"

namespace {

using namespace Vesmar::VesmarAnalytics;
using Vesmar::VesmarCore::VDataPool;
using Vesmar::VesmarCore::VDeviceInfoRepo;
using Vesmar::VesmarCore::VPlayerInfoRepo;
using Glue = VesmarAppsFlyerAndAdjust;

// Gives each test an attribution fake on top of the analytics environment, so the glue's hooks can
// be driven without the real SDK.
class SdkAttribution : public sdktest::SdkAnalyticsTest {
protected:
    void SetUp() override {
        SdkAnalyticsTest::SetUp();
        fakes_.emplace();  // after the engine: the fakes belong to its service world
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the fakes go before the base fixture takes down the engine they
        // were installed in.
        fakes_.reset();
        SdkAnalyticsTest::TearDown();
    }
    // Builds a throwaway record and flattens it, so the map shows the attribution state at the
    // moment of the call. Call it after the glue call under test; a map taken earlier does not
    // follow later changes.
    static KeyMap RecordKeys() {
        return std::make_shared<VResourceLog>(FlowType::Source, "currency", "gold", "x", 1, std::nullopt)->ToDictionary();
    }
    std::optional<eng::sdk::FakeServices> fakes_;
};

TEST_F(SdkAttribution, AFirstStartStoresTheEmptyTextAndTheRecordsCarryOnlyTheTwoBooleans) {
    Glue::OnPreInitAppsflyer();
    EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::string>(Glue::VESMAR_APPSFLYER_CONVERSION_DATA, "absent"), "");
    // The pool now holds the empty text, yet the accessor gives no value, so "nothing delivered
    // yet" stays distinct from a delivered value.
    EXPECT_EQ(Glue::AppsflyerMediaSource(), std::nullopt) << "null, not the empty text";
    const auto map = RecordKeys();
    EXPECT_EQ(map.at("appsflyerIsFirstLaunch"), eng::Json(false));
    EXPECT_EQ(map.at("appsflyerIsRetargeting"), eng::Json(false));
    // Catches a field that starts to leak into records without conversion data, which checks on
    // named keys would miss.
    for (const auto& [key, value] : map)
        if (key.starts_with("appsflyer") && key != "appsflyerIsFirstLaunch" && key != "appsflyerIsRetargeting")
            ADD_FAILURE() << key << " present on a first start";
    EXPECT_TRUE(VPlayerInfoRepo::SelfDefine::Properties().empty());
}

TEST_F(SdkAttribution, ConversionDataReachesEveryLaterRecordAndTheProperties) {
    // The input mixes the shapes to be flattened: a plain text, a boolean written as text, a
    // number, a JSON null and a real boolean.
    Glue::OnAppsflyerConversionDataSuccess(
        R"({"advertising_id":"ad-1","is_first_launch":"True","orig_cost":0.5,"media_source":null,"is_retargeting":false,"adgroup":"g"})");
    auto map = RecordKeys();
    EXPECT_EQ(map.at("appsflyerAdvertisingID"), eng::Json("ad-1"));
    EXPECT_EQ(map.at("appsflyerOrigCost"), eng::Json("0.5")) << "a number as its text";
    EXPECT_EQ(map.at("appsflyerIsFirstLaunch"), eng::Json(true)) << "a boolean parsed ignoring case";
    EXPECT_FALSE(map.contains("appsflyerMediaSource")) << "JSON null counts as absent";
    const auto properties = VPlayerInfoRepo::SelfDefine::Properties();
    EXPECT_EQ(properties.at("appsflyerAdvertisingID"), eng::Json("ad-1"));
    EXPECT_EQ(properties.at("appsflyerIsRetargeting"), eng::Json(false));
    // The two outputs treat the same null differently: the record leaves the key out, while the
    // properties keep it with a null value.
    EXPECT_TRUE(properties.at("appsflyerMediaSource").is_null());
    EXPECT_FALSE(properties.contains("appsflyerIsFirstLaunch"));
    EXPECT_EQ(properties.begin()->first, "appsflyerId") << "table order";

    // Newer data keeps what it does not mention; a text that is not an object changes nothing.
    Glue::OnAppsflyerConversionDataSuccess(R"({"adgroup":"h"})");
    EXPECT_EQ(Glue::AppsflyerAdvertisingID(), "ad-1");
    EXPECT_EQ(Glue::AppsflyerAdgroup(), "h");
    eng::LogCapture capture;
    // This is valid JSON but an array, so it is refused with a warning and the adgroup stays "h".
    Glue::OnAppsflyerConversionDataSuccess("[1,2]");
    EXPECT_TRUE(capture.Contains("not a JSON object", eng::LogLevel::Warning));
    EXPECT_EQ(Glue::AppsflyerAdgroup(), "h");

    // The stored text is flattened again at the next start.
    Glue::OnAppsflyerConversionDataSuccess(R"({"campaign_id":"c7"})");
    // Clears the glue's own state but not the pool, so "c7" can only come from the text the last
    // success call stored.
    Glue::ResetForTests();
    Glue::OnPreInitAppsflyer();
    EXPECT_EQ(Glue::AppsflyerCampaignID(), "c7");
}

// Follows the SDK's order: init, the after-init hook that sets the customer id, then the start,
// after which the install id is available to records.
TEST_F(SdkAttribution, TheHooksSetTheCustomerIdAndKeepTheInstallId) {
    fakes_->attribution->SetInstallId("install-9");
    fakes_->attribution->Init("key", "app", std::nullopt);
    Glue::OnAfterInitAppsflyer();
    EXPECT_EQ(fakes_->attribution->CustomerUserId(), VDeviceInfoRepo::DeviceId());
    Glue::StartSDK();
    EXPECT_EQ(Glue::AppsflyerID(), "install-9");
    EXPECT_EQ(RecordKeys().at("appsflyerId"), eng::Json("install-9"));
}

TEST_F(SdkAttribution, PlacedInASceneTheComponentStartsTheSdkWithItsSettings) {
    eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
    ASSERT_TRUE(AppsFlyerSettings::Load().has_value()) << "the shipped asset reads";
    EXPECT_TRUE(AppsFlyerSettings::Load()->getConversionData);
    EXPECT_EQ(VesmarAdjustSettings::LoadInstance().appToken, "") << "shipped empty";
    // With inline delivery the callback's effects can be checked right after
    // DeliverConversionSuccess, with no engine step between.
    fakes_->attribution->SetDelivery(eng::sdk::Delivery::Inline);
    eng::Node* node = eng::Node::Create("Attribution");
    // Adding the component is enough to run its start path; no hook is called by hand here.
    node->AddComponent<Glue>();
    EXPECT_TRUE(fakes_->attribution->HasListener());
    EXPECT_EQ(fakes_->attribution->CustomerUserId(), VDeviceInfoRepo::DeviceId());
    fakes_->attribution->DeliverConversionSuccess(R"({"af_status":"Organic"})");
    EXPECT_EQ(Glue::AppsflyerAfStatus(), "Organic");
    // The pool keeps the delivered JSON text itself, not the flattened fields, which is what lets
    // a later start flatten it again.
    EXPECT_EQ(VDataPool::Instance().GetOrDefault<std::string>(Glue::VESMAR_APPSFLYER_CONVERSION_DATA, ""),
              R"({"af_status":"Organic"})");
}

}  // namespace
