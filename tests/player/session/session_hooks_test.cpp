// The session's hooks to the meta features, none of which this build holds: each says once that
// its popup is not built and does without it as documented.
#include "player/session/session_hooks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "testsupport/not_yet_built.hpp"

namespace {

// The same static entry points are called first with the std::function slots empty and then with
// stubs in them. The slots are static and the stubs hold references to test locals, so the fixture
// resets them on both sides of each test; a slot left filled would reach into a finished test.
class SessionHooksTest : public ::testing::Test {
protected:
    void SetUp() override { SessionHooks::ResetForTests(); }
    void TearDown() override { SessionHooks::ResetForTests(); }
};

TEST_F(SessionHooksTest, MissingMetaPopupsAreMarkedOnceAndDoneWithout) {
    eng::LogCapture log(true);
    std::vector<bool> answers;
    // One round could not tell a marker per hook from a marker per call, so every hook is called
    // twice.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(SessionHooks::IsNoAdsPopupOpen());
        EXPECT_FALSE(SessionHooks::HasNoAdsPopup());
        SessionHooks::OpenNoAdsPopup([&answers](bool goOn) { answers.push_back(goOn); });
        SessionHooks::OpenTreasureClimb();
        SessionHooks::QueueNewAvatar(CardReward{{"AVA_Ben", 1}});
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a missing no-ads popup counts as declined";
    for (const char* what : {"PopupNoAds (SessionHooks::isNoAdsPopupOpen)", "PopupNoAds (SessionHooks::openNoAdsPopup)",
                             "PopupTreasureClimb (SessionHooks::openTreasureClimb)",
                             "PopupClaimNewAvatar (SessionHooks::queueNewAvatar)"})
        testsupport::ExpectMarkedOnce(log, what);
}

TEST_F(SessionHooksTest, InstalledPopupsAreReachedWithoutAMarker) {
    eng::LogCapture log(true);
    std::vector<const char*> calls;
    SessionHooks::isNoAdsPopupOpen = [&calls] {
        calls.push_back("open?");
        return true;
    };
    // The stub answers inside the call, so `answer` is already set when OpenNoAdsPopup returns.
    SessionHooks::openNoAdsPopup = [&calls](std::function<void(bool)> onClose) {
        calls.push_back("no-ads");
        onClose(true);
    };
    SessionHooks::openTreasureClimb = [&calls] { calls.push_back("climb"); };
    SessionHooks::queueNewAvatar = [&calls](const CardReward&) { calls.push_back("avatar"); };
    EXPECT_TRUE(SessionHooks::IsNoAdsPopupOpen());
    EXPECT_TRUE(SessionHooks::HasNoAdsPopup());
    bool answer = false;
    SessionHooks::OpenNoAdsPopup([&answer](bool goOn) { answer = goOn; });
    SessionHooks::OpenTreasureClimb();
    SessionHooks::QueueNewAvatar(CardReward{});
    EXPECT_TRUE(answer);
    // Five hook calls leave four entries: HasNoAdsPopup answers without running either no-ads
    // slot.
    EXPECT_EQ(calls, (std::vector<const char*>{"open?", "no-ads", "climb", "avatar"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

}  // namespace
