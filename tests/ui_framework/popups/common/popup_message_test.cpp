/*
 * Checks the short message popup, a single toast that later messages reuse. Create either turns
 * the existing toast to the new text and colour or makes a new one, and each message restarts its
 * show time of two real seconds. After that the toast closes and keeps its place in the popup list
 * until its hide delay ends. The tests step through these phases with RunFor and send a message in
 * each: while it shows, during the hide delay, and in the frame of an immediate hide.
 */
#include "ui_framework/popups/common/popup_message.hpp"

#include <gtest/gtest.h>

#include "common_popup_fixture.hpp"
#include "engine/ui/canvas_group.hpp"

namespace {

using commonpopuptest::CommonPopupTest;
using Zembra::GUI::MessagePopupType;
using Zembra::GUI::PopupConfirm;
using Zembra::GUI::PopupMessage;

class Toast : public CommonPopupTest {
protected:
    /// The toast of the last Create, checked to exist.
    PopupMessage* Shown() { return Existing(PopupMessage::Instance); }
};

TEST_F(Toast, KindSetsTheTextColour) {
    struct Case {
        MessagePopupType type;
        eng::Color color;
    };
    // Each message turns the reused toast to its own colour.
    for (const Case& c : {Case{MessagePopupType::ERROR, {255 / 255.0f, 137 / 255.0f, 137 / 255.0f, 1}},
                          Case{MessagePopupType::TEXT, {1, 1, 1, 1}}}) {
        PopupMessage::Create(c.type, "message");
        PopupMessage* toast = Shown();
        ASSERT_TRUE(toast && toast->lblMessage);
        const eng::Color got = toast->lblMessage->GetColor();
        // Colour channels are compared with a tolerance because they come from divisions such as
        // 137 / 255.
        EXPECT_NEAR(got.r, c.color.r, 1e-5);
        EXPECT_NEAR(got.g, c.color.g, 1e-5);
        EXPECT_NEAR(got.b, c.color.b, 1e-5);
        EXPECT_EQ(got.a, 1);
        EXPECT_EQ(toast->lblMessage->GetText(), "message");
    }
}

TEST_F(Toast, MessagesWithinASecondShareOneToastThatClosesTwoRealSecondsAfterTheLast) {
    // With game time stopped, only a timer on real time can close the toast.
    eng::Time::SetTimeScale(0);
    PopupMessage::Create(MessagePopupType::TEXT, "first");
    PopupMessage* toast = Shown();
    RunFor(0.5);
    PopupMessage::Create(MessagePopupType::ERROR, "second");
    RunFor(0.4);
    // Sent 0.9 s after the first message and 0.4 s after the second.
    PopupMessage::Create(MessagePopupType::TEXT, "third");
    EXPECT_EQ(Shown(), toast);
    EXPECT_EQ(PopupObjects(), 1u);
    EXPECT_EQ(toast->lblMessage->GetText(), "third");

    // 1.9 s after the third message is 2.8 s after the first and 2.3 s after the second, so a
    // timer left over from either would have closed the toast by now. The further 0.2 s takes it
    // past 2 s since the third.
    RunFor(1.9);
    EXPECT_FALSE(toast->IsClosing()) << "the full show time restarts with every message";
    EXPECT_TRUE(Listed(toast));
    RunFor(0.2);
    ASSERT_TRUE(PopupMessage::Instance);
    EXPECT_TRUE(toast->IsClosing());
    EXPECT_TRUE(Listed(toast)) << "it holds the queue until its hide";
    RunFor(0.4);  // the template's hide delay
    EXPECT_FALSE(PopupMessage::Instance);
    EXPECT_EQ(GamePopupManager::Count(), 0);
}

TEST_F(Toast, DrawsAboveEveryOtherPopup) {
    PopupMessage::Create(MessagePopupType::TEXT, "saved");
    PopupConfirm::Create("Quit?", [] {});
    // The dialog came later and is the last child, so it draws on top. Without this precondition
    // the check below would pass even if the toast never moved.
    ASSERT_NE(managerNode->GetChild(managerNode->ChildCount() - 1), Shown()->GetNode());
    PopupMessage::Create(MessagePopupType::TEXT, "again");
    EXPECT_EQ(managerNode->GetChild(managerNode->ChildCount() - 1), Shown()->GetNode());
    EXPECT_EQ(PopupObjects(), 2u);
}

TEST_F(Toast, AMessageDuringTheHideDelayTakesTheToastBack) {
    eng::Time::SetTimeScale(0);
    PopupMessage::Create(MessagePopupType::TEXT, "first");
    PopupMessage* toast = Shown();
    // 0.1 s past the show time: the toast is closing but its hide delay is still running.
    RunFor(2.1);
    ASSERT_TRUE(toast->IsClosing());
    Step();
    // The extra step lets the animator enter its closing state, so the message has a running
    // animation to undo, not just a flag.
    ASSERT_TRUE(toast->appearAnimator->IsInState("Close"));

    PopupMessage::Create(MessagePopupType::ERROR, "second");
    EXPECT_EQ(Shown(), toast);
    EXPECT_FALSE(toast->IsClosing());
    EXPECT_EQ(toast->appearTweenAlpha->direction(), UITweener::Direction::Forward);
    // The hide scheduled by the first closing must have been cancelled, or it would destroy the
    // reopened toast during this time.
    RunFor(1.5);  // well past the old hide
    ASSERT_EQ(PopupMessage::Instance.Get(), toast);
    EXPECT_TRUE(toast->appearAnimator->IsInState("Open"));
    EXPECT_FLOAT_EQ(toast->GetNode()->GetComponent<eng::CanvasGroup>()->Alpha(), 1);
    EXPECT_EQ(toast->lblMessage->GetText(), "second");
    // 1.5 + 0.6 = 2.1 s since the second message, just past its own show time.
    RunFor(0.6);
    EXPECT_TRUE(toast->IsClosing()) << "closes two seconds after the new message";
    RunFor(0.4);
    EXPECT_FALSE(PopupMessage::Instance);
}

TEST_F(Toast, AMessageInTheFrameOfAnImmediateHideGetsANewToast) {
    PopupMessage::Create(MessagePopupType::TEXT, "first");
    PopupMessage* old = Shown();
    // Without a delay the close hides the toast at once, so there is no hide delay left in which
    // it could be taken back.
    old->timeDelayDestroy = 0;
    old->OnClose();  // hidden now, destroyed at the end of the frame
    PopupMessage::Create(MessagePopupType::TEXT, "second");
    PopupMessage* fresh = Shown();
    ASSERT_NE(fresh, old);
    // The old toast is destroyed in this step. It must leave the reference alone, since that
    // already points at the new one.
    Step();
    EXPECT_EQ(PopupMessage::Instance.Get(), fresh);
    EXPECT_EQ(PopupObjects(), 1u);
    EXPECT_EQ(fresh->lblMessage->GetText(), "second");
    EXPECT_TRUE(Listed(fresh));
}

}  // namespace
