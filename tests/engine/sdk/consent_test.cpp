/*
 * Walks the consent steps, update, consent form and privacy options form, and checks the state
 * that ads code would see at each answer. Journal reads that state inside the callback, so a line
 * proves that the new state is in place before the completion runs. The fake takes one scripted
 * result per step and call, and answers plain success once a step's queue is empty. The form
 * depends on the state left by the update, so the update has to settle first.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/sdk/desktop_consent.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "recorder.hpp"

namespace {

using namespace eng::sdk;
using sdktest::Recorder;
using Entries = std::vector<std::string>;
using Step = FakeConsent::Step;

/// A completion that journals "<label>: ok|<message> can=<0|1> status=<n>" read inside the callback.
ConsentDone Journal(Recorder& r, Consent& c, std::string label) {
    // The label is copied because it is a parameter that dies on return; the recorder and the
    // consent object are held by reference and must outlive the callback.
    return [&r, &c, label](const std::optional<ConsentError>& e) {
        // The flag prints as 0 or 1 and the status as its number, in these tests 1 for
        // NotRequired, 2 for Required and 3 for Obtained.
        r.Add(label + ": " + (e ? e->message : "ok") + " can=" + std::to_string(c.CanRequestAds()) +
              " status=" + std::to_string(static_cast<int>(c.GetConsentStatus())));
    };
}

TEST(FakeConsent, NewUserInTheEeaGoesThroughTheForm) {
    FakeConsent c;
    Recorder r;
    // A queued state takes effect when its step is answered, not when it is queued, so
    // CanRequestAds is still false just below.
    c.Queue(Step::Update, ConsentStep::Ok(ConsentState{false, ConsentStatus::Required,
                                                       PrivacyOptionsRequirementStatus::Required}));
    c.Queue(Step::ConsentForm, ConsentStep::Ok(ConsentState{true, ConsentStatus::Obtained,
                                                            PrivacyOptionsRequirementStatus::Required}));
    EXPECT_FALSE(c.CanRequestAds());

    ConsentRequestParameters params;
    params.debugSettings = ConsentDebugSettings{DebugGeography::EEA, {"33BE2250B43518CCDA7DE426D04EE231", "A1B2"}};
    c.Update(params, Journal(r, c, "update"));
    // The form looks at the current status when it is called, so the update's Required must have
    // arrived by then.
    ASSERT_TRUE(c.WaitIdle());
    c.LoadAndShowConsentFormIfRequired(Journal(r, c, "form"));
    ASSERT_TRUE(c.WaitIdle());

    EXPECT_EQ(r.Entries(), (Entries{"update: ok can=0 status=2", "form: ok can=1 status=3"}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    EXPECT_EQ(c.GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
    ASSERT_TRUE(c.LastParameters() && c.LastParameters()->debugSettings);
    EXPECT_EQ(c.LastParameters()->debugSettings->testDeviceHashedIds.size(), 2u);
    // The two device ids are joined by a comma into one argument.
    EXPECT_EQ(*c.Calls().Last("Update"),
              (SdkCall{"Update", {"false", "EEA", "33BE2250B43518CCDA7DE426D04EE231,A1B2"}}));
}

TEST(FakeConsent, FailedStepsReportTheirErrorAndKeepTheState) {
    FakeConsent c;
    Recorder r;
    const ConsentState returning{true, ConsentStatus::Obtained, PrivacyOptionsRequirementStatus::Required};
    c.SetState(returning);
    // A failure carries no state, so the returning user's consent stays and the callbacks still
    // see can=1 status=3.
    c.Queue(Step::Update, ConsentStep::Fail(2, "network unreachable"));
    // One failure for two calls: the first privacy form fails and the second finds the queue empty
    // and succeeds.
    c.Queue(Step::PrivacyOptionsForm, ConsentStep::Fail(5, "form unavailable"));

    c.Update({}, Journal(r, c, "update"));
    // Issued without waiting for the update; the journal still follows the order of the calls.
    c.ShowPrivacyOptionsForm(Journal(r, c, "privacy"));
    c.ShowPrivacyOptionsForm(Journal(r, c, "privacy"));
    ASSERT_TRUE(c.WaitIdle());

    EXPECT_EQ(r.Entries(), (Entries{"update: network unreachable can=1 status=3",
                                    "privacy: form unavailable can=1 status=3", "privacy: ok can=1 status=3"}));
    EXPECT_EQ(c.Calls().Calls().front(), (SdkCall{"Update", {"false", "", ""}})) << "no debug settings";
}

TEST(FakeConsent, ConsentFormOnlyAnswersWhileRequired) {
    FakeConsent c;
    c.SetDelivery(Delivery::Inline);
    Recorder r;
    // Queued before the first call on purpose. That call finds consent not required, answers "ok"
    // without touching the queue, and leaves the failure for the second call.
    c.Queue(Step::ConsentForm, ConsentStep::Fail(3, "form failed to load"));
    c.SetState({true, ConsentStatus::NotRequired, PrivacyOptionsRequirementStatus::NotRequired});
    c.LoadAndShowConsentFormIfRequired(Journal(r, c, "not required"));  // the queued failure stays unused
    c.SetState({false, ConsentStatus::Required, PrivacyOptionsRequirementStatus::NotRequired});
    c.LoadAndShowConsentFormIfRequired(Journal(r, c, "required"));
    EXPECT_EQ(r.Entries(), (Entries{"not required: ok can=1 status=1", "required: form failed to load can=0 status=2"}));
    EXPECT_TRUE(r.AllOn(std::this_thread::get_id()));
}

TEST(DesktopConsent, AdsMayBeRequestedOnceUpdated) {
    eng::LogCapture cap;
    DesktopConsent c(std::chrono::milliseconds(1));
    Recorder r;
    // Ads are refused until Update has been answered, on the desktop as well.
    EXPECT_FALSE(c.CanRequestAds());
    c.Update({}, Journal(r, c, "update"));
    ASSERT_TRUE(c.WaitIdle());
    // Neither form changes anything here: both answer "ok" with the state the update left, can=1
    // status=1.
    c.LoadAndShowConsentFormIfRequired(Journal(r, c, "form"));
    c.ShowPrivacyOptionsForm(Journal(r, c, "privacy"));
    ASSERT_TRUE(c.WaitIdle());
    EXPECT_EQ(r.Entries(), (Entries{"update: ok can=1 status=1", "form: ok can=1 status=1", "privacy: ok can=1 status=1"}));
    EXPECT_EQ(c.GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::NotRequired);
    EXPECT_TRUE(cap.Contains("privacy-options form shown"));
}

}  // namespace
