// The level asset, the name-to-seat map and the seats' judging and feedback.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/board2d/collider2d.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "tests/play/play_fixture.hpp"

namespace {

using playtest::PlayTest;

// Levels come from JSON written in the test or from the shipped level 1. Seats are reached in two
// ways, by node name or by character through the level's map, and several tests depend on the two
// giving different seats.
class LevelSeatTest : public PlayTest {
protected:
    // Instantiates a level description written in the test.
    LevelControl* Instantiate(const std::string& json) {
        // Build gives null for a description it cannot parse, and that null is passed on to the
        // caller, so a typo in a test's JSON shows up as a null level.
        auto tpl = LevelAsset::Build("Level/Test", json);
        return tpl ? tpl->Instantiate(manager_->LevelRoot())->GetComponent<LevelControl>() : nullptr;
    }
    // Looks a seat up by its node name rather than its character, which reaches the duplicates and
    // later traps that GetSeat cannot return. The node must exist, because the result of Find is
    // used unchecked.
    static Seat* SeatNamed(LevelControl* level, const std::string& node) {
        return level->GetNode()->Find(node)->GetComponent<Seat>();
    }
    // Emojis hang under the avatar renderer's node, so its child count is the number on display.
    // Anything else parented there would break the counts.
    static size_t EmojiCount(Seat* seat) { return seat->AvaSpriteRenderer->GetNode()->ChildCount(); }
};

// Six seats that fold into three map keys: "Anna" (A1, A2), "" (T1, T2, T3) and "Ben" (B). A1, T1,
// A2 and T2 are empty, T3 and B are filled. The order matters, since the first seat of a key is
// the one the map keeps.
constexpr const char* kDuplicatesAndTraps = R"({
  "emojiCorrect": ["Correct_Emoji_1", "Correct_Emoji_3"], "emojiWrong": ["Wrong_Emoji_2"],
  "seats": [ {"name": "A1", "character": "Anna", "isEmpty": true},
             {"name": "T1", "character": "", "isEmpty": true},
             {"name": "A2", "character": "Anna", "isEmpty": true},
             {"name": "T2", "character": "", "isEmpty": true},
             {"name": "T3", "character": "", "isEmpty": false},
             {"name": "B", "character": "Ben", "isEmpty": false} ] })";

TEST_F(LevelSeatTest, LevelOneStartsWithItsCluesSeatsAndLayer) {
    LevelControl* level = LoadLevel(1);
    ASSERT_NE(level, nullptr);
    // Checked before the first Step, so the level has to register itself while it is being loaded.
    EXPECT_EQ(LevelControl::LevelControlInstance.Get(), level);
    Step();
    ASSERT_TRUE(level->HasValidClues());
    EXPECT_EQ(level->ClueConfig().Clues.size(), 2u);
    EXPECT_EQ(level->ClueConfig().LevelPref, "L1");
    std::vector<std::string> keys;
    for (const auto& [name, seat] : level->SeatDics()) keys.push_back(name);
    // The keys are compared in iteration order, so this fixes the order of the map as well as its
    // content.
    EXPECT_EQ(keys, (std::vector<std::string>{"Anna", "Ben", "Cara"}));
    // Anna and Ben are still to be placed; Cara is prefilled and does not count.
    EXPECT_EQ(GameManager::totalChar, 2);

    Seat* anna = level->GetSeat("Anna");
    Seat* cara = level->GetSeat("Cara");
    ASSERT_TRUE(anna && cara);
    EXPECT_FALSE(anna->Holder->ActiveSelf());  // empty: holder and name hidden
    EXPECT_FALSE(anna->nameGroup->ActiveSelf());
    EXPECT_TRUE(cara->Holder->ActiveSelf());  // prefilled: both shown
    EXPECT_TRUE(cara->nameGroup->ActiveSelf());
    EXPECT_EQ(anna->nameLb->GetText(), "Anna");
    EXPECT_EQ(anna->lvSprite->Name(), "Anna");
    EXPECT_FALSE(anna->Holder->GetComponent<eng::SpriteRenderer>()->Enabled());  // design picture off
    EXPECT_EQ(anna->GetNode()->Layer(), 8);
    EXPECT_NE(anna->GetNode()->GetComponent<eng::CircleCollider2D>(), nullptr);
    EXPECT_EQ(level->GetSeat("Dan"), nullptr);
}

