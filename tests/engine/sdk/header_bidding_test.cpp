/*
 * Follows banner bid requests from creation through loading to release, and checks that a request
 * ends at most once. Initialize must come before a load, CreateBannerRequest returns the id that
 * later calls use, and LoadAd answers through one of two callbacks. The Load helper writes either
 * answer as a line that starts with the id, so results of parallel requests can be told apart.
 * Pending bids are finished by hand with Complete.
 */
#include <gtest/gtest.h>

#include "engine/sdk/desktop_header_bidding.hpp"
#include "engine/sdk/fake_header_bidding.hpp"
#include "recorder.hpp"

namespace {

using namespace eng::sdk;
using sdktest::Recorder;
using Entries = std::vector<std::string>;

const std::string kSlot = "1b2c3d4e-0000-4000-8000-00000000abcd";

// Filled in by position. The values come back in the same order in the recorded Initialize call,
// with the versions joined by commas.
HeaderBiddingOptions GameOptions() {
    return {"app-7f3e-test", false, false, true, MraidPolicy::Custom, "MAX", {"1.0", "2.0", "3.0"}};
}

void Load(HeaderBidding& hb, BidRequestId id, Recorder& r) {
    // The id is captured by value and the recorder by reference, so the recorder must outlive the
    // answer.
    hb.LoadAd(
        id, [&r, id](const std::string& resp) { r.Add(std::to_string(id) + " ok " + resp); },
        [&r, id](const BidError& e) { r.Add(std::to_string(id) + " fail " + std::to_string(e.code) + " " + e.message); });
}

TEST(FakeHeaderBidding, ScriptedRunOfTwoBannerRequests) {
    FakeHeaderBidding hb;
    Recorder r;
    hb.Initialize(GameOptions());
    ASSERT_TRUE(hb.Options().has_value());
    EXPECT_EQ(*hb.Options(), GameOptions());

    // Only one result is queued, so the phone request fails and the tablet request gets the
    // default success, "fake-bid".
    hb.QueueBannerResult(BidOutcome::Failure(kBidErrorNoBid, "no bid"));
    BidRequestId phone = hb.CreateBannerRequest(320, 50, kSlot);
    BidRequestId tablet = hb.CreateBannerRequest(728, 90, kSlot);
    EXPECT_NE(phone, tablet);
    Load(hb, phone, r);
    Load(hb, tablet, r);
    // Both bids must be in before the releases, since a released request can no longer be
    // completed.
    ASSERT_TRUE(hb.WaitIdle());
    hb.Release(phone);
    hb.Release(tablet);

    EXPECT_EQ(r.Entries(), (Entries{std::to_string(phone) + " fail 204 no bid", std::to_string(tablet) + " ok fake-bid"}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    EXPECT_EQ(hb.Calls().Calls().front(),
              (SdkCall{"Initialize", {"app-7f3e-test", "false", "false", "true", "Custom", "MAX", "1.0,2.0,3.0"}}));
    EXPECT_EQ(hb.Calls().Last("CreateBannerRequest")->args, (Entries{"728", "90", kSlot}));
    EXPECT_EQ(hb.Calls().Names(), (Entries{"Initialize", "CreateBannerRequest", "CreateBannerRequest", "LoadAd",
                                           "LoadAd", "Release", "Release"}));
}

TEST(FakeHeaderBidding, RefusedLoadsFail) {
    FakeHeaderBidding hb;
    hb.SetDelivery(Delivery::Inline);
    Recorder r;
    // Creating a request works before Initialize and yields id 1, as the expected lines show; only
    // loading is refused.
    BidRequestId early = hb.CreateBannerRequest(320, 50, kSlot);
    Load(hb, early, r);  // before Initialize
    hb.Initialize(GameOptions());
    Load(hb, 999, r);  // never created
    hb.Release(early);
    // The same id now fails with -3 instead of -2: the SDK is ready, but the request is gone.
    Load(hb, early, r);  // released
    EXPECT_EQ(r.Entries(), (Entries{"1 fail -2 the SDK is not initialised", "999 fail -3 unknown or released request",
                                    "1 fail -3 unknown or released request"}));
}

TEST(FakeHeaderBidding, PendingBidCompletesOnceAndNotAfterRelease) {
    FakeHeaderBidding hb;
    Recorder r;
    hb.Initialize(GameOptions());
    // Leaves both loads open, so that Complete decides when and how each one ends.
    hb.SetDefaultBannerResult(BidOutcome::Pending());
    BidRequestId a = hb.CreateBannerRequest(320, 50, kSlot);
    BidRequestId b = hb.CreateBannerRequest(320, 50, kSlot);
    Load(hb, a, r);
    Load(hb, b, r);
    ASSERT_TRUE(hb.WaitIdle());
    EXPECT_TRUE(r.Entries().empty());

    // The return value tells whether the bid was still open: true the first time, false for a
    // second try or after Release, and then no callback follows.
    EXPECT_TRUE(hb.Complete(a, BidOutcome::Success("late-bid")));
    EXPECT_FALSE(hb.Complete(a, BidOutcome::Success("again"))) << "a bid ends once";
    hb.Release(b);
    EXPECT_FALSE(hb.Complete(b, BidOutcome::Success("too late")));
    ASSERT_TRUE(hb.WaitIdle());
    // One line for three Complete calls: neither the repeat nor the released request reaches a
    // callback.
    EXPECT_EQ(r.Entries(), (Entries{std::to_string(a) + " ok late-bid"}));
}

TEST(DesktopHeaderBidding, BidsSucceedAfterADelay) {
    DesktopHeaderBidding hb(std::chrono::milliseconds(1));
    Recorder r;
    hb.Initialize(GameOptions());
    BidRequestId id = hb.CreateBannerRequest(728, 90, kSlot);
    Load(hb, id, r);
    ASSERT_TRUE(hb.WaitIdle());
    // The desktop bid text is built from the request itself, so a 728 by 90 banner gives "728x90"
    // followed by the slot.
    EXPECT_EQ(r.Entries(), (Entries{std::to_string(id) + " ok desktop-bid:728x90:" + kSlot}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
}

}  // namespace
