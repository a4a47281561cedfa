// The shipped levels: each one the configuration lists passes the level checker (its clues are
// what its facts render to in every language, and they admit exactly the seating its seats
// hold); the checker rejects unfair levels with the level, the fact and the second seating; and
// every campaign level is won by dropping each card on its seat through the real input path.

#include <gtest/gtest.h>

#include "play/flow/play_analytics.hpp"
#include "tests/play/level_checker.hpp"
#include "tests/play/play_screen_fixture.hpp"

namespace {

const std::filesystem::path kTemplates = std::filesystem::path(ZG_TEST_ASSET_DIR) / "../tools/levels/clue_templates.json";

class LevelContentTest : public playtest::PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        auto t = levelcheck::Templates::Load(kTemplates);
        ASSERT_TRUE(t.has_value());
        templates_ = *t;
        probe_ = scene_->CreateChild("Probe")->AddComponent<UIStoryText>();
    }
    levelcheck::Templates templates_;
    UIStoryText* probe_ = nullptr;
};

TEST_F(LevelContentTest, EveryListedLevelPassesTheChecker) {
    const auto listed = levelcheck::ShippedLevels();
    ASSERT_GE(listed.size(), 100u);
    for (const auto& level : listed) EXPECT_EQ(levelcheck::CheckShipped(level, templates_, probe_), "") << level.asset;
}

// One row of three, Anna and Ben to place, Cara prefilled on the right.
constexpr const char* kRow = R"({"seats":[
  {"name":"S1","x":-1.5,"y":0,"character":"Anna","isEmpty":true},
  {"name":"S2","x":0,"y":0,"character":"Ben","isEmpty":true},
  {"name":"S3","x":1.5,"y":0,"character":"Cara","isEmpty":false}],
  "facts":FACTS})";

TEST_F(LevelContentTest, CheckerNamesTheLevelTheFactAndTheSecondSeating) {
    struct Case {
        const char* name;
        const char* facts;
        const char* error;
    };
    const Case cases[] = {
        {"unique", R"([["left_of","Anna","Ben"]])", ""},
        {"a second seating", R"([["next_to","Anna","Ben"]])",
         "Level/T: a second seating satisfies every fact: Anna@S2 Ben@S1"},
        {"a false fact", R"([["left_of","Anna","Ben"],["row_end","Ben"]])",
         "Level/T: fact 2 row_end(Ben) is false of the seating the seats hold"},
        {"a stranger", R"([["left_of","Anna","Dan"]])", "Level/T: fact 1 left_of(Anna, Dan) names Dan, who has no seat"},
        {"a wrong arity", R"([["between","Anna","Ben"]])", "Level/T: fact 1 between(Anna, Ben) is malformed"},
        {"an unknown kind", R"([["behind","Anna","Ben"]])", "Level/T: fact 1 behind(Anna, Ben) is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = kRow;
        json.replace(json.find("FACTS"), 5, c.facts);
        levelcheck::Level level;
        ASSERT_EQ(levelcheck::ParseLevel("Level/T", json, level), "");
        EXPECT_EQ(levelcheck::CheckFacts(level, templates_), c.error);
    }
}

TEST_F(LevelContentTest, TrapSeatsAreSeatsTheSolverMayUse) {
    // Anna and Ben side by side, with a trap seat on the left: two seatings unless a fact pins Anna.
    const std::string base = R"({"seats":[
      {"name":"T","x":-1.5,"y":0,"character":"","isEmpty":true},
      {"name":"S1","x":0,"y":0,"character":"Anna","isEmpty":true},
      {"name":"S2","x":1.5,"y":0,"character":"Ben","isEmpty":true}],"facts":)";
    levelcheck::Level loose, pinned;
    ASSERT_EQ(levelcheck::ParseLevel("Level/T", base + R"([["left_of","Anna","Ben"]]})", loose), "");
    EXPECT_EQ(levelcheck::CheckFacts(loose, templates_), "Level/T: a second seating satisfies every fact: Anna@T Ben@S1");
    ASSERT_EQ(levelcheck::ParseLevel("Level/T", base + R"([["left_of","Anna","Ben"],["row_end","Ben"]]})", pinned), "");
    EXPECT_EQ(levelcheck::CheckFacts(pinned, templates_), "");
}

TEST_F(LevelContentTest, CheckerComparesEveryClueWithItsRenderedFact) {
    std::string json = kRow;
    json.replace(json.find("FACTS"), 5, R"([["left_of","Anna","Ben"]])");
    levelcheck::Level level;
    ASSERT_EQ(levelcheck::ParseLevel("Level/T", json, level), "");
    const std::string right = "<link=Anna><name=Anna></link> sits directly to the left of <link=Ben><name=Ben></link>.";
    struct Case {
        const char* name;
        std::string clue;
        std::string error;
    };
    const Case cases[] = {
        {"as rendered", right, ""},
        {"another text", "<link=Anna><name=Anna></link> sits left of <link=Ben><name=Ben></link>.",
         "Level/T: fact 1 left_of(Anna, Ben) in English reads \"<link=Anna><name=Anna></link> sits left of "
         "<link=Ben><name=Ben></link>.\", not what the fact renders to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cell = R"({"LevelPref":"T","Clues":[")" + c.clue + R"("]})";
        for (size_t at = cell.find('"'); at != std::string::npos; at = cell.find('"', at + 2)) cell.insert(at, "\"");
        ASSERT_TRUE(Localization::LoadCSV("KEY,English\nClue_T,\"" + cell + "\"\n"));
        EXPECT_EQ(levelcheck::CheckClues(level, templates_, "Clue_T", probe_), c.error);
    }
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nClue_T,\"{\"\"Clues\"\":[]}\"\n"));
    EXPECT_EQ(levelcheck::CheckClues(level, templates_, "Clue_T", probe_), "Level/T: Clue_T in English has 0 clues for 1 facts");
    EXPECT_EQ(levelcheck::CheckClues(level, templates_, "Clue_None", probe_), "Level/T: no clue row Clue_None");
}