TEST_F(LevelSeatTest, MapIsRightBeforeAnySeatStartedFirstSeatWinsAndTrapsShareOneKey) {
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    ASSERT_NE(level, nullptr);
    level->GetSeats();  // no Start has run yet: the characters come from the level data
    EXPECT_EQ(level->GetSeat("Anna"), SeatNamed(level, "A1"));
    EXPECT_EQ(level->GetSeat(""), SeatNamed(level, "T1"));
    // Two Annas, three traps and Ben make six seats but three keys, because the traps all use the
    // empty name.
    EXPECT_EQ(level->SeatDics().size(), 3u);
    EXPECT_EQ(GameManager::totalChar, 4);  // duplicates and traps count when empty
    Step();
    EXPECT_TRUE(SeatNamed(level, "T2")->isTrap);
    // The second Anna seat judges by itself and accepts Anna too.
    EXPECT_TRUE(SeatNamed(level, "A2")->CheckSeat("Anna"));
}

TEST_F(LevelSeatTest, CheckSeatOutcomes) {
    struct Case {
        const char* name;
        bool empty;
        const char* who;
        bool result;
        bool emptyAfter;
        int counted;
        size_t emojis;
    };
    // A right name returns true, counts and shows an emoji on an empty and on a filled seat alike.
    // A wrong name shows an emoji on an empty seat and leaves it empty, and has no effect on a
    // filled one.
    const Case cases[] = {
        {"right on empty", true, "Anna", true, false, 1, 1},
        {"right on filled repeats the feedback", false, "Anna", true, false, 1, 1},
        {"wrong on empty", true, "Ben", false, true, 0, 1},
        {"wrong on filled does nothing", false, "Ben", false, false, 0, 0},
        {"names are case-sensitive", true, "anna", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The isEmpty value is spliced into the JSON, so each case starts from a new seat in
        // exactly the state its row names.
        LevelControl* level = Instantiate(R"({"emojiCorrect":["C"],"emojiWrong":["W"],
            "seats":[{"name":"S","character":"Anna","isEmpty":)" + std::string(c.empty ? "true" : "false") + "}]}");
        Step();
        Seat* seat = SeatNamed(level, "S");
        // The counter is static and outlives the level, so without this reset the count of one
        // case would leak into the next.
        GameManager::completedChar = 0;
        EXPECT_EQ(seat->CheckSeat(c.who), c.result);
        EXPECT_EQ(seat->isEmpty, c.emptyAfter);
        EXPECT_EQ(GameManager::completedChar, c.counted);
        EXPECT_EQ(EmojiCount(seat), c.emojis);
        if (c.result) {
            EXPECT_EQ(seat->AvaSpriteRenderer->sprite, seat->lvSprite);
        }
        // The Step after Destroy gives the old level a frame to go away before the next case
        // builds its own.
        eng::Destroy(level->GetNode());
        Step();
    }
}

TEST_F(LevelSeatTest, OneEmojiAtATimeForPointEightSeconds) {
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    Step();
    Seat* seat = SeatNamed(level, "A1");
    EXPECT_FALSE(seat->CheckSeat("Ben"));
    // The second wrong answer arrives while the first emoji is still playing, and the count must
    // stay at one instead of stacking up.
    EXPECT_FALSE(seat->CheckSeat("Ben"));
    EXPECT_EQ(EmojiCount(seat), 1u);
    seat->ShowHolder(true, nullptr);  // no preview while the emoji plays
    EXPECT_FALSE(seat->Holder->ActiveSelf());
    Steps(47);  // 0.78 s
    EXPECT_TRUE(seat->isEmojiPlaying);
    // 50 steps in all, which at 60 per second is 0.83 s and just past the 0.8 s the emoji lasts.
    Steps(3);
    EXPECT_FALSE(seat->isEmojiPlaying);
    EXPECT_EQ(EmojiCount(seat), 0u);
    // With the emoji gone the same call works as a preview and puts the given picture on the
    // holder.
    seat->ShowHolder(true, LevelAsset::CharacterSprite("Ben"));
    EXPECT_TRUE(seat->Holder->ActiveSelf());
    EXPECT_EQ(seat->AvaSpriteRenderer->sprite->Name(), "Ben");
}

TEST_F(LevelSeatTest, EmptySelectorShowsNoEmojiAndDoesNotCrash) {
    // Both emoji lists are left out of the description, so there is nothing to pick from.
    LevelControl* level = Instantiate(R"({"seats":[{"name":"S","character":"Anna","isEmpty":true}]})");
    Step();
    Seat* seat = SeatNamed(level, "S");
    // The answer is still judged right without an emoji. It also fills the seat, so the victory
    // call below has a filled seat to pose.
    EXPECT_TRUE(seat->CheckSeat("Anna"));
    EXPECT_EQ(EmojiCount(seat), 0u);
    level->TriggerVitory();
}

