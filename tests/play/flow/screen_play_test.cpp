// The play screen's opening on the shipped template (labels by mode, hearts, feature buttons,
// zoom gadget, clips), its zoom slider, the level-mode badge, the layout aids and the loader's
// start.

#include <gtest/gtest.h>

#include "play/flow/play_layout_aids.hpp"
#include "play/popups/popup_level_mode_in_game.hpp"
#include "tests/play/play_flow_fixture.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

class ScreenPlayTest : public playtest::PlayFlowTest {
protected:
    ScreenPlay* Open(int index) {
        // The index counts from 0 and is set before the screen opens, because opening builds the
        // labels from it: index 2 reads "Lv.3".
        client_->UInfo->Progress->CurLevel = index;
        GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
        return Screen();
    }
    // One flag per label in list order, so the position of the true entry is the mode whose label
    // shows.
    std::vector<bool> LabelsShown() const {
        std::vector<bool> out;
        for (const auto& label : Screen()->levelLb) out.push_back(label->GetNode()->ActiveSelf());
        return out;
    }
};

TEST_F(ScreenPlayTest, OpeningShowsTheLabelOfTheLevelsModeAndTheZoomFromIndexOneHundred) {
    // Entry i is the mode of level index i: index 2 has mode 1 and index 3 has mode 2. The list
    // ends at index 3, so 99 and 100 fall back to mode 0.
    ConfigManager::OtherConfig.LevelsMode = {0, 0, 1, 2};
    struct Case {
        int index;
        std::string text;
        std::vector<bool> shown;
        bool zoom;
    };
    const Case cases[] = {
        {0, "Lv.1", {true, false, false}, false},
        {2, "Lv.3", {false, true, false}, false},
        {3, "Lv.4", {false, false, true}, false},
        {99, "Lv.100", {true, false, false}, false},  // past LevelsMode: mode 0
        {100, "Lv.101", {true, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ScreenPlay* screen = Open(c.index);
        ASSERT_NE(screen, nullptr);
        // Label 1 is read in every case, even where it is hidden, so the text has to reach the
        // labels that are not shown too.
        EXPECT_EQ(screen->levelLb[1]->GetText(), c.text);
        EXPECT_EQ(LabelsShown(), c.shown);
        EXPECT_EQ(screen->zoomGadget->ActiveSelf(), c.zoom);
        EXPECT_TRUE(screen->anim->IsPlaying("ScreenPlay_In"));
        // Leaves the play screen, so that the next case opens it from another screen, as play
        // does.
        GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    }
}

TEST_F(ScreenPlayTest, OpeningClearsTheStripRebuildsTheHeartsAndGathersTheFeatureButtonsOnce) {
    Hold("ExtraLife", 1);
    LevelControl* level = PlayLevel(1);
    ASSERT_NE(level, nullptr);
    ScreenPlay* screen = Screen();
    EXPECT_EQ(screen->characterViews->CharacterNames.size(), 2u);
    screen->BreakHeat(level->GetSeat("Anna"));
    // One broken heart takes the count from 3 to 2, which lets the check for 3 after reopening
    // prove a rebuild.
    EXPECT_EQ(screen->healthViews->Heal, 2);
    ASSERT_EQ(screen->allFeatures.size(), 2u);  // the hint's and the eraser's gates
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    Open(0);  // the kept screen opens again for the next level
    EXPECT_EQ(Screen(), screen);
    EXPECT_TRUE(screen->characterViews->CharacterNames.empty());
    EXPECT_EQ(screen->healthViews->Heal, 3);
    // The screen object is the same one as before, so gathering the buttons again without a guard
    // would have made this 4.
    EXPECT_EQ(screen->allFeatures.size(), 2u);
}

TEST_F(ScreenPlayTest, StoryLabelsShowTheChapterOnLabelZero) {
    manager_->GameMode = GameMode::Story;
    manager_->ShortStoryNameCurrent = "NetworkError";  // any key of the table
    Open(2);
    // Only label 0 shows in story mode, but the chapter text is written to the others as well,
    // which label 2 proves here.
    EXPECT_EQ(Screen()->levelLb[2]->GetText(), Localization::Get("NetworkError"));
    EXPECT_EQ(LabelsShown(), (std::vector<bool>{true, false, false}));
    // With no story name the label has to end up empty and not keep the chapter text of the
    // opening before.
    manager_->ShortStoryNameCurrent.clear();
    Open(2);
    EXPECT_EQ(Screen()->levelLb[0]->GetText(), "");
}

TEST_F(ScreenPlayTest, ZoomSliderOfTheScreenDrivesTheZoom) {
    // Index 120 lies past the threshold of 100, so the zoom gadget is on show.
    Open(120);
    eng::Slider* slider = Screen()->zoomSlider.Get();
    ASSERT_NE(slider, nullptr);
    // 2.5 is more than the zoom accepts, and Zoom ends at 1. The reset below goes the other way:
    // SetZoomDef brings the slider itself back to 0.
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(Screen()->Zoom, 1.0f);
    Screen()->SetZoomDef();
    EXPECT_EQ(slider->Value(), 0);
    Screen()->MoveOut();
    EXPECT_TRUE(Screen()->anim->IsPlaying("ScreenPlay_Out"));
}

TEST_F(ScreenPlayTest, CornerButtonsOpenTheFeaturesAboveThePlayScreen) {
    Open(0);
    ScreenPlay::openSettings = [this] { j.push_back("settings"); };
    ScreenPlay::openRemoveAds = [this] { j.push_back("no-ads offer"); };
    testsupport::Journal expected{"settings", "no-ads offer"};
#if ZG_DEVELOPER_TOOLS
    ScreenPlay::openCheat = [this] { j.push_back("cheat panel"); };
    expected.push_back("cheat panel");
#endif
    // A button that is not found is skipped, which suits builds without the cheat panel. A missing
    // settings or no-ads button still fails the test, as its entry would be absent from the
    // journal. The taps follow the order of `expected`.
    for (const char* button : {"SettingButton", "RemoveAdButton", "CheatButton"})
        if (eng::Node* node = Screen()->GetNode()->Find(button)) Tap(node);
    EXPECT_EQ(j, expected);
}

TEST_F(ScreenPlayTest, LevelModeBadgeShowsItsModeAndClosesAfterTwoPointFourSeconds) {
    struct Case {
        int mode;
        bool hard, veryHard;
    };
    // Mode 2 lights only its own mark, and 7, which has no mark among the three, lights neither of
    // the two checked.
    for (const Case& c : {Case{0, false, false}, Case{2, false, true}, Case{7, false, false}}) {
        SCOPED_TRACE(c.mode);
        PopupLevelModeInGame* badge = PopupLevelModeInGame::Create(c.mode);
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->modes[0]->ActiveSelf());  // mode 0's mark keeps its template state
        EXPECT_EQ(badge->modes[1]->ActiveSelf(), c.hard);
        EXPECT_EQ(badge->modes[2]->ActiveSelf(), c.veryHard);
        // At 60 frames a second, 2.4 s is 144 frames: after 140 the badge must still live, and
        // after 150 it must be gone, before the next case creates its own.
        Steps(140);
        EXPECT_TRUE(PopupLevelModeInGame::Instance.Live());
        Steps(10);
        EXPECT_FALSE(PopupLevelModeInGame::Instance.Live());
    }
}

TEST_F(ScreenPlayTest, LayoutAidsFollowTheTextAndLeaveAtOnce) {
    eng::Node* canvas = eng::Node::Create("Aids");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::Node* bg = canvas->CreateChild("Bg");
    auto* bgRect = bg->AddComponent<eng::RectTransform>();
    bgRect->SetSizeDelta({300, 10});
    auto* text = bg->CreateChild("Text")->AddComponent<eng::RectTransform>();
    text->SetSizeDelta({200, 120});
    auto* aid = bg->AddComponent<UIBgTextAutoSize>();
    aid->rect = bgRect;
    aid->textRect = text;
    // The background's height becomes the text's height plus this offset, 120 + 30 = 150, in place
    // of its initial 10, while its width stays at 300.
    aid->OffsetSizeH = 30;
    eng::Node* frame = canvas->CreateChild("Frame");
    // This component takes its whole node away, so after a single frame the canvas no longer finds
    // "Frame".
    frame->AddComponent<MaskKhungObj>();
    Step();
    EXPECT_FLOAT_EQ(bgRect->SizeDelta().x, 300);
    EXPECT_FLOAT_EQ(bgRect->SizeDelta().y, 150);
    EXPECT_EQ(canvas->Find("Frame"), nullptr);
}

TEST_F(ScreenPlayTest, LoaderStartsTheVibrationSwitch) {
    EXPECT_TRUE(Utils::VibrationEnable);  // the fixture's loader started with no stored switch
    // Stored before the new loader is added, because the switch is read when the loader starts.
    eng::Prefs::SetInt("Vibration", 0);
    eng::Destroy(manager_->GetNode());
    // A frame between the two lets the old manager go before its successor is added; the Step
    // after that runs the new one's start.
    Step();
    scene_->CreateChild("Loader")->AddComponent<GameManager>();
    Step();
    EXPECT_FALSE(Utils::VibrationEnable);
}

TEST_F(ScreenPlayTest, UnloadLaterDropsUnusedAssetsOneFrameLater) {
    // Held weakly on purpose: the pointer Load returns dies with this statement, so the cache
    // alone keeps the asset. A shared pointer here would keep it in use, and it would never
    // expire.
    std::weak_ptr<eng::TemplateAsset> cached = eng::Resources::Load<eng::TemplateAsset>("Level/L2");
    ASSERT_FALSE(cached.expired());  // the cache holds it
    manager_->StartRoutine(manager_->UnloadLater());
    // Starting the routine must not drop anything yet; the asset goes only once frames have
    // passed.
    EXPECT_FALSE(cached.expired());
    Steps(2);
    EXPECT_TRUE(cached.expired());
}

}  // namespace
