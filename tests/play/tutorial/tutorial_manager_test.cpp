// The eight tutorials: each due exactly at its level and recorded once, the in-level overlays,
// the power-up gift and the feature tutorials of the home panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "play/flow/play_analytics.hpp"
#include "play/play_templates.hpp"
#include "play/tutorial/popup_unlock_booter.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/session/user_info_utils.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "testsupport/not_yet_built.hpp"

namespace {

// Runs the tutorial manager from its real template with both overlays hidden. The analytics hooks
// are turned into text lines, so tests can compare which tutorials started and ended, and in what
// order.
class TutorialTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The templates must be registered before the manager is instantiated by its path below.
        RegisterPlayTemplates();
        scene_->CreateChild("Popups")->AddComponent<GamePopupManager>();
        eng::Node* node = eng::Resources::InstantiateTemplate("UI/Tutorial/TutorialManager", scene_);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use tut_
        // without checking it.
        ASSERT_NE(node, nullptr);
        tut_ = node->GetComponent<TutorialManager>();
        ASSERT_EQ(TutorialManager::Instance.Get(), tut_);
        ASSERT_EQ(tut_->Tutorials.size(), 2u);
        for (const auto& overlay : tut_->Tutorials) {
            ASSERT_TRUE(overlay.Live());
            ASSERT_EQ(overlay->GetNode()->Parent(), node);  // the instance's own overlays
            ASSERT_FALSE(overlay->GetNode()->ActiveSelf());
        }
        // The levels at which features unlock, which are also the levels their tutorials are due
        // at. The tests below repeat these numbers, so a change here has to be made there too.
        ConfigManager::OtherConfig.FeatureLevelRequires = {{"Hint", 6},     {"Eraser", 7},     {"DailyGift", 5},
                                                           {"ExtraLife", 12}, {"Stories", 8}, {"TreasureClimb", 15}};
        client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        PlayAnalytics::logTutStart = [this](int id, const std::string& name) {
            j.push_back("start " + std::to_string(id) + " " + name);
        };
        PlayAnalytics::logTutEnd = [this](int id, const std::string& name) {
            j.push_back("end " + std::to_string(id) + " " + name);
        };
    }
    // Progress is stored zero-based: level 6 is CurLevel 5.
    void AtLevel(int n) { client_->UInfo->Progress->CurLevel = n - 1; }
    // Reads the record from the user info on each call, in the order in which the tutorials were
    // completed.
    std::vector<int32_t> Done() const { return UserInfoUtils::GetTutorialData(client_->UInfo.get()).CompleteIndexs; }
    // The index counts from 0 while tutorial ids count from 1: overlay 0 belongs to tutorial 1.
    bool OverlayShown(size_t i) const { return tut_->Tutorials[i]->GetNode()->ActiveSelf(); }
    // Counts gift popups that are open. One that is closing can still be in the list for a while
    // and is left out.
    int Gifts() const {
        int n = 0;
        for (const auto& popup : GamePopupManager::popups)
            if (popup.Live() && dynamic_cast<PopupUnlockBooter*>(popup.Get()) && !popup->IsClosing()) ++n;
        return n;
    }
    // Returns the first gift that is not closing, or null. After an unclaimed gift is closed this
    // finds the new one, not the old.
    PopupUnlockBooter* Gift() const {
        for (const auto& popup : GamePopupManager::popups)
            if (auto* gift = dynamic_cast<PopupUnlockBooter*>(popup.Get()); gift && !gift->IsClosing()) return gift;
        return nullptr;
    }
    // Counts how often an id was recorded, so a double entry is told apart from a single one.
    long Count(int id) const {
        const std::vector<int32_t> done = Done();
        return std::count(done.begin(), done.end(), id);
    }

    TutorialManager* tut_ = nullptr;
};

