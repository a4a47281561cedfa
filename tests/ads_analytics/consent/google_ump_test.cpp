// The consent step: the order and number of its callbacks after the update, after the form and
// after errors, the debug settings from the optional asset, and the privacy-options form.

#include "ads_analytics/consent/google_ump.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ads_analytics_state.hpp"
#include "engine/scene/resources.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/services.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::sdk::ConsentState;
using eng::sdk::ConsentStatus;
using eng::sdk::ConsentStep;
using eng::sdk::FakeConsent;
using eng::sdk::PrivacyOptionsRequirementStatus;
using Step = FakeConsent::Step;

// Runs consent requests against a fake consent SDK whose state, step results and delivery thread
// are scripted, and keeps the callbacks as text in the order they came. Start makes one request
// and returns after the SDK is idle, so the list is complete when Calls copies it. Note and Calls
// share a mutex because callbacks can arrive on a worker thread. SetUp points the resources at a
// temporary folder, into which a test can write the debug asset.
class GoogleUMPTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services_.emplace();  // after the engine: its service world starts with the desktop SDKs
        ResetAdsAnalyticsState();
        char pattern[] = "/tmp/ump_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        assets_ = pattern;
        eng::Resources::SetAssetFolder(assets_);
    }
    void TearDown() override {
        // Pending callbacks hold a pointer to this fixture, so they must finish before the
        // services and the members go away.
        consent().WaitIdle();
        ResetAdsAnalyticsState();
        // Goes before the engine, the reverse of the order in SetUp.
        services_.reset();
        EngineTest::TearDown();
        // With an error code remove_all reports a failed clean-up instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(assets_, ignored);
    }

    void Start() {
        GoogleUMP::StartRequest([this](bool consent) { Note(consent ? "informed:true" : "informed:false"); },
                                [this] { Note("can"); });
        ASSERT_TRUE(consent().WaitIdle());
    }
    void Note(std::string what) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(what));
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void WriteDebugAsset(const std::string& text) {
        std::ofstream(assets_ / "GoogleUMPDebugSetting.json") << text;
    }

    // Usable between SetUp and the reset in TearDown; outside that span services_ is empty.
    eng::sdk::FakeConsent& consent() { return *services_->consent; }

    std::optional<eng::sdk::FakeServices> services_;
    std::filesystem::path assets_;
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

constexpr ConsentState kUnknown{};
// The first field says whether ads may be requested, the second is the consent status, and the
// third says whether a privacy-options entry is required.
constexpr ConsentState kAllowed{true, ConsentStatus::Obtained, PrivacyOptionsRequirementStatus::NotRequired};
constexpr ConsentState kFormRequired{false, ConsentStatus::Required, PrivacyOptionsRequirementStatus::Required};
// Equal in value to kFormRequired: declining in the form leaves ads disallowed and the status at
// Required.
constexpr ConsentState kDeclined{false, ConsentStatus::Required, PrivacyOptionsRequirementStatus::Required};
constexpr ConsentState kAllowedFormRequired{true, ConsentStatus::Required, PrivacyOptionsRequirementStatus::Required};

// One scripted request: the state before it, the results of its two steps, and the callbacks
// expected. An Ok with a state replaces the current state; an Ok without one keeps it, so the
// returning user stays allowed throughout.
struct OrderCase {
    const char* name;
    ConsentState before;
    ConsentStep update;
    ConsentStep form;
    std::vector<std::string> expected;
};

TEST_F(GoogleUMPTest, TheActionsRunInTheOrderOfEachOutcome) {
    // The order of the two callbacks depends on the outcome. A form that ends well gives
    // "informed" and then "can", while an error gives "can" and then "informed". For the returning
    // user this makes "can" before the update, "can" and "informed:true" after it, then
    // "informed:true" and "can" after the form. An update error with ads disallowed calls neither.
    const std::vector<OrderCase> cases = {
        {"returning user: before the update, after it, after the form", kAllowed, ConsentStep::Ok(), ConsentStep::Ok(),
         {"can", "can", "informed:true", "informed:true", "can"}},
        {"new user who consents in the form", kUnknown, ConsentStep::Ok(kFormRequired), ConsentStep::Ok(kAllowed),
         {"informed:true", "can"}},
        {"new user who declines", kUnknown, ConsentStep::Ok(kFormRequired), ConsentStep::Ok(kDeclined),
         {"informed:false"}},
        {"update error while ads are not allowed", kUnknown, ConsentStep::Fail(2, "offline"), ConsentStep::Ok(), {}},
        {"update error while ads are allowed", kAllowed, ConsentStep::Fail(2, "offline"), ConsentStep::Ok(),
         {"can", "can", "informed:false"}},
        {"form error while ads are allowed", kUnknown, ConsentStep::Ok(kAllowedFormRequired),
         ConsentStep::Fail(3, "form broke"), {"can", "informed:true", "can", "informed:true"}},
    };
    // Both ways of delivery must give the same lists, so the order cannot depend on the thread
    // that answers.
    for (const auto delivery : {eng::sdk::Delivery::Inline, eng::sdk::Delivery::WorkerThread}) {
        for (const auto& c : cases) {
            consent().SetDelivery(delivery);
            consent().SetState(c.before);
            // Both steps are set anew for each case, so no result carries over from the case
            // before.
            consent().SetDefault(Step::Update, c.update);
            consent().SetDefault(Step::ConsentForm, c.form);
            {
                std::lock_guard lock(mutex_);
                calls_.clear();
            }
            eng::LogCapture log;
            Start();
            EXPECT_EQ(Calls(), c.expected) << c.name;
            if (c.update.error) {
                EXPECT_TRUE(log.Contains(c.update.error->message, eng::LogLevel::Error)) << c.name;
            }
        }
    }
}

