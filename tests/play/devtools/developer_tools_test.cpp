// The developer tools: the clue checker over every shipped level and over each kind of broken
// clue row, its input errors, and the cheat panel's steps with their refusals.

#include <gtest/gtest.h>

#if ZG_DEVELOPER_TOOLS

#include <filesystem>
#include <fstream>

#include "play/devtools/packaged_levels.hpp"
#include "play/devtools/popup_cheat.hpp"
#include "play/devtools/screen_check.hpp"
#include "play/play_templates.hpp"
#include "player/session/user_info_utils.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

namespace {

using eng::LogLevel;

// The tests work the checker and the cheat panel as a user would, by filling text fields and
// calling the button handlers, and judge the checker mostly by what it logs. SetUp builds the
// checker from its template, Campaign fills the range and starts a check, and Findings and Done
// read the outcome back from log_. That capture keeps growing, so a test clears it before each run
// whose result must stand alone. Tests with made-up content first call UseLevelSeven to swap the
// asset folder, then ClueRow to fill the clue table. CheatTest extends this fixture for the cheat
// panel.
class DeveloperToolsTest : public playtest::PlayTest {
protected:
    // The templates must be registered before ScreenCheck is instantiated by its path. A failed
    // ASSERT here makes gtest skip the test body, so tests can use check_ without testing it for
    // null.
    void SetUp() override {
        PlayTest::SetUp();
        RegisterPlayTemplates();
        RegisterCommonPopupTemplates();
        scene_->CreateChild("Popups")->AddComponent<GamePopupManager>();
        eng::Node* node = eng::Resources::InstantiateTemplate("UI/Screens/ScreenCheck", scene_);
        ASSERT_NE(node, nullptr);
        check_ = node->GetComponent<ScreenCheck>();
        ASSERT_NE(check_, nullptr);
    }
    // tmp_ stays empty unless UseLevelSeven ran, so tests on the shipped assets delete nothing.
    void TearDown() override {
        PlayTest::TearDown();
        if (!tmp_.empty()) std::filesystem::remove_all(tmp_);
    }
    void Campaign(const std::string& from, const std::string& to) {
        check_->from->SetText(from);
        check_->to->SetText(to);
        check_->OnCheckCampaign();
    }
    /// Errors of the checker's findings ("Level ..." lines).
    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        // The prefix separates findings from other errors, such as the wrong-input message, which
        // a test has to look up in log_ itself.
        for (const std::string& line : log_.Texts(LogLevel::Error))
            if (line.starts_with("Level ")) out.push_back(line);
        return out;
    }
    bool Done() const { return log_.Contains("Check Done!!!!!!", LogLevel::Info); }

