/*
 * Checks the terms of service popup, which switches between a terms view and a detail view with
 * links to two pages. The back button depends on the view: from the details it returns to the
 * terms, from the terms it closes the popup without storing anything. Only the accept button
 * writes the "TOS" preference. The page addresses come from the fixture's localisation table, and
 * the tests read them back from the engine's URL record.
 */
#include "ui_framework/popups/common/popup_tos.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_popup_fixture.hpp"

namespace {

using commonpopuptest::CommonPopupTest;
using Zembra::GUI::PopupToS;

class Terms : public CommonPopupTest {
protected:
    PopupToS* Open() {
        PopupToS::Create();
        return Existing(PopupToS::instance);
    }
    /// Presses the template button at `path` below the popup.
    static void Press(PopupToS* popup, const std::string& path) {
        popup->GetNode()->Find("bg/" + path)->GetComponent<eng::Button>()->Press();
    }
    // True only with the details shown and the terms hidden, so a switch that forgets to hide the
    // terms fails where the detail view is expected.
    static bool OnDetail(const PopupToS* popup) {
        return popup->grpDetail->ActiveSelf() && !popup->grpTos->ActiveSelf();
    }
};

TEST_F(Terms, BackFromTheTermsViewClosesWithoutAccepting) {
    PopupToS* popup = Open();
    EXPECT_FALSE(OnDetail(popup));
    Press(popup, "btnBack");
    EXPECT_TRUE(popup->IsClosing());
    // Looks at the key as well as the value: GetTOSPref also gives 0 when nothing was ever stored.
    EXPECT_FALSE(eng::Prefs::HasKey("TOS"));
    EXPECT_EQ(PopupToS::GetTOSPref(), 0);
    popup->OnClose();  // a later close of the closing popup stores nothing either
    EXPECT_EQ(PopupToS::GetTOSPref(), 0);
}

TEST_F(Terms, AcceptingClosesAndStoresTheChoice) {
    PopupToS* popup = Open();
    Press(popup, "grpTos/btnAccept");
    EXPECT_TRUE(popup->IsClosing());
    // The choice is already stored when the press returns, without waiting for the hide delay.
    EXPECT_EQ(PopupToS::GetTOSPref(), 1);
}

TEST_F(Terms, DetailViewOpensBothPagesAndBackReturnsToTheTerms) {
    PopupToS* popup = Open();
    Press(popup, "grpTos/btnDetail");
    ASSERT_TRUE(OnDetail(popup));
    Press(popup, "grpDetail/btnTOS");
    Press(popup, "grpDetail/btnPolicy");
    // The addresses are those of the TOS_url_tos and TOS_url_policy rows, in the order the buttons
    // were pressed.
    EXPECT_EQ(eng::Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.test/terms", "https://example.test/privacy"}));
    // The same button that closes the popup from the terms view must here only change the view.
    Press(popup, "btnBack");
    EXPECT_FALSE(OnDetail(popup));
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_FALSE(eng::Prefs::HasKey("TOS"));
}

TEST_F(Terms, APageWithoutALocalisedAddressIsNotOpened) {
    // No table at all, not even the shipped one: every lookup gives the key itself or nothing.
    eng::Resources::SetAssetFolder("/nonexistent/zg-test-assets");
    // Drops the table loaded by the fixture. The asset folder is changed first, so that a later
    // lookup cannot load the shipped table in its place.
    Localization::ResetForTests();
    eng::LogCapture log;
    PopupToS* popup = Open();
    // A lookup without a table may give back the key. That is not an address, so it must lead to a
    // warning and not be opened.
    popup->OnTOSClick();
    popup->OnPolicyClick();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
    EXPECT_TRUE(log.Contains("Not opening the terms of service", eng::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Not opening the privacy policy", eng::LogLevel::Warning));
    // The folder is a global setting, so it is put back for the tests that follow. The checks
    // above do not end the test when they fail, so this line is still reached.
    eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
}

TEST_F(Terms, ACreateWhileOpenShowsTheTermsViewOfTheSamePopup) {
    PopupToS* popup = Open();
    popup->OnDetailClick();
    // Create on an open popup makes no second one, but it does reset the view from the details to
    // the terms.
    PopupToS::Create();
    EXPECT_EQ(PopupToS::instance.Get(), popup);
    EXPECT_FALSE(OnDetail(popup));
    EXPECT_EQ(PopupObjects(), 1u);
}

}  // namespace
