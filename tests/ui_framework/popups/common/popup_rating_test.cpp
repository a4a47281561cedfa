/*
 * Checks the star rating popup from choosing a star to storing the count and opening the store
 * page. A tap flips a star's toggle; the popup turns that into a count, lights the stars up to it
 * and enables the rate button. Rating stores the count under "UserRate", opens the store address
 * at five stars only, and closes the popup. The tests read the results from the preferences and
 * URL record that the engine renews for each test.
 */
#include "ui_framework/popups/common/popup_rating.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_popup_fixture.hpp"
#include "engine/ui/widgets/toggle.hpp"

namespace {

using commonpopuptest::CommonPopupTest;
using Zembra::GUI::PopupRating;

class Rating : public CommonPopupTest {
protected:
    // Goes through Create every time, so on a popup that is already open it tests showing it
    // again.
    PopupRating* Open() {
        PopupRating::Create();
        return Existing(PopupRating::Instance);
    }
    /// Flips star toggle `index` of the template, as a tap does.
    static void Tap(PopupRating* popup, int index) {
        auto* toggle = popup->GetNode()->Find("bg/stars/Star" + std::to_string(index))->GetComponent<eng::Toggle>();
        // Flips the toggle rather than setting it on, so a tap on a star that is already on still
        // counts as a change.
        toggle->SetIsOn(!toggle->IsOn());
    }
    static std::vector<bool> Lit(const PopupRating* popup) {
        std::vector<bool> lit;
        for (const auto& star : popup->ListStars) lit.push_back(star->ActiveSelf());
        return lit;
    }
};

TEST_F(Rating, OpensWithNoStarAndTheRateButtonOffAlsoWhenShownAgain) {
    PopupRating* popup = Open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(popup->ListStars.size(), 5u);
        EXPECT_EQ(Lit(popup), std::vector<bool>(5, false));
        EXPECT_EQ(popup->Star(), 0);
        EXPECT_FALSE(popup->btnRate->Interactable());
        // Leaves a choice of three stars behind. The next Create must return the same popup with
        // that choice cleared, which the second round checks.
        Tap(popup, 2);
        EXPECT_EQ(Open(), popup);
    }
    EXPECT_EQ(PopupObjects(), 1u);
}

TEST_F(Rating, StarTogglesLightEveryStarUpToTheChosenOne) {
    PopupRating* popup = Open();
    Tap(popup, 3);
    // The count is the toggle's index plus one: index 3 means four stars.
    EXPECT_EQ(popup->Star(), 4);
    EXPECT_TRUE(popup->btnRate->Interactable());
    EXPECT_EQ(Lit(popup), (std::vector<bool>{true, true, true, true, false}));
    Tap(popup, 2);
    EXPECT_EQ(popup->Star(), 3);
    Tap(popup, 2);  // the same star again (its toggle goes off) keeps the choice
    EXPECT_EQ(popup->Star(), 3);
    EXPECT_EQ(Lit(popup), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(Rating, RateStoresTheCountAndOpensTheStoreOnlyAtFiveStars) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);  // only the last round opens an address
        PopupRating* popup = Open();
        Tap(popup, stars - 1);
        popup->btnRate->Press();
        // The default of -1 tells a count that was never stored from a real one.
        EXPECT_EQ(eng::Prefs::GetInt("UserRate", -1), stars);
        // The record keeps growing through the loop, so an address opened in any of the first four
        // rounds would still show up in the later checks.
        EXPECT_EQ(eng::Application::OpenedUrls(),
                  stars == 5 ? std::vector<std::string>{"https://store.example.test/app"} : std::vector<std::string>{});
        EXPECT_TRUE(popup->IsClosing());
        EXPECT_FALSE(PopupRating::Instance);
        // Lets the closed popup finish its hide delay and go away before the next round opens
        // another.
        RunFor(0.4);
    }
}

TEST_F(Rating, ASecondTapOnRateWhileClosingDoesNothing) {
    PopupRating* popup = Open();
    Tap(popup, 4);
    popup->btnRate->Press();
    // The popup is still there during its hide delay and its toggles can still flip. The stored
    // count must stay 5, not become 2, and the store must not open again.
    Tap(popup, 1);
    popup->btnRate->Press();
    EXPECT_EQ(eng::Prefs::GetInt("UserRate", -1), 5);
    EXPECT_EQ(eng::Application::OpenedUrls().size(), 1u);
}

TEST_F(Rating, FiveStarsWithoutAStoreAddressOpenNothingAndStillStoreTheCount) {
    // The fixture sets the address again before each test, so clearing it here does not affect the
    // others.
    ConfigManager::OtherConfig.AndroidStore.clear();
    eng::LogCapture log;
    PopupRating* popup = Open();
    Tap(popup, 4);
    popup->btnRate->Press();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
    EXPECT_TRUE(log.Contains("Not opening the store page", eng::LogLevel::Warning));
    EXPECT_EQ(eng::Prefs::GetInt("UserRate", -1), 5);
}

TEST_F(Rating, CleanUpRunsTheCompletionOnce) {
    int done = 0;
    PopupRating::Create([&] { ++done; });
    PopupRating* popup = PopupRating::Instance.Get();
    // Called directly, without a close. The completion must be dropped after its first run,
    // because clean-up can be reached more than once.
    popup->OnCleanUp();
    popup->OnCleanUp();
    EXPECT_EQ(done, 1);
}

}  // namespace