TEST_F(LevelSeatTest, EndPosesReachOnlyFilledSeatsOfTheMap) {
    // The control and its panels must be in place before the level's first Step, because that is
    // when the victory panel gets hidden.
    auto* control = scene_->CreateChild("GameControl")->AddComponent<GameControl>();
    control->blackPanelVictory = scene_->CreateChild("BlackPanelVictory");
    control->cameraVictory = scene_->CreateChild("CameraVictory");
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    Step();
    EXPECT_FALSE(control->blackPanelVictory->ActiveSelf());  // hidden when the clues load
    level->TriggerVitory();
    EXPECT_TRUE(control->blackPanelVictory->ActiveSelf());
    EXPECT_TRUE(control->cameraVictory->ActiveSelf());
    // The expected pose is the second entry of emojiCorrect, not the first.
    EXPECT_EQ(SeatNamed(level, "B")->AvaSpriteRenderer->GetNode()->GetChild(0)->Name(), "Correct_Emoji_3");
    EXPECT_EQ(EmojiCount(SeatNamed(level, "A1")), 0u);  // empty
    EXPECT_EQ(EmojiCount(SeatNamed(level, "T3")), 0u);  // a later trap: not in the map
    SeatNamed(level, "A1")->CheckSeat("Anna");
    // One second lets the 0.8 s emoji of the correct answer disappear. Otherwise it could still be
    // child 0 when the losing pose is looked up.
    Steps(60);
    level->TriggerLose();
    EXPECT_EQ(SeatNamed(level, "A1")->AvaSpriteRenderer->GetNode()->GetChild(0)->Name(), "Wrong_Emoji_2");
}

TEST_F(LevelSeatTest, PulseAddsFiveHundredthsTwice) {
    LevelControl* level = LoadLevel(1);
    Step();
    Seat* cara = level->GetSeat("Cara");
    // A base scale of 2 tells adding from multiplying: adding 0.05 gives 2.05, while scaling by
    // 1.05 would give 2.1. The seat's start is set to the same value so that the pulse rests at 2.
    cara->Holder->SetLocalScale(eng::Vec3{2, 2, 2});
    cara->start = eng::Vec3{2, 2, 2};
    level->TweenCharacterClue("Cara");
    // A name without a seat must be ignored and must not disturb Cara's pulse.
    level->TweenCharacterClue("Nobody");
    Steps(9);  // 0.15 s
    EXPECT_NEAR(cara->Holder->LocalScale().x, 2.05f, 1e-3);
    Steps(9);
    EXPECT_NEAR(cara->Holder->LocalScale().x, 2.0f, 1e-3);
    Steps(9);
    EXPECT_NEAR(cara->Holder->LocalScale().x, 2.05f, 1e-3);
    // 39 steps in all are 0.65 s, a little beyond the two pulses of 0.3 s, so the scale must have
    // come to rest.
    Steps(12);
    EXPECT_NEAR(cara->Holder->LocalScale().x, 2.0f, 1e-3);
}

TEST_F(LevelSeatTest, HintListenersReachEmptyNonTrapSeatsAndLeaveWithTheLevel) {
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    Step();
    // B is filled yet still registers. Whether a seat is empty is decided when the listeners run,
    // not when they are added.
    EXPECT_EQ(PowerUpBase::ListenerCount(PowerUp::Hint), 3);  // A1, A2, B; no trap
    PowerUpBase::RunStartListeners(PowerUp::Hint);
    EXPECT_TRUE(SeatNamed(level, "A1")->hintGroup->ActiveSelf());
    EXPECT_FALSE(SeatNamed(level, "B")->hintGroup->ActiveSelf());  // filled
    EXPECT_FALSE(SeatNamed(level, "T1")->hintGroup->ActiveSelf());  // trap
    PowerUpBase::RunEndListeners(PowerUp::Hint);
    EXPECT_FALSE(SeatNamed(level, "A1")->hintGroup->ActiveSelf());
    eng::Destroy(level->GetNode());
    Step();
    // The listener list is static, so seats that stayed in it after their level was destroyed
    // would be called by the next hint.
    EXPECT_EQ(PowerUpBase::ListenerCount(PowerUp::Hint), 0);
    EXPECT_FALSE(LevelControl::LevelControlInstance.Live());
}

