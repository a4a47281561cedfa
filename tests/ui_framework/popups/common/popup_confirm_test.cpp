/*
 * Checks the yes/no dialog: how each form of Create sets up its two buttons, and what an answer
 * does to the dialog and to its class-wide reference. The tests pass in actions that count their
 * calls, press a button and compare the counts. An answer runs its action and marks the dialog as
 * closing at once, but the object stays until its hide delay has passed. Much of the behaviour
 * checked here falls in that gap, where the old dialog can still be pressed while another one is
 * already current.
 */
#include "ui_framework/popups/common/popup_confirm.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common_popup_fixture.hpp"

namespace {

using commonpopuptest::CommonPopupTest;
using Zembra::GUI::PopupConfirm;

class Confirm : public CommonPopupTest {
protected:
    static std::string LabelOf(const eng::Handle<eng::Button>& button) {
        return button->GetComponentInChildren<eng::Text>(true)->GetText();
    }
    static bool ShownButton(const eng::Handle<eng::Button>& button) { return button->GetNode()->ActiveSelf(); }

    // Calls of each answer in the current test. The functions below capture the fixture, which
    // outlives the dialogs it creates.
    int yes = 0, no = 0;
    std::function<void()> Yes() {
        return [this] { ++yes; };
    }
    std::function<void()> No() {
        return [this] { ++no; };
    }
};

// One form of Create and the look it must give. The button members are named for their place in
// the template, not for their role: in a reversed dialog btnCancel carries the yes action.
struct FormCase {
    const char* name;
    std::function<PopupConfirm*(std::function<void()> yes, std::function<void()> no)> create;
    bool yesOnCancelButton;  // the yes role is carried by btnCancel
    const char* acceptLabel;
    bool cancelShown;
    const char* cancelLabel;  // when shown
    bool reversed;
    const char* title;  // nullptr: hidden
};
// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ConfirmForms : public Confirm, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ConfirmForms, SetRolesLabelsOrderAndTitle) {
    const FormCase& c = GetParam();
    PopupConfirm* dialog = c.create(Yes(), No());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PopupConfirm::Instance.Get(), dialog);
    EXPECT_EQ(dialog->lblContent->GetText(), "Leave?");
    EXPECT_EQ(LabelOf(dialog->btnAccept), c.acceptLabel);
    EXPECT_EQ(ShownButton(dialog->btnCancel), c.cancelShown);
    if (c.cancelShown) {
        // The label is compared only when the button is shown; for a hidden one the table entry
        // has no meaning.
        EXPECT_EQ(LabelOf(dialog->btnCancel), c.cancelLabel);
    }
    EXPECT_TRUE(ShownButton(dialog->btnAccept));
    EXPECT_EQ(dialog->btnGrp->ReverseArrangement(), c.reversed);
    EXPECT_EQ(dialog->titleText->GetNode()->ActiveSelf(), c.title != nullptr);
    if (c.title) {
        EXPECT_EQ(dialog->titleText->GetText(), c.title);
    }

    // Presses whichever button carries the yes role, so the same check covers normal and reversed
    // forms.
    eng::Button* yesButton = c.yesOnCancelButton ? dialog->btnCancel.Get() : dialog->btnAccept.Get();
    yesButton->Press();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(dialog->IsClosing());
    // The reference is cleared by the answer itself, not by the later destruction, so code that
    // asks for the current dialog no longer gets the answered one.
    EXPECT_FALSE(PopupConfirm::Instance);
}

// The lambdas choose between two overloads: one takes a flag for showing the cancel button, the
// other takes a separate no action and always shows it. In the reversed case the label "Retry"
// follows the yes role to btnCancel, and btnAccept reads "Cancel".
INSTANTIATE_TEST_SUITE_P(
    Forms, ConfirmForms,
    ::testing::Values(
        FormCase{"Notice",
                 [](auto yes, auto) { return PopupConfirm::Create("Leave?", yes); },
                 false, "OK", false, "", false, nullptr},
        FormCase{"NoticeWithLabelAndTitle",
                 [](auto yes, auto) { return PopupConfirm::Create("Leave?", yes, false, "Go", "Notice"); },
                 false, "Go", false, "", false, "Notice"},
        FormCase{"QuestionWithTitle",
                 [](auto yes, auto) { return PopupConfirm::Create("Leave?", yes, true, "", "Quit"); },
                 false, "OK", true, "Cancel", false, "Quit"},
        FormCase{"YesNo",
                 [](auto yes, auto no) { return PopupConfirm::Create("Leave?", yes, no); },
                 false, "OK", true, "Cancel", false, nullptr},
        FormCase{"YesNoReversed",
                 [](auto yes, auto no) { return PopupConfirm::Create("Leave?", yes, no, "Retry", true); },
                 true, "Cancel", true, "Retry", true, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Confirm, ReversedNoRoleIsTheAcceptButton) {
    PopupConfirm* dialog = PopupConfirm::Create("Retry?", Yes(), No(), "Retry", true);
    // Same form as the last table case, pressed on the other button: btnAccept must run the no
    // action.
    dialog->btnAccept->Press();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
}

TEST_F(Confirm, ADoubleTapRunsTheActionOnce) {
    PopupConfirm* dialog = PopupConfirm::Create("Retry?", Yes(), No(), "Retry");
    dialog->btnAccept->Press();
    Step();  // the dialog is still there during its hide delay
    ASSERT_NE(PopupObjects(), 0u);
    // After the first answer neither button nor a direct call of the handler may run an action
    // again, or a double tap would, for instance, send a request twice.
    dialog->btnAccept->Press();
    dialog->btnCancel->Press();
    dialog->OnYesClick();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    // 0.4 s is 24 frames, enough for the hide delay to end and the object to be destroyed.
    RunFor(0.4);
    EXPECT_EQ(PopupObjects(), 0u);
    EXPECT_EQ(GamePopupManager::Count(), 0);
}

TEST_F(Confirm, AnswersOnAnOlderDialogLeaveTheNewerOneCurrent) {
    PopupConfirm* older = PopupConfirm::Create("First?", Yes(), true);
    PopupConfirm* newer = PopupConfirm::Create("Second?", Yes(), true);
    EXPECT_EQ(PopupConfirm::Instance.Get(), newer);
    // The reference already names the newer dialog. Closing the older one may clear the reference
    // only if it still points at that older one.
    older->btnCancel->Press();
    EXPECT_EQ(PopupConfirm::Instance.Get(), newer);
    EXPECT_TRUE(older->IsClosing());
    EXPECT_FALSE(newer->IsClosing());
    EXPECT_EQ(GamePopupManager::Count(), 2) << "the older one stays listed until its hide";
}

TEST_F(Confirm, AnActionMayOpenTheNextDialog) {
    PopupConfirm* next = nullptr;
    PopupConfirm* first = PopupConfirm::Create("Retry?", [&] { next = PopupConfirm::Create("Again?", Yes()); }, No());
    // The action runs inside Press and creates the second dialog there. Once Press returns, the
    // reference must name the second one, so the closing of the first must not wipe it.
    first->btnAccept->Press();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(PopupConfirm::Instance.Get(), next);
    EXPECT_FALSE(next->IsClosing());
    RunFor(0.4);
    // The first dialog has been destroyed by now, and that must not take the second one with it.
    EXPECT_EQ(PopupObjects(), 1u);
    next->btnAccept->Press();
    EXPECT_EQ(yes, 1);
}

}  // namespace