    /// A one-level asset folder: "Level/L7" with the seats Anna, Ben (to fill) and Cara, and
    /// `designCopy` as the level's own copy of its clues.
    void UseLevelSeven(const std::string& designCopy) {
        // The fixture's address keeps the folder names of fixtures alive at the same time in one
        // process apart.
        tmp_ = std::filesystem::temp_directory_path() /
               ("zg-devtools-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(tmp_ / "Level");
        eng::Json level = {{"ClueJSON", designCopy},
                           {"seats",
                            {{{"name", "S1"}, {"character", "Anna"}, {"isEmpty", true}},
                             {{"name", "S2"}, {"character", "Ben"}, {"isEmpty", true}},
                             {{"name", "S3"}, {"character", "Cara"}}}}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the folder is put to use.
        std::ofstream(tmp_ / "Level" / "L7.json") << level.dump();
        eng::Resources::SetAssetFolder(tmp_);
    }
    /// Puts `json` into the clue table under `key`.
    static void ClueRow(const std::string& key, const std::string& json) {
        std::string cell;
        // JSON is full of commas and quotes, so it travels as one quoted CSV cell with each inner
        // quote doubled: {"Clues":[]} becomes {""Clues"":[]}.
        for (char c : json) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
        ASSERT_TRUE(Localization::LoadCSV("KEY,English\n" + key + ",\"" + cell + "\"\n", true));
    }
    static std::string Clues(const std::vector<std::string>& clues) {
        return eng::Json{{"LevelPref", "L7"}, {"Clues", clues}}.dump();
    }

    eng::LogCapture log_;
    ScreenCheck* check_ = nullptr;
    std::filesystem::path tmp_;
};

TEST_F(DeveloperToolsTest, EveryShippedLevelPassesTheChecker) {
    const std::vector<int> levels = devtools::PackagedLevels::CampaignNumbers();
    // Without this an empty list would let the loop below pass without checking a level.
    ASSERT_FALSE(levels.empty());
    for (int n : levels) {
        SCOPED_TRACE(n);
        log_.Clear();
        Campaign(std::to_string(n), std::to_string(n));
        // gtest evaluates the streamed part only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(Findings().empty()) << Findings().front();
        EXPECT_TRUE(Done());
        EXPECT_FALSE(check_->characters.Empty());
    }
    for (const std::string& path : devtools::PackagedLevels::Paths()) {
        if (!path.starts_with("Stories/")) continue;
        SCOPED_TRACE(path);
        log_.Clear();
        // "Stories/" is 8 characters long, so "Stories/A" is typed as "A"; the checker puts the
        // prefix back itself.
        check_->storyName->SetText(path.substr(8));
        check_->OnCheckStory();
        EXPECT_TRUE(Findings().empty());
        EXPECT_TRUE(Done());
    }
}

TEST_F(DeveloperToolsTest, EachKindOfBrokenRowIsFoundOnceAndNeverPassesAsDone) {
    const std::string good = "<link=a><name=Anna></link> sits left of <nameClue=Cara>.";
    struct Case {
        const char* what;
        std::string row;  // empty: no row at all
        std::string finding;
    };
    // Only Zed lacks a seat here, so the finding must name Zed and leave out Anna, who shares the
    // tag.
    const std::string badAn = "<nameAn=Anna,Zed><name=Ben> sits in the top row.";
    const std::string badName = "<name=Zed> sits left of <nameClue=Ben>.";
    const std::string badClue = "<name=Ben> sits left of <nameClue=Dan>.";
    const Case cases[] = {
        {"nameAn", Clues({badAn, good}), "Level 7 error name an: -" + badAn + "--Zed not seat"},
        {"name", Clues({badName, good}), "Level 7 error name: -" + badName + "--Zed not seat"},
        {"nameClue", Clues({badClue, good}), "Level 7 error name clue: -" + badClue + "--Dan not seat"},
        {"missing row", "", "Level 7 error clue: -Clue_L7 is missing or is not a clue list"},
        {"not JSON", "{\"Clues\":[\"<name=Anna>\"", "Level 7 error clue: -Clue_L7 is missing or is not a clue list"},
    };
    // The level's own design copy is sound: only the table the game reads may pass the check.
    UseLevelSeven(Clues({good}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the row of the previous case; the "missing row" case depends on it, since it loads
        // nothing afterwards.
        Localization::ResetForTests();
        if (!c.row.empty()) ClueRow("Clue_L7", c.row);
        log_.Clear();
        Campaign("7", "7");
        EXPECT_TRUE(log_.Contains("Start Checking...", LogLevel::Info));
        EXPECT_EQ(Findings(), (std::vector<std::string>{c.finding}));  // the sound clue repeats nothing
        EXPECT_FALSE(Done());
    }
    Localization::ResetForTests();
    // The same clue twice: each name must still be listed once, with nothing left over from the
    // broken rows checked before.
    ClueRow("Clue_L7", Clues({good, good}));
    log_.Clear();
    Campaign("7", "7");
    EXPECT_TRUE(Findings().empty());
    EXPECT_TRUE(Done());
    EXPECT_EQ(check_->characters.Items(), (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(check_->characterClues.Items(), (std::vector<std::string>{"Cara"}));
}

TEST_F(DeveloperToolsTest, ARangeWithALevelThatIsNotPackagedIsAFinding) {
    UseLevelSeven("");
    ClueRow("Clue_L7", Clues({"<name=Anna> sits left of <name=Ben>."}));
    Campaign("6", "7");
    // The exact match also shows that level 7 gave no finding. One bad level is enough to withhold
    // the done line for the whole range.
    EXPECT_EQ(Findings(), (std::vector<std::string>{"Level 6 error level: -Level/L6 is not a packaged level"}));
    EXPECT_FALSE(Done());
    // The checked level sleeps under the level root: it neither starts nor takes the screen.
    Step();
    EXPECT_FALSE(LevelControl::LevelControlInstance.Live());
    // The check went on to level 7 after level 6 failed.
    EXPECT_EQ(check_->ins->GetNode()->Name(), "L7");
}

TEST_F(DeveloperToolsTest, WrongInputChecksNothing) {
    struct Case {
        const char *from, *to;
    };
    // Reversed ends, an empty end on either side, a word, and a number with a trailing letter, so
    // a field must be a number as a whole. Equal ends are valid, as the "7" to "7" checks above
    // show.
    for (const Case& c : {Case{"5", "4"}, Case{"", "4"}, Case{"1", ""}, Case{"one", "4"}, Case{"1", "4x"}}) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        log_.Clear();
        Campaign(c.from, c.to);
        EXPECT_TRUE(log_.Contains("Đầu vào sai, from và to không được trống, from phải nhỏ hơn to", LogLevel::Error));
        EXPECT_FALSE(check_->ins.Get());
        EXPECT_FALSE(Done());
    }
    log_.Clear();
    check_->OnCheckStory();
    EXPECT_EQ(log_.Texts(LogLevel::Error), (std::vector<std::string>{"Đầu vào sai"}));
    // The text is appended to "Stories/" as typed. A file system would resolve the result to
    // Level/L1, but the checker reports it as not packaged.
    check_->storyName->SetText("../Level/L1");
    check_->OnCheckStory();
    EXPECT_EQ(Findings(), (std::vector<std::string>{"Level ../Level/L1 error level: -Stories/../Level/L1 is not a packaged level"}));
}

class CheatTest : public DeveloperToolsTest {
protected:
    void SetUp() override {
        DeveloperToolsTest::SetUp();
        scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
        // Upper bound for the progress field: 101 is refused below.
        ConfigManager::OtherConfig.LevelMax = 100;
        client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        // A start value that none of the jumps would produce, so an unwanted change shows.
        client_->UInfo->Progress->CurLevel = 9;
    }
    /// Opens the panel, fills (level, hints, erasers, tickets, progress) and presses its button.
    PopupCheat* Run(const std::string& level, const std::string& hint, const std::string& eraser,
                    const std::string& tickets, const std::string& progress) {
        PopupCheat* popup = PopupCheat::Create();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function that returns one.
        EXPECT_NE(popup, nullptr);
        popup->inputField->SetText(level);
        popup->hintNumField->SetText(hint);
        popup->eraserNumField->SetText(eraser);
        popup->storyTicketNumField->SetText(tickets);
        popup->progressNumField->SetText(progress);
        popup->OnLoadLevel();
        return popup;
    }
    std::string LiveLevel() const {
        // A replaced level can still be among the children while it awaits destruction, so such
        // nodes are skipped. The result is empty when no live level is left.
        for (eng::Node* child : manager_->LevelRoot()->Children())
            if (!child->IsBeingDestroyed()) return child->Name();
        return {};
    }
};

TEST_F(CheatTest, AmountsAreAddedAsReadAndTheProgressJumpLoadsThatLevel) {
    PopupCheat* popup = Run("", "5", "-2", "3", "3");
    EXPECT_TRUE(popup->IsClosing());
    // If this press counted, the amounts below would be 10, -4 and 6.
    popup->OnLoadLevel();  // a second press while it closes
    EXPECT_EQ(Held("Hint"), 5);
    // A negative amount is kept as it is, not raised to zero.
    EXPECT_EQ(Held("Eraser"), -2);
    EXPECT_EQ(Held("StoryTicket"), 3);
    // CurLevel is one below the level typed: 3 stores 2 and loads L3.
    EXPECT_EQ(client_->UInfo->Progress->CurLevel, 2);
    EXPECT_EQ(LiveLevel(), "L3");
    // The level node exists at once, but its control is checked only after a frame has run.
    Step();
    ASSERT_TRUE(LevelControl::LevelControlInstance.Live());
    EXPECT_TRUE(LevelControl::LevelControlInstance->HasValidClues());  // the clues of level 3
}

TEST_F(CheatTest, BadFieldsSkipTheirStepAndTheRestRuns) {
    struct Case {
        const char *level, *hint, *progress;
    };
    // Each case spoils the level, hint and progress fields together, while Run gets a valid "1"
    // for the erasers.
    for (const Case& c : {Case{"L../Configs/OtherConfig", "x", "0"}, Case{"L404", "1.5", "101"},
                          Case{"X1", "+-", "-3"}, Case{"Level/L1", "", "twelve"}}) {
        SCOPED_TRACE(c.level);
        Run(c.level, c.hint, "1", "", c.progress);
        Step();
        EXPECT_EQ(LiveLevel(), "");
        EXPECT_EQ(client_->UInfo->Progress->CurLevel, 9);
        EXPECT_EQ(Held("Hint"), 0);
    }
    // Four runs of one eraser each, so a refused field does not stop the others.
    EXPECT_EQ(Held("Eraser"), 4);  // the sound field of each run still counted
    Run("L2", "", "", "", "");
    EXPECT_EQ(LiveLevel(), "L2");
    // Loading through the level field leaves the progress alone, unlike the progress jump.
    EXPECT_EQ(client_->UInfo->Progress->CurLevel, 9);
}

}  // namespace

#endif
