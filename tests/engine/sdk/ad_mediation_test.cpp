/*
 * Drives two ad mediation back ends, one scripted and one for the desktop, and compares what their
 * callbacks report with an expected journal. Journal turns events into text lines in a Recorder,
 * so one list comparison checks order, unit and payload, and the Recorder also knows which thread
 * added a line. A test sets callbacks and outcomes, makes its SDK calls, then waits for idle
 * before it reads the journal, because answers come from another thread unless delivery is inline.
 * The fixture covers the fake; tests about lifetime or constructor options build their own
 * objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <future>

#include "engine/sdk/desktop_ad_mediation.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "recorder.hpp"

namespace {

using namespace eng::sdk;
using sdktest::Recorder;
using Entries = std::vector<std::string>;

// The three ids differ, so an event reported for the wrong unit shows up as a journal mismatch.
const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";
const std::string kBanner = "00112233445566ff";

/// Callbacks that journal "<event> <unit>" (plus the error, reward or placement where one comes).
AdCallbacks Journal(Recorder& r, std::vector<AdInfo>* infos = nullptr) {
    // The lambdas keep a reference to the recorder and a bare pointer to infos, so both must
    // outlive the last delivery. In the fixture tests infos is a local of the test body while ads
    // belongs to the fixture, so nothing may still be pending when the body returns.
    AdCallbacks cb;
    cb.onLoaded = [&r](const std::string& u, const AdInfo&) { r.Add("loaded " + u); };
    cb.onLoadFailed = [&r](const std::string& u, const AdError& e) {
        r.Add("load-failed " + u + " " + std::to_string(e.code) + " " + e.message);
    };
    // A display failure journals its code but not its message, unlike a load failure.
    cb.onDisplayFailed = [&r](const std::string& u, const AdError& e, const AdInfo&) {
        r.Add("display-failed " + u + " " + std::to_string(e.code));
    };
    cb.onDisplayed = [&r, infos](const std::string& u, const AdInfo& i) {
        // Only the displayed and revenue events store their AdInfo, so one completed show leaves
        // two entries, displayed at index 0 and revenue at index 1.
        if (infos) infos->push_back(i);
        r.Add("displayed " + u + " @" + i.placement);
    };
    cb.onClicked = [&r](const std::string& u, const AdInfo&) { r.Add("clicked " + u); };
    cb.onHidden = [&r](const std::string& u, const AdInfo&) { r.Add("hidden " + u); };
    cb.onRevenuePaid = [&r, infos](const std::string& u, const AdInfo& i) {
        if (infos) infos->push_back(i);
        r.Add("revenue " + u);
    };
    cb.onRewardReceived = [&r](const std::string& u, const AdReward& w, const AdInfo&) {
        // Label and amount are joined by an "x": 5 of "gold" becomes "goldx5".
        r.Add("reward " + u + " " + w.label + "x" + std::to_string(w.amount));
    };
    return cb;
}

// GoogleTest builds a new fixture for each test, so queued outcomes, recorded calls and journal
// lines do not leak from one test to the next.
class FakeAds : public ::testing::Test {
protected:
    // The assertion leaves only this helper, not the test that called it. If WaitIdle returns
    // false the failure is recorded and the test still goes on to its own checks.
    void Settle() { ASSERT_TRUE(ads.WaitIdle()); }
    FakeAdMediation ads;
    Recorder r;
};

TEST_F(FakeAds, ScriptedRunDeliversInOrderOnAnotherThread) {
    std::vector<AdInfo> infos;
    // Format, unit and placement are left blank here; the check on infos below expects the fake to
    // fill them in from the show.
    ads.SetAdInfo(AdFormat::Rewarded, {"NetA", "", "", 0.0125, "exact", ""});
    ads.Initialize([this] { r.Add("initialised"); });
    // Waiting here puts "initialised" in the journal before the loads start.
    Settle();
    ads.SetCallbacks(AdFormat::Interstitial, Journal(r));
    ads.SetCallbacks(AdFormat::Rewarded, Journal(r, &infos));

    EXPECT_FALSE(ads.IsAdReady(FullScreenFormat::Rewarded, kReward));
    ads.LoadAd(FullScreenFormat::Rewarded, kReward);
    ads.LoadAd(FullScreenFormat::Interstitial, kInter);
    Settle();
    EXPECT_TRUE(ads.IsAdReady(FullScreenFormat::Rewarded, kReward));
    EXPECT_TRUE(ads.IsAdReady(FullScreenFormat::Interstitial, kInter));

    ads.ShowAd(FullScreenFormat::Rewarded, kReward, "PlayOnAd");
    // Asked before Settle, so the ad must already count as spent when ShowAd returns and not only
    // once "hidden" has been delivered.
    EXPECT_FALSE(ads.IsAdReady(FullScreenFormat::Rewarded, kReward)) << "a shown ad is used up";
    Settle();

    // The expected order is fixed: loads answer in call order, revenue follows the display, and
    // the reward comes before the ad is hidden. "coinsx1" is what the fake pays when SetReward was
    // not called.
    EXPECT_EQ(r.Entries(), (Entries{"initialised", "loaded " + kReward, "loaded " + kInter,
                                    "displayed " + kReward + " @PlayOnAd", "revenue " + kReward,
                                    "reward " + kReward + " coinsx1", "hidden " + kReward}));
    // The first check shows that no line came from the test thread, the second that they all came
    // from one and the same callback thread.
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    EXPECT_TRUE(r.AllOn(ads.CallbackThreadId()));

    ASSERT_EQ(infos.size(), 2u);
    // Index 1 is the revenue event. Its network, revenue and precision come from SetAdInfo, the
    // other three values from the ShowAd call.
    EXPECT_EQ(infos[1], (AdInfo{"NetA", "Rewarded", kReward, 0.0125, "exact", "PlayOnAd"}));

    // Queries such as IsAdReady are recorded along with commands, while the calls that script the
    // fake, such as SetAdInfo and WaitIdle, leave no entry.
    EXPECT_EQ(ads.Calls().Names(), (Entries{"Initialize", "SetCallbacks", "SetCallbacks", "IsAdReady", "LoadAd",
                                            "LoadAd", "IsAdReady", "IsAdReady", "ShowAd", "IsAdReady"}));
    EXPECT_EQ(ads.Calls().Last("ShowAd")->args, (Entries{"Rewarded", kReward, "PlayOnAd"}));
}

TEST_F(FakeAds, QueuedLoadOutcomesThenTheDefault) {
    ads.SetCallbacks(AdFormat::Interstitial, Journal(r));
    // Queued outcomes are used up in order, one per load. Load 0 gets code 204, load 1 gets -1009,
    // and load 2 finds the queue empty and falls back to the default, which succeeds.
    ads.QueueLoad(AdFormat::Interstitial, LoadOutcome::Failed(kAdErrorNoFill, "No fill"));
    ads.QueueLoad(AdFormat::Interstitial, LoadOutcome::Failed(-1009, "No network"));
    for (int i = 0; i < 3; ++i) {
        ads.LoadAd(FullScreenFormat::Interstitial, kInter);
        // Settling inside the loop ties each readiness check to its own load; with one wait after
        // the loop there would be nothing to compare for loads 0 and 1.
        Settle();
        EXPECT_EQ(ads.IsAdReady(FullScreenFormat::Interstitial, kInter), i == 2) << "load " << i;
    }
    EXPECT_EQ(r.Entries(), (Entries{"load-failed " + kInter + " 204 No fill",
                                    "load-failed " + kInter + " -1009 No network", "loaded " + kInter}));
}

// One row of the table below: the outcome to script and the journal lines it must add.
struct ShowCase {
    // Used both for failure messages and as the suffix of the test name, so it must be unique and
    // hold only letters, digits or underscores.
    const char* label;
    ShowOutcome outcome;
    Entries after;  // journal after "loaded", with "U" standing for the unit
};

// GoogleTest finds this overload by argument lookup and prints the label in place of the raw bytes
// of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.label; }

class FakeAdsShow : public FakeAds, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FakeAdsShow, RewardedShowOutcomes) {
    ads.SetCallbacks(AdFormat::Rewarded, Journal(r));
    // A reward other than the default proves that the scripted one reaches the callback.
    ads.SetReward({"gold", 5});
    ads.LoadAd(FullScreenFormat::Rewarded, "U");
    Settle();
    // Queued after the load has settled and before the show, so it decides exactly this one
    // ShowAd.
    ads.QueueShow(FullScreenFormat::Rewarded, GetParam().outcome);
    ads.ShowAd(FullScreenFormat::Rewarded, "U", "HintMoreByAd");
    Settle();
    // Each case shares the load line, so the table lists only what the show adds.
    Entries expected{"loaded U"};
    expected.insert(expected.end(), GetParam().after.begin(), GetParam().after.end());
    EXPECT_EQ(r.Entries(), expected);
}

// The rows differ in what is earned. An early close still pays revenue but no reward, a failed
// display gives neither revenue nor "hidden", and a pending show reports nothing, which leaves
// just "loaded U".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FakeAdsShow,
    ::testing::Values(
        ShowCase{"Completed", ShowOutcome::Completed(),
                 {"displayed U @HintMoreByAd", "revenue U", "reward U goldx5", "hidden U"}},
        ShowCase{"ClosedEarly", ShowOutcome::ClosedEarly(), {"displayed U @HintMoreByAd", "revenue U", "hidden U"}},
        ShowCase{"DisplayFailed", ShowOutcome::DisplayFailed(7, "renderer gone"), {"display-failed U 7"}},
        ShowCase{"Pending", ShowOutcome::Pending(), {}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(FakeAds, ShowWithoutALoadedAdFailsToDisplay) {
    ads.SetCallbacks(AdFormat::AppOpen, Journal(r));
    // No LoadAd came before, so the answer is a single display failure with the not-ready code and
    // no "hidden" line follows it.
    ads.ShowAd(FullScreenFormat::AppOpen, kInter, "resume");
    Settle();
    EXPECT_EQ(r.Entries(), (Entries{"display-failed " + kInter + " " + std::to_string(kAdErrorNotReady)}));
}

TEST_F(FakeAds, PendingAnswersAreEmittedByTheTest) {
    ads.SetCallbacks(AdFormat::Interstitial, Journal(r));
    // With a pending default, LoadAd is accepted but never answers by itself; the events below
    // come only from Emit.
    ads.SetDefaultLoad(AdFormat::Interstitial, LoadOutcome::Pending());
    ads.LoadAd(FullScreenFormat::Interstitial, kInter);
    Settle();
    EXPECT_TRUE(r.Entries().empty());
    EXPECT_FALSE(ads.IsAdReady(FullScreenFormat::Interstitial, kInter));

    // Emit does more than call the listener: a Loaded event also makes the unit ready, and the
    // LoadFailed event further down takes that readiness away again.
    ads.Emit(AdEvent::Loaded, AdFormat::Interstitial, kInter);
    ads.Emit(AdEvent::Clicked, AdFormat::Interstitial, kInter);
    Settle();
    EXPECT_TRUE(ads.IsAdReady(FullScreenFormat::Interstitial, kInter));
    ads.Emit(AdEvent::LoadFailed, AdFormat::Interstitial, kInter, "", {3, "expired"});
    Settle();
    EXPECT_FALSE(ads.IsAdReady(FullScreenFormat::Interstitial, kInter));
    EXPECT_EQ(r.Entries(), (Entries{"loaded " + kInter, "clicked " + kInter, "load-failed " + kInter + " 3 expired"}));
}

TEST_F(FakeAds, HeldInitialisationAndCallbacksSetAfterTheLoad) {
    // Must come before Initialize, whose callback is then withheld until CompleteInitialization.
    ads.HoldInitialization();
    ads.Initialize([this] { r.Add("initialised"); });
    // The load has to stay open here. With the default outcome it would be answered before the
    // callbacks are set, and its "loaded" line would be lost.
    ads.SetDefaultLoad(AdFormat::Interstitial, LoadOutcome::Pending());
    ads.LoadAd(FullScreenFormat::Interstitial, kInter);
    Settle();
    EXPECT_TRUE(r.Entries().empty());
    ads.CompleteInitialization();
    ads.SetCallbacks(AdFormat::Interstitial, Journal(r));  // read at delivery time
    ads.Emit(AdEvent::Loaded, AdFormat::Interstitial, kInter);
    Settle();
    EXPECT_EQ(r.Entries(), (Entries{"initialised", "loaded " + kInter}));
}

TEST_F(FakeAds, InlineDeliveryRunsOnTheCallingThread) {
    // From here on every answer arrives before the call returns, so this test needs no Settle.
    ads.SetDelivery(Delivery::Inline);
    ads.SetCallbacks(AdFormat::Interstitial, Journal(r));
    ads.Initialize([this] { r.Add("initialised"); });
    ads.LoadAd(FullScreenFormat::Interstitial, kInter);
    EXPECT_TRUE(ads.IsAdReady(FullScreenFormat::Interstitial, kInter)) << "answered inside the call";
    // A callback that calls back into the SDK must not deadlock when delivered inline.
    AdCallbacks reentrant = Journal(r);
    // Starts as a copy of the normal journal and replaces only onHidden, which logs first and then
    // loads again, so the new "loaded" line must come after "hidden".
    reentrant.onHidden = [this](const std::string& u, const AdInfo&) {
        r.Add("hidden " + u);
        ads.LoadAd(FullScreenFormat::Interstitial, u);
    };
    ads.SetCallbacks(AdFormat::Interstitial, reentrant);
    // One call runs the whole chain on this thread: displayed, revenue, hidden, then the nested
    // LoadAd and its "loaded". A lock held by ShowAd while it calls back would hang at that nested
    // call.
    ads.ShowAd(FullScreenFormat::Interstitial, kInter, "EndLevel");
    EXPECT_EQ(r.Entries(), (Entries{"initialised", "loaded " + kInter, "displayed " + kInter + " @EndLevel",
                                    "revenue " + kInter, "hidden " + kInter, "loaded " + kInter}));
    EXPECT_TRUE(r.AllOn(std::this_thread::get_id()));
}

TEST_F(FakeAds, BannerCallsAreRecordedAndADestroyedBannerReportsNothing) {
    ads.SetCallbacks(AdFormat::Banner, Journal(r));
    ads.SetBannerExtraParameter(kBanner, "bid_response", "resp-1");
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(kBanner, eng::Color(0, 0.5f, 0.25f, 1));
    ads.ShowBanner(kBanner);
    // Creating a banner starts its load without a LoadAd call. Waiting here lets that one "loaded"
    // line arrive before the banner is created again.
    Settle();
    ads.HideBanner(kBanner);

    // The second banner gets no answer of its own, so any further line in the journal could only
    // come from the Emit after DestroyBanner.
    ads.QueueLoad(AdFormat::Banner, LoadOutcome::Pending());
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.DestroyBanner(kBanner);
    ads.Emit(AdEvent::Loaded, AdFormat::Banner, kBanner);  // the banner is gone: dropped
    Settle();

    // One line in all: the first creation reported, the second stayed pending, and the event for
    // the destroyed banner was dropped.
    EXPECT_EQ(r.Entries(), (Entries{"loaded " + kBanner}));
    const auto calls = ads.Calls().Calls();
    EXPECT_EQ(calls[0], (SdkCall{"SetCallbacks", {"Banner"}}));
    EXPECT_EQ(calls[1], (SdkCall{"SetBannerExtraParameter", {kBanner, "bid_response", "resp-1"}}));
    EXPECT_EQ(calls[2], (SdkCall{"CreateBanner", {kBanner, "BottomCenter"}}));
    // Colour channels are recorded as short decimals; 0.5 and 0.25 are exact in binary floating
    // point, so the text has no rounding tail.
    EXPECT_EQ(calls[3], (SdkCall{"SetBannerBackgroundColor", {kBanner, "0", "0.5", "0.25", "1"}}));
    EXPECT_EQ(ads.Calls().Names(), (Entries{"SetCallbacks", "SetBannerExtraParameter", "CreateBanner",
                                            "SetBannerBackgroundColor", "ShowBanner", "HideBanner", "CreateBanner",
                                            "DestroyBanner"}));
}

TEST_F(FakeAds, TabletAndConsentDialogAnswers) {
    EXPECT_FALSE(ads.IsTablet());
    ads.SetTablet(true);
    EXPECT_TRUE(ads.IsTablet());

    ads.ShowConsentDialogForExistingUser([this](const std::optional<AdError>& e) { r.Add(e ? e->message : "ok"); });
    // Set without waiting for the first dialog, which must still answer "ok". The result is
    // therefore fixed when the dialog is requested, not when its callback runs.
    ads.SetConsentDialogResult(AdError{12, "dialog unavailable"});
    ads.ShowConsentDialogForExistingUser([this](const std::optional<AdError>& e) { r.Add(e ? e->message : "ok"); });
    Settle();
    EXPECT_EQ(r.Entries(), (Entries{"ok", "dialog unavailable"}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    EXPECT_EQ(ads.Calls().Count("IsTablet"), 2u);
}

// Checks that destruction waits for a callback already running on the worker, and that the
// callback may still call into the object meanwhile. The promise and the flag force that overlap.
TEST(FakeAdsLifetime, DestroyedWhileACallbackCallsBackIn) {
    auto owned = std::make_unique<FakeAdMediation>();
    // The callback goes through this plain pointer because unique_ptr::reset clears the owner
    // before it deletes, so owned would be null while the callback is still running.
    FakeAdMediation* ads = owned.get();
    std::promise<void> entered;
    std::atomic<bool> release{false};
    AdCallbacks cb;
    cb.onLoadFailed = [&](const std::string& u, const AdError&) {
        // A promise can be set only once, so the callback must run only once. One failure is
        // queued, and the retry must not lead to a second one.
        entered.set_value();
        while (!release) std::this_thread::yield();
        ads->LoadAd(FullScreenFormat::Interstitial, u);  // the retry of a real wrapper
    };
    ads->SetCallbacks(AdFormat::Interstitial, cb);
    ads->QueueLoad(AdFormat::Interstitial, LoadOutcome::Failed(kAdErrorNoFill, "No fill"));
    ads->LoadAd(FullScreenFormat::Interstitial, kInter);
    // Without this wait the destroyer might start before the callback has been entered, and the
    // overlap would not be tested.
    entered.get_future().wait();

    std::thread destroyer([&] { owned.reset(); });  // waits for the running callback
    // Gives the other thread time to get into the destructor. The callback is held until release
    // is set, so the destructor has to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
    destroyer.join();
    SUCCEED();  // the retry ran against a live fake and posted nothing
}

TEST(DesktopAds, WithoutTheDeveloperSettingNoAdFills) {
    ::unsetenv("ZG_DESKTOP_ADS");
    // The options are read from the environment at each call, so changing the variable between the
    // two calls changes the answer. It is cleared again afterwards because the environment is
    // shared by the whole process.
    EXPECT_FALSE(DesktopAdOptions::FromEnvironment().fill);
    ::setenv("ZG_DESKTOP_ADS", "1", 1);
    EXPECT_TRUE(DesktopAdOptions::FromEnvironment().fill);
    ::unsetenv("ZG_DESKTOP_ADS");

    // The options are passed directly, so from here on the result does not depend on the variable.
    DesktopAdMediation ads({std::chrono::milliseconds(1), false, false, std::chrono::milliseconds(2)});
    Recorder r;
    ads.SetCallbacks(AdFormat::Rewarded, Journal(r));
    ads.Initialize([&r] { r.Add("initialised"); });
    // The load below must come after initialisation is complete, or it would fail with the
    // not-started error and never reach the no-fill answer.
    ASSERT_TRUE(ads.WaitIdle());
    ads.LoadAd(FullScreenFormat::Rewarded, kReward);
    ASSERT_TRUE(ads.WaitIdle());
    EXPECT_FALSE(ads.IsAdReady(FullScreenFormat::Rewarded, kReward));
    EXPECT_EQ(r.Entries(), (Entries{"initialised", "load-failed " + kReward + " " + std::to_string(kAdErrorNoFill) +
                                                      " no ad on the desktop"}));
}

TEST(DesktopAds, LoadsAfterInitialisationAndShowsPlayThrough) {
    // Both flags are on here, and the last duration is 200 ms instead of 2 ms, as the second
    // ShowAd has to be refused while the first show is still running.
    DesktopAdMediation ads({std::chrono::milliseconds(1), true, true, std::chrono::milliseconds(200)});
    Recorder r;
    ads.SetCallbacks(AdFormat::Rewarded, Journal(r));
    ads.SetCallbacks(AdFormat::Banner, Journal(r));

    ads.LoadAd(FullScreenFormat::Rewarded, kReward);  // before the SDK is ready
    // Waits for the early load to be refused, so its failure is journalled ahead of "initialised".
    ASSERT_TRUE(ads.WaitIdle());
    ads.Initialize([&r] { r.Add("initialised"); });
    ASSERT_TRUE(ads.WaitIdle());
    ads.LoadAd(FullScreenFormat::Rewarded, kReward);
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ASSERT_TRUE(ads.WaitIdle());
    EXPECT_TRUE(ads.IsAdReady(FullScreenFormat::Rewarded, kReward));
    ads.ShowAd(FullScreenFormat::Rewarded, kReward, "DailyGiftMoreByAd");
    ads.ShowAd(FullScreenFormat::Rewarded, kReward, "DailyGiftMoreByAd");  // used up: fails while the first plays
    ASSERT_TRUE(ads.WaitIdle());

    // The refusal of the second show lands between the revenue and the reward of the first, which
    // shows that it neither waits for the running ad nor cuts it short.
    EXPECT_EQ(r.Entries(),
              (Entries{"load-failed " + kReward + " " + std::to_string(kAdErrorNotStarted) + " the SDK is not initialised",
                       "initialised", "loaded " + kReward, "loaded " + kBanner,
                       "displayed " + kReward + " @DailyGiftMoreByAd", "revenue " + kReward,
                       "display-failed " + kReward + " " + std::to_string(kAdErrorNotReady),
                       "reward " + kReward + " coinsx1", "hidden " + kReward}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    EXPECT_TRUE(ads.IsTablet());
    // The refused show is counted too, as calls are recorded whatever their outcome.
    EXPECT_EQ(ads.Calls().Count("ShowAd"), 2u);
}

}  // namespace
