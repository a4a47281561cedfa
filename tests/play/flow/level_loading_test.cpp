// Starting levels: the energy test, campaign levels behind the transition, story chapters, the
// developer loader and a level whose clue row is missing.

#include <gtest/gtest.h>

#include "play/flow/play_analytics.hpp"
#include "play/play_templates.hpp"
#include "play/popups/popup_transition.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

namespace {

// Starts levels through GameManager's entry points and checks what ends up under the manager's
// level root. Campaign requests open the transition popup first and load while it plays, whereas
// story chapters and the developer loader create the level within the call. SetUp registers the
// templates, adds the popup and screen managers and sets up a four-level campaign, and the start
// hooks write to the shared journal. A level looks for its clue row only once frames run, so tests
// that depend on the clues step after loading.
class LevelLoadingTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        RegisterPlayTemplates();
        RegisterCommonPopupTemplates();
        scene_->CreateChild("Popups")->AddComponent<GamePopupManager>();
        scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
        ConfigManager::OtherConfig.LevelMax = 4;
        ConfigManager::OtherConfig.LevelsMode = {0, 0, 1, 2};
        // SetEnergy clears both lists through these pointers, so they must exist before it is
        // called.
        client_->UInfo->ListGTTGs = std::make_shared<UserInfo::GTTGList>();
        client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        PlayAnalytics::logLevelStart = [this](int level, int64_t) { j.push_back("level_start " + std::to_string(level)); };
        PlayAnalytics::logStoryStart = [this](const std::string&, const std::string& chapter) {
            j.push_back("story_start " + chapter);
        };
    }
    // A negative argument leaves the record out altogether, which is a different case from a
    // record holding 0.
    void SetEnergy(int64_t energy, int64_t unlimited) {
        client_->UInfo->ListGTTGs->clear();
        client_->UInfo->ListMaterials->clear();
        if (energy >= 0) {
            GTTG value;
            value.Name = "TheLuc";
            value.Val = static_cast<int32_t>(energy);
            client_->UInfo->ListGTTGs->push_back(value);
        }
        if (unlimited >= 0) {
            MaterialData m;
            m.Name = "TheLucUnlimit";
            m.Num = unlimited;
            client_->UInfo->ListMaterials->push_back(m);
        }
    }
    eng::Node* LiveLevel() const {
        // A destroyed level can stay among the children until the frame ends, so it is skipped
        // here.
        for (eng::Node* child : manager_->LevelRoot()->Children())
            if (!child->IsBeingDestroyed()) return child;
        return nullptr;
    }
    eng::LogCapture log_;  // the play screen's template is not part of these tests
};

TEST_F(LevelLoadingTest, EnergyTestReadsTheStoredValuesOnly) {
    struct Case {
        int64_t energy, unlimited;
        bool pass;
    };
    // Either value above zero is enough: 0 energy passes with 5 unlimited, and 3 energy passes
    // with no unlimited record. Zero and missing records both fail.
    for (const Case& c : {Case{0, 5, true}, Case{3, -1, true}, Case{0, 0, false}, Case{-1, -1, false}, Case{0, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.energy) + "/" + std::to_string(c.unlimited));
        SetEnergy(c.energy, c.unlimited);
        EXPECT_EQ(GameManager::CheckTheLuc(), c.pass);
        if (c.energy >= 0) {
            // The test only reads the energy; passing it must not spend any.
            EXPECT_EQ(client_->UInfo->ListGTTGs->front().Val, c.energy);
        }
    }
}