TEST_F(TutorialTest, EachInLevelTutorialStartsOnlyAtItsLevel) {
    // Walks through levels 1 to 9 without completing anything. The starts fall on levels 1, 4, 6
    // and 7, and the levels between them add no line to the log.
    for (int n = 1; n <= 9; ++n) {
        AtLevel(n);
        GameManager::ShowTutorial();
    }
    EXPECT_EQ(j, (testsupport::Journal{"start 1 Tut_1", "start 2 Tut_2", "start 3 Tut_Hint", "start 4 Tut_Eraser"}));
    EXPECT_TRUE(Done().empty());  // showing records nothing
    Steps(60);                    // both gifts were due 0.8 s after their loads
    // The hint and eraser gifts both arrive although the level had already moved on when their
    // delay ran out.
    EXPECT_EQ(Gifts(), 2);
}

TEST_F(TutorialTest, LoadingTheFirstCampaignLevelBeginsTheOverlay) {
    eng::LogCapture log;  // the play screen's template is not part of these tests
    scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
    ConfigManager::OtherConfig.LevelMax = 4;
    AtLevel(1);
    GameManager::LoadLevel();
    // 50 steps are 0.83 s, still short of the loader's one second; the 12 further steps bring it
    // to 1.03 s.
    Steps(50);
    EXPECT_FALSE(OverlayShown(0));
    Steps(12);  // the loader runs one second into the transition
    EXPECT_TRUE(OverlayShown(0));
    EXPECT_EQ(j, (testsupport::Journal{"start 1 Tut_1"}));
}