class LevelPlayTest : public playtest::PlayScreenTest {
protected:
    struct ToFill {
        std::string character;
        eng::Vec3 at;
    };
    // The seats to fill of the live level, in the order the strip deals their cards.
    std::vector<ToFill> SeatsToFill(LevelControl* level) const {
        std::vector<ToFill> out;
        for (const std::string& name : StripOrder())
            if (Seat* seat = level->GetSeat(name)) out.push_back({name, seat->GetNode()->Position()});
        return out;
    }
    // Deals `cards` into the strip and returns the slot of `card`, one of the three in view.
    int Deal(const std::vector<std::string>& cards, const std::string& card) {
        Build(cards);
        const std::vector<std::string> order = StripOrder();
        const auto at = std::find(order.begin(), order.end(), card) - order.begin();
        if (at < 3) return static_cast<int>(at);
        Build({card});
        return 0;
    }
    // Loads `asset` ("Level/L7": the record at that level; "Stories/S1_2": that short story in
    // story mode) and drops its cards on their seats one by one, each from the cards still to
    // place; returns the number of wins recorded.
    int Play(const std::string& asset, bool wrongFirst) {
        int completes = 0;
        const bool story = asset.starts_with("Stories/");
        const std::string name = asset.substr(asset.find('/') + 1);
        PlayAnalytics::logLevelComplete = [&](int level, int, int, int) {
            ++completes;
            EXPECT_EQ("L" + std::to_string(level), name);
        };
        PlayAnalytics::logStoryComplete = [&](const std::string&, const std::string& chapter, int, int, int) {
            ++completes;
            EXPECT_EQ(chapter, name);
        };
        manager_->GameMode = story ? GameMode::Story : GameMode::Campaign;
        manager_->ShortStoryNameCurrent = story ? name : "";
        if (!story) client_->UInfo->Progress->CurLevel = std::stoi(name.substr(1)) - 1;
        hearts_->SetData(2);
        views_->Clear();  // the strip of the level before
        Step();
        eng::Node* node = eng::Resources::InstantiateTemplate(asset, manager_->LevelRoot());
        LevelControl* level = node ? node->GetComponent<LevelControl>() : nullptr;
        EXPECT_NE(level, nullptr);
        if (!level) return 0;
        screen_->ScreenPlayInstance = screen_;
        Step();
        std::vector<ToFill> fill = SeatsToFill(level);
        int empty = 0;
        for (const auto& [who, seat] : level->SeatDics())
            if (!who.empty() && seat->isEmpty) ++empty;
        EXPECT_EQ(fill.size(), static_cast<size_t>(empty)) << "every seat to fill has a card";
        if (wrongFirst && fill.size() >= 2) {
            DragOnto(Deal({fill[0].character}, fill[0].character), fill[1].at.x, fill[1].at.y);
            EXPECT_TRUE(level->GetSeat(fill[1].character)->isEmpty);
            EXPECT_EQ(hearts_->Heal, 1);
            Steps(90);
        }
        for (size_t i = 0; i < fill.size(); ++i) {
            std::vector<std::string> rest;
            for (size_t k = i; k < fill.size(); ++k) rest.push_back(fill[k].character);
            DragOnto(Deal(rest, fill[i].character), fill[i].at.x, fill[i].at.y);
            EXPECT_FALSE(level->GetSeat(fill[i].character)->isEmpty) << fill[i].character;
        }
        for (const auto& row : clues_->uiClues) EXPECT_TRUE(row->Clue()->ClueFinish());
        EXPECT_EQ(hearts_->Heal, wrongFirst ? 1 : 2);
        eng::Destroy(level->GetNode());
        Step();
        PlayAnalytics::logLevelComplete = nullptr;
        PlayAnalytics::logStoryComplete = nullptr;
        return completes;
    }
};

TEST_F(LevelPlayTest, EveryCampaignLevelIsWonByDroppingEachCardOnItsSeat) {
    int campaign = 0;
    for (const auto& l : levelcheck::ShippedLevels()) {
        if (!l.asset.starts_with("Level/")) continue;
        SCOPED_TRACE(l.asset);
        EXPECT_EQ(Play(l.asset, false), 1);
        ++campaign;
    }
    EXPECT_GE(campaign, 100);
}

TEST_F(LevelPlayTest, EveryShortStoryIsWonInStoryMode) {
    for (const auto& l : levelcheck::ShippedLevels()) {
        if (!l.asset.starts_with("Stories/")) continue;
        SCOPED_TRACE(l.asset);
        EXPECT_EQ(Play(l.asset, false), 1);
    }
}

TEST_F(LevelPlayTest, AWrongDropFirstCostsAHeartAndTheLevelIsStillWon) { EXPECT_EQ(Play("Level/L25", true), 1); }

}  // namespace