TEST_F(LevelLoadingTest, CampaignLevelLoadsOneSecondIntoTheTransitionOnce) {
    client_->UInfo->Progress->CurLevel = 0;
    GameManager::completedChar = 5;
    GameManager::LoadLevel();
    GameManager::LoadLevel();  // a second tap while the transition is open
    ASSERT_TRUE(PopupTransition::Instance.Live());
    // The stored progress counts passed levels, so 0 starts level 1. The second request adds no
    // entry because the transition is still open.
    EXPECT_EQ(j, (testsupport::Journal{"level_start 1"}));
    // The counter is reset by the request itself, before the level exists.
    EXPECT_EQ(GameManager::completedChar, 0);
    Steps(50);
    EXPECT_EQ(LiveLevel(), nullptr);
    // After 50 frames nothing has loaded, and after 62 the level is there, which brackets the
    // 60-frame mark.
    Steps(12);
    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_EQ(LiveLevel()->Name(), "L1");
    EXPECT_EQ(manager_->GameMode, GameMode::Campaign);
    EXPECT_EQ(manager_->LevelRoot()->ChildCount(), 1u);
    Steps(70);
    EXPECT_FALSE(PopupTransition::Instance.Live());
    GameManager::LoadLevel();  // the next request after the close plays again
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(LevelLoadingTest, PastTheLastLevelTheTransitionPlaysAndNothingLoads) {
    client_->UInfo->Progress->CurLevel = 4;  // LevelMax: every level passed, no mode entry
    GameManager::LoadLevel();
    EXPECT_TRUE(PopupTransition::Instance.Live());
    Steps(130);
    EXPECT_EQ(LiveLevel(), nullptr);
    EXPECT_FALSE(PopupTransition::Instance.Live());
    // An index outside the configured modes yields 0 instead of reading past the list. With four
    // entries, 4 and -1 are outside, while 3 is the last and gives 2.
    EXPECT_EQ(GameManager::LevelMode(4), 0);
    EXPECT_EQ(GameManager::LevelMode(-1), 0);
    EXPECT_EQ(GameManager::LevelMode(3), 2);
}

TEST_F(LevelLoadingTest, StoryChapterLoadsAtOnceAndRetryReloadsIt) {
    eng::Resources::RegisterAsset("Stories/Garden", [] {
        return LevelAsset::Build("Stories/Garden", R"({"seats":[{"name":"S","character":"Anna","isEmpty":true}]})");
    });
    // Quotes are doubled for CSV, so the cell reads as {"Clues":["<name=Anna>"]}. The key is
    // "Clue_" plus the chapter name.
    Localization::LoadCSV("KEY,English\nClue_Garden,\"{\"\"Clues\"\":[\"\"<name=Anna>\"\"]}\"\n", true);
    GameManager::LoadStory("Garden");
    EXPECT_FALSE(PopupTransition::Instance.Live());
    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_EQ(manager_->GameMode, GameMode::Story);
    Step();
    EXPECT_TRUE(LevelControl::LevelControlInstance->HasValidClues());
    // "Retry" is a keyword, not a chapter: it loads the current story name again and logs another
    // start.
    GameManager::LoadStory("Retry");
    EXPECT_EQ(manager_->ShortStoryNameCurrent, "Garden");
    // One frame lets the replaced level go, so the root then holds a single child.
    Step();
    EXPECT_EQ(manager_->LevelRoot()->ChildCount(), 1u);
    EXPECT_EQ(j, (testsupport::Journal{"story_start Garden", "story_start Garden"}));
}

#if ZG_DEVELOPER_TOOLS
TEST_F(LevelLoadingTest, DeveloperLoaderKeepsTheProgressAndSurvivesAMissingClueRow) {
    client_->UInfo->Progress->CurLevel = 149;  // the clue key becomes "Clue_L150", which has no row
    eng::LogCapture log;
    GameManager::LoadLevelCheat("L3");
    // The level exists right after the call although its clues cannot be found. The missing row is
    // noticed during the next frame, which removes the level again.
    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_EQ(LiveLevel()->Name(), "L3");
    Step();
    EXPECT_TRUE(log.Contains("\"Clue_L150\"", eng::LogLevel::Error));
    EXPECT_FALSE(LevelControl::LevelControlInstance.Live());
    EXPECT_TRUE(Zembra::GUI::PopupMessage::Instance.Live());  // the error toast
    EXPECT_EQ(LiveLevel(), nullptr);                          // the unwinnable level is gone
    EXPECT_EQ(client_->UInfo->Progress->CurLevel, 149);
    // None of these names may leave a level behind: one does not start with L, one contains a
    // path, and one has a number far above the configured maximum.
    for (const char* name : {"X1", "L../Configs/OtherConfig", "L404"}) {
        SCOPED_TRACE(name);
        GameManager::LoadLevelCheat(name);
        Step();
        EXPECT_EQ(LiveLevel(), nullptr);
    }
}
#endif

}  // namespace