TEST_F(TutorialTest, FirstCorrectPlacementOfLevelOneRecordsTutorialOneOnce) {
    LoadLevel(1);
    Step();
    GameManager::ShowTutorial();
    EXPECT_TRUE(OverlayShown(0));
    Seat* anna = LevelControl::LevelControlInstance->GetSeat("Anna");
    ASSERT_NE(anna, nullptr);
    EXPECT_FALSE(anna->CheckSeat("Ben"));  // a wrong drop completes nothing
    EXPECT_TRUE(OverlayShown(0));
    // The seat itself reports the correct placement to the tutorial; the test makes no call to
    // complete it.
    EXPECT_TRUE(anna->CheckSeat("Anna"));
    EXPECT_FALSE(OverlayShown(0));
    // A second correct placement in the same level must not add another record or another end
    // line.
    LevelControl::LevelControlInstance->GetSeat("Ben")->CheckSeat("Ben");
    EXPECT_EQ(Done(), (std::vector<int32_t>{1}));
    EXPECT_EQ(j, (testsupport::Journal{"start 1 Tut_1", "end 1 Tut_1_End"}));
    GameManager::ShowTutorial();  // a reload after the record shows nothing
    EXPECT_FALSE(OverlayShown(0));
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(TutorialTest, AnUnfinishedOverlayShowsAgainAndOtherLevelsNeverRecordIt) {
    AtLevel(1);
    GameManager::ShowTutorial();
    // Hiding takes the overlay away without recording it, so the tutorial is still due.
    tut_->HideAllTut();  // the home screen opens before any placement
    EXPECT_FALSE(OverlayShown(0));
    GameManager::ShowTutorial();
    EXPECT_TRUE(OverlayShown(0));
    AtLevel(2);
    // The completion call checks the current level itself, so callers may make it on any correct
    // placement.
    tut_->Complete_Tutorial1();  // placements outside level 1 leave the tutorial pending
    AtLevel(5);
    tut_->Complete_Tutorial2();  // so does a tap outside level 4
    EXPECT_TRUE(Done().empty());
    // The refused completions must not hide the overlay either.
    EXPECT_TRUE(OverlayShown(0));
}

TEST_F(TutorialTest, TutorialTwoIsRecordedByALinkTapAtLevelFourOnly) {
    AtLevel(4);
    GameManager::ShowTutorial();
    EXPECT_TRUE(OverlayShown(1));
    tut_->Complete_Tutorial2();
    // The second tap finds the tutorial already recorded, so the record and the end line stay
    // single.
    tut_->Complete_Tutorial2();
    EXPECT_FALSE(OverlayShown(1));
    EXPECT_EQ(Done(), (std::vector<int32_t>{2}));
    EXPECT_EQ(j, (testsupport::Journal{"start 2 Tut_2", "end 2 Tut_2_End"}));
}

TEST_F(TutorialTest, APlayerPastLevelFourWithoutATapNeverSeesTutorialTwo) {
    AtLevel(4);
    GameManager::ShowTutorial();
    tut_->HideAllTut();
    // Tutorial 2 is due at level 4 exactly, not from level 4 on, so a player who leaves without a
    // tap has missed it for good.
    AtLevel(5);
    GameManager::ShowTutorial();
    EXPECT_FALSE(OverlayShown(1));
    EXPECT_EQ(j, (testsupport::Journal{"start 2 Tut_2"}));
}

TEST_F(TutorialTest, PowerUpGiftGrantsTwoOnTheClaimAndRecordsOnce) {
    struct Case {
        int level, id;
        const char* kind;
    };
    std::string cell;
    // Replaces the drawing of the reward with a note of the node, the item code and the amount, so
    // the test can check what would be shown and where.
    Zembra::GUI::PopupNhanThuongChung::showRewardItem = [&cell](eng::Node* node, const std::string& code, int64_t n) {
        cell = (node ? node->Name() : "none") + " " + code + " " + std::to_string(n);
    };
    for (const Case& c : {Case{6, 3, "Hint"}, Case{7, 4, "Eraser"}}) {
        SCOPED_TRACE(c.kind);
        // The start and end lines are compared per power-up, so those of the previous one are
        // dropped.
        j.clear();
        AtLevel(c.level);
        GameManager::ShowTutorial();
        // The gift comes 0.8 s after the load: 40 steps are too early, and 10 more make 0.83 s.
        Steps(40);  // 0.67 s: not yet
        EXPECT_EQ(Gifts(), 0);
        Steps(10);
        ASSERT_EQ(Gifts(), 1);
        Gift()->OnClose();  // left unclaimed: due again on the next load
        // Closing without a claim records nothing. The expected size is 0 for the hint (id 3) and
        // 1 for the eraser (id 4), because the hint was claimed in the round before.
        EXPECT_EQ(Done().size(), static_cast<size_t>(c.id - 3));
        GameManager::ShowTutorial();
        Steps(50);
        PopupUnlockBooter* gift = Gift();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->codeName, c.kind);
        EXPECT_EQ(gift->rw.Amount(c.kind), 2);
        EXPECT_EQ(cell, std::string("phanThuong ") + c.kind + " 2");
        EXPECT_EQ(gift->nameLb->GetText(), Localization::Get(c.kind));
        EXPECT_EQ(gift->desLb->GetText(), Localization::Get(std::string(c.kind) + "_UnlockDes"));
        // A key without a row comes back as the key itself, so a text that differs from the key
        // proves there is a row.
        EXPECT_NE(gift->desLb->GetText(), std::string(c.kind) + "_UnlockDes");  // the row is shipped
        const int64_t before = Held(c.kind);
        gift->OnClaim();
        gift->OnClaim();  // a double tap while it closes
        // The grant is tied to the first claim: two taps add 2, not 4.
        EXPECT_EQ(Held(c.kind), before + 2);
        EXPECT_EQ(Done().back(), c.id);
        const std::string name = std::string("Tut_") + c.kind;
        // Two start lines, one for the unclaimed showing and one for the claimed, but a single end
        // line.
        EXPECT_EQ(j, (testsupport::Journal{"start " + std::to_string(c.id) + " " + name,
                                           "start " + std::to_string(c.id) + " " + name,
                                           "end " + std::to_string(c.id) + " " + name + "_End"}));
        GameManager::ShowTutorial();
        Steps(60);
        EXPECT_EQ(Gifts(), 0);
    }
    EXPECT_EQ(Done(), (std::vector<int32_t>{3, 4}));
}