TEST_F(LevelSeatTest, MissingOrBrokenClueEntryIsReportedAndNothingIsHandedOn) {
    GameManager::GameManagerInstance = nullptr;  // the level alone; the loader's reaction is tested with it
    struct Case {
        const char* name;
        int level;
        const char* entry;
    };
    for (const Case& c : {Case{"missing row", 199, nullptr}, Case{"not JSON", 98, "sits left"},
                          Case{"not an object", 97, "[1,2]"}}) {
        SCOPED_TRACE(c.name);
        const std::string key = "Clue_L" + std::to_string(c.level);
        if (c.entry) Localization::LoadCSV("KEY,English\n" + key + "," + c.entry + "\n", true);
        eng::LogCapture log;
        // CurLevel is zero-based: 198 stands for level 199 and leads to the key Clue_L199. The
        // clues follow the player's progress, not the name of the level asset.
        client_->UInfo->Progress->CurLevel = c.level - 1;
        LevelControl* level = Instantiate(kDuplicatesAndTraps);
        Step();
        EXPECT_FALSE(level->HasValidClues());
        EXPECT_TRUE(level->ClueConfig().Clues.empty());
        EXPECT_TRUE(log.Contains("\"" + key + "\"", eng::LogLevel::Error));
        eng::Destroy(level->GetNode());
        Step();
    }
}

TEST_F(LevelSeatTest, StoryModeReadsTheChapterEntry) {
    // Inside a quoted CSV field a doubled quote stands for one, so the entry reads
    // {"Clues":["x"]}.
    Localization::LoadCSV("KEY,English\nClue_Garden,\"{\"\"Clues\"\":[\"\"x\"\"]}\"\n", true);
    manager_->GameMode = GameMode::Story;
    manager_->ShortStoryNameCurrent = "Garden";
    // In story mode the key is made from the chapter name instead of the level number, and it can
    // be asked for before a level exists.
    EXPECT_EQ(LevelControl::ClueKey(), "Clue_Garden");
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    Step();
    ASSERT_TRUE(level->HasValidClues());
    EXPECT_EQ(level->ClueConfig().Clues, std::vector<std::string>{"x"});
}

TEST_F(LevelSeatTest, EveryShippedLevelHasAValidClueRowAndSeatsToFill) {
    int levels = 0;
    // The file names drive the test: L1 in the Level folder needs a row Clue_L1, so a newly added
    // level is covered without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZG_TEST_ASSET_DIR) / "Level")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++levels;
        auto clues = LevelControl::ParseClues("Clue_" + name, Localization::Get("Clue_" + name));
        ASSERT_TRUE(clues);
        EXPECT_FALSE(clues->Clues.empty());
        auto tpl = eng::Resources::Load<eng::TemplateAsset>("Level/" + name);
        ASSERT_TRUE(tpl);
        EXPECT_FALSE(tpl->Root()->GetComponentsInChildren<Seat>(true).empty());
    }
    // With an empty folder the loop would check nothing and pass, so a minimum number of levels is
    // required.
    EXPECT_GE(levels, 4);
}

TEST_F(LevelSeatTest, MalformedLevelDescriptionLoadsAsNone) {
    eng::LogCapture log;
    // The closing brace is missing, so parsing fails. The result is null and the error names the
    // asset path.
    EXPECT_EQ(LevelAsset::Build("Level/Bad", "{\"seats\": 3"), nullptr);
    EXPECT_TRUE(log.Contains("\"Level/Bad\"", eng::LogLevel::Error));
    EXPECT_EQ(eng::Resources::InstantiateTemplate("Level/L404", manager_->LevelRoot()), nullptr);
}

TEST_F(LevelSeatTest, SeatDesignTogglesTheHolderByClueFlag) {
    LevelControl* level = Instantiate(kDuplicatesAndTraps);
    Step();
    Seat* seat = SeatNamed(level, "B");
    auto* design = seat->GetNode()->AddComponent<SeatDesign>();
    EXPECT_TRUE(design->isClue);
    EXPECT_EQ(design->Character(), "Ben");
    design->isClue = false;
    // Applies the flag to the seat: with isClue off the holder is hidden and the avatar turns
    // partly transparent.
    design->ChangeHolder();
    EXPECT_FALSE(seat->Holder->ActiveSelf());
    EXPECT_FLOAT_EQ(seat->AvaSpriteRenderer->color.a, 0.6f);
    // Changes the seat's character but not its picture, and this mismatch is what lets the next
    // call bring Ben back.
    design->SetCharacter("Dan");
    EXPECT_EQ(seat->Character, "Dan");
    seat->DongBoCharacter();
    EXPECT_EQ(seat->Character, "Ben");  // back from the holder's own picture
}

}  // namespace