struct DebugCase {
    const char* name;
    const char* asset;  // null: no asset
    bool debug;
};

TEST_F(GoogleUMPTest, TheRequestCarriesDebugSettingsOnlyFromAUsableAsset) {
    const std::vector<DebugCase> cases = {
        {"no asset", nullptr, false},
        {"EEA with one device", R"({"debugGeography":1,"debugDevices":["33BE2250B43518CCDA7DE426D04EE231"]})", true},
        {"empty device list", R"({"debugGeography":1,"debugDevices":[]})", false},
        {"disabled", R"({"debugGeography":0,"debugDevices":["33BE2250B43518CCDA7DE426D04EE231"]})", false},
        {"unknown geography", R"({"debugGeography":9,"debugDevices":["33BE2250B43518CCDA7DE426D04EE231"]})", false},
        {"not JSON", "geography: EEA", false},
    };
    consent().SetDelivery(eng::sdk::Delivery::Inline);
    for (const auto& c : cases) {
        // Removing a file that is not there is no error, which the first case relies on.
        std::filesystem::remove(assets_ / "GoogleUMPDebugSetting.json");
        if (c.asset) WriteDebugAsset(c.asset);
        eng::LogCapture log;
        Start();
        const auto params = consent().LastParameters();
        ASSERT_TRUE(params) << c.name;
        EXPECT_FALSE(params->tagForUnderAgeOfConsent) << c.name;
        // Fatal on purpose: the block below dereferences the settings, which must exist when the
        // case expects them.
        ASSERT_EQ(params->debugSettings.has_value(), c.debug) << c.name;
        if (c.debug) {
            EXPECT_EQ(params->debugSettings->geography, eng::sdk::DebugGeography::EEA);
            EXPECT_EQ(params->debugSettings->testDeviceHashedIds,
                      std::vector<std::string>{"33BE2250B43518CCDA7DE426D04EE231"});
        }
        // Picks out the two unreadable assets by their text. The device id holds no 9, so that
        // digit marks the unknown geography, and the text that is not JSON does not begin with a
        // brace. An empty device list or geography 0 is readable and must log nothing. A new case
        // with a 9 elsewhere would be taken for unreadable.
        const bool unreadable = c.asset && (std::string(c.asset).find('9') != std::string::npos || c.asset[0] != '{');
        EXPECT_EQ(log.Contains("GoogleUMPDebugSetting", eng::LogLevel::Error), unreadable) << c.name;
    }
}

TEST_F(GoogleUMPTest, ThePrivacyOptionsFormAlwaysEndsWithTheDismissAction) {
    for (const bool fails : {false, true}) {
        // The failure is queued just before the call that uses it; the first pass runs on the
        // default result.
        if (fails) consent().Queue(Step::PrivacyOptionsForm, ConsentStep::Fail(4, "no form"));
        eng::LogCapture log;
        int dismissed = 0;
        GoogleUMP::ShowPrivacyOptionsForm([&] { ++dismissed; });
        // The callback writes to a local by reference, so it must have run before the count is
        // read and before the local goes out of scope.
        ASSERT_TRUE(consent().WaitIdle());
        EXPECT_EQ(dismissed, 1) << fails;
        EXPECT_EQ(log.Contains("Error showing privacy options form with error: no form", eng::LogLevel::Error), fails);
    }
}

TEST_F(GoogleUMPTest, ThePrivacyOptionEntryFollowsTheRequirement) {
    EXPECT_FALSE(GoogleUMP::IsRequirePrivacyOption());
    EXPECT_FALSE(GoogleUMP::CanRequestAds());
    // No request runs in this test; both queries follow the SDK's state at the moment of the call.
    consent().SetState(kFormRequired);
    EXPECT_TRUE(GoogleUMP::IsRequirePrivacyOption());
    consent().SetState(kAllowed);
    EXPECT_FALSE(GoogleUMP::IsRequirePrivacyOption());
    EXPECT_TRUE(GoogleUMP::CanRequestAds());
}

}  // namespace