TEST_F(TutorialTest, FeatureTutorialsShowAtTheirLevelAndAreRecheckedWhenTheirPopupCloses) {
    using Call = void (*)(TutorialManager&);
    // The hook is the callback that opens the feature's popup, and show and complete are the
    // manager's two calls for that feature. The ids do not follow the levels: id 7 is due at level
    // 8, id 6 at level 12.
    struct Case {
        int id, level;
        std::function<void()>* hook;
        Call show, complete;
    };
    const Case cases[] = {
        {5, 5, &TutorialManager::showDailyGift, [](TutorialManager& t) { t.Tutorial_DailyGift(); },
         [](TutorialManager& t) { t.Complete_DailyGift(); }},
        {6, 12, &TutorialManager::showExtraLife, [](TutorialManager& t) { t.Tutorial_ExtraLife(); },
         [](TutorialManager& t) { t.Complete_ExtraLife(); }},
        {7, 8, &TutorialManager::showUnlockStory, [](TutorialManager& t) { t.Tutorial_UnlockStory(); },
         [](TutorialManager& t) { t.Complete_UnlockStory(); }},
        {8, 15, &TutorialManager::showJoinTreasureClimb, [](TutorialManager& t) { t.Tutorial_UnlockJackpotStreak(); },
         [](TutorialManager& t) { t.Complete_UnlockJackPotStreak(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int shown = 0;
        *c.hook = [&shown] { ++shown; };
        // One level too early must not open the popup.
        AtLevel(c.level - 1);
        c.show(*tut_);
        EXPECT_EQ(shown, 0);
        AtLevel(c.level);
        c.show(*tut_);
        c.show(*tut_);  // the home panel set up again before the popup closed
        // Showing records nothing, so a second set-up of the home panel opens the popup again.
        EXPECT_EQ(shown, 2);
        AtLevel(c.level + 1);  // the popup closes after the level moved on
        // Closing checks the level once more and records nothing at a level that is not the
        // tutorial's own.
        c.complete(*tut_);
        EXPECT_EQ(Count(c.id), 0);
        AtLevel(c.level);
        c.complete(*tut_);
        c.complete(*tut_);
        EXPECT_EQ(Count(c.id), 1);
        c.show(*tut_);
        // Still 2 from before: once recorded, the tutorial no longer opens its popup, even at its
        // level.
        EXPECT_EQ(shown, 2);
    }
    EXPECT_EQ(Done(), (std::vector<int32_t>{5, 6, 7, 8}));
    EXPECT_TRUE(j.empty());  // the feature tutorials log nothing
}

TEST_F(TutorialTest, FeatureTutorialsWithoutTheirPopupAreMarkedOnceAndStayDue) {
    using Call = void (*)(TutorialManager&);
    struct Case {
        int level;
        Call show;
        const char* popup;
    };
    const Case cases[] = {
        {5, [](TutorialManager& t) { t.Tutorial_DailyGift(); }, "PopupDailyGift (TutorialManager::showDailyGift)"},
        {12, [](TutorialManager& t) { t.Tutorial_ExtraLife(); }, "PopupExtraLife (TutorialManager::showExtraLife)"},
        {8, [](TutorialManager& t) { t.Tutorial_UnlockStory(); },
         "PopupUnlockStory (TutorialManager::showUnlockStory)"},
        {15, [](TutorialManager& t) { t.Tutorial_UnlockJackpotStreak(); },
         "PopupJoinTreasureClimb (TutorialManager::showJoinTreasureClimb)"},
    };
    eng::LogCapture log(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        AtLevel(c.level);
        // No hook is set in this test, so there is no popup to open. The first call leaves a
        // marker naming the popup and its hook, and the second must not repeat it.
        c.show(*tut_);
        c.show(*tut_);
        testsupport::ExpectMarkedOnce(log, c.popup);
    }
    EXPECT_TRUE(Done().empty()) << "showing records nothing";
}

TEST_F(TutorialTest, TheRecordSurvivesASaveAndAFeatureWithoutAnEntryHasNoTutorial) {
    // Without an unlock level there is no level at which the tutorial could be due, so level 6
    // gives no gift.
    ConfigManager::OtherConfig.FeatureLevelRequires.erase("Hint");
    AtLevel(6);
    GameManager::ShowTutorial();
    Steps(60);
    EXPECT_EQ(Gifts(), 0);
    AtLevel(1);
    // Completion does not need the overlay to have been shown first; being at level 1 is enough.
    tut_->Complete_Tutorial1();
    client_->SaveUserInfo();
    const auto* section = &(*client_->UInfo->CustomData)["TutorialData"];
    // The section holds its JSON as text inside a string, so the exact spelling of the stored
    // record is compared.
    EXPECT_EQ(section->get<std::string>(), R"({"CompleteIndexs":[1]})");
}

}  // namespace
