/*
 * Checks the two popups that cover the screen while the game waits, for the network and for an ad.
 * Both keep one popup behind a class-wide reference: Create reuses it while it is open, and a
 * single Dismiss closes it however many times Create was called. A popup that is already closing
 * is not reused, so the next Create makes a new one. The tests cover this together with hiding, a
 * close of all popups, and stopped game time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common_popup_fixture.hpp"
#include "engine/core/quat.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"

namespace {

using commonpopuptest::CommonPopupTest;
using Zembra::GUI::PopupAdLoading;
using Zembra::GUI::PopupNetworkLoading;

class NetworkLoading : public CommonPopupTest {};

TEST_F(NetworkLoading, ASecondCreateOnlyChangesTheLabelAndOneDismissCloses) {
    PopupNetworkLoading::Create("Connecting", 20);
    PopupNetworkLoading* spinner = PopupNetworkLoading::Instance.Get();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->lbLoading->GetText(), "Connecting");
    EXPECT_EQ(spinner->TimeSinceRequest, 20);
    PopupNetworkLoading::Create("Restarting", 5);
    EXPECT_EQ(PopupNetworkLoading::Instance.Get(), spinner);
    EXPECT_EQ(spinner->lbLoading->GetText(), "Restarting");
    // The second call replaces the time value along with the label; the two values are not added
    // up.
    EXPECT_EQ(spinner->TimeSinceRequest, 5);
    EXPECT_EQ(PopupObjects(), 1u);

    // Two creates are answered by one dismiss, as the calls are not counted.
    PopupNetworkLoading::Dismiss();
    EXPECT_FALSE(PopupNetworkLoading::Instance);
    EXPECT_TRUE(spinner->IsClosing());
    RunFor(0.4);
    EXPECT_EQ(PopupObjects(), 0u);
    EXPECT_EQ(GamePopupManager::Count(), 0);
}

TEST_F(NetworkLoading, AHiddenSpinnerIsShownAgainByTheNextCreate) {
    PopupNetworkLoading::Create("Connecting");
    PopupNetworkLoading* spinner = PopupNetworkLoading::Instance.Get();
    // The node is only switched off, not closed, so the reference stays set and the next Create
    // has to switch the same node on again.
    spinner->GetNode()->SetActive(false);  // the transport hides it behind a retry prompt
    Step();
    PopupNetworkLoading::Create("Connecting again");
    EXPECT_EQ(PopupNetworkLoading::Instance.Get(), spinner);
    EXPECT_TRUE(spinner->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(spinner->lbLoading->GetText(), "Connecting again");
    EXPECT_TRUE(Listed(spinner));
    EXPECT_EQ(PopupObjects(), 1u);
}

TEST_F(NetworkLoading, SpinnerTurnsOnRealTimeWhilePaused) {
    eng::Time::SetTimeScale(0);
    PopupNetworkLoading::Create("Connecting");
    eng::Node* wheel = PopupNetworkLoading::Instance->spLoading->GetNode();
    RunFor(1.0);
    // The wheel turns 108 degrees per second about the negative z axis, so 1 s gives 108 and 1.5 s
    // gives 162. One frame is 1.8 degrees, so the tolerance of 0.5 does not let even a single
    // missed frame pass.
    EXPECT_LT(eng::Quat::Angle(wheel->LocalRotation(), eng::Quat::AngleAxis(108, {0, 0, -1})), 0.5f);
    RunFor(0.5);
    EXPECT_LT(eng::Quat::Angle(wheel->LocalRotation(), eng::Quat::AngleAxis(162, {0, 0, -1})), 0.5f);
}

TEST_F(NetworkLoading, TheRestartsCloseAllThenDismissClosesTheSpinnerOnce) {
    eng::LogCapture log;
    PopupNetworkLoading::Create("Restarting");
    PopupNetworkLoading* spinner = PopupNetworkLoading::Instance.Get();
    GamePopupManager::CloseAll();
    // The spinner is already closing. Dismiss still has to clear the reference, but must not start
    // the closing animation a second time, hence the count of one "Close" trigger.
    PopupNetworkLoading::Dismiss();
    EXPECT_FALSE(PopupNetworkLoading::Instance);
    const auto triggers = spinner->appearAnimator->Record().Names(eng::AnimEventKind::SetTrigger);
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Close"), 1);
    RunFor(0.5);
    EXPECT_EQ(PopupObjects(), 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST_F(NetworkLoading, ARequestAfterCloseAllGetsAFreshSpinner) {
    PopupNetworkLoading::Create("Connecting");
    PopupNetworkLoading* closing = PopupNetworkLoading::Instance.Get();
    GamePopupManager::CloseAll();  // the reference still points at the closing spinner
    // Unlike the message toast, a closing spinner is not taken back. Reusing it here would leave
    // the request without a spinner once the hide delay ends.
    PopupNetworkLoading::Create("Connecting");
    PopupNetworkLoading* fresh = PopupNetworkLoading::Instance.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, closing);
    // Long enough for the old spinner to be destroyed, which must not clear the reference to the
    // new one.
    RunFor(0.5);
    EXPECT_EQ(PopupNetworkLoading::Instance.Get(), fresh);
    EXPECT_TRUE(Listed(fresh));
}

TEST_F(CommonPopupTest, AdLoadingIsReusedUntilDismissed) {
    PopupAdLoading::Create();
    PopupAdLoading* popup = PopupAdLoading::Instance.Get();
    ASSERT_NE(popup, nullptr);
    PopupAdLoading::Create();
    EXPECT_EQ(PopupAdLoading::Instance.Get(), popup);
    EXPECT_EQ(GamePopupManager::Count(), 1);
    PopupAdLoading::Dismiss();
    // With the reference already cleared, the second call must do nothing.
    PopupAdLoading::Dismiss();  // nothing left to close
    EXPECT_TRUE(popup->IsClosing());
    PopupAdLoading::Create();
    // No frame has run since the dismissal, so the closing popup still exists and the two pointers
    // can be compared without its address having been reused.
    EXPECT_NE(PopupAdLoading::Instance.Get(), popup);
}

}  // namespace
