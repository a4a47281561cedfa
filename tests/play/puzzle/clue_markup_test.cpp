// The clue mark-up: characters to place, named characters and the text shown.

#include <gtest/gtest.h>

#include "engine/scene/scene.hpp"
#include "play/play_state.hpp"
#include "play/puzzle/ui_story_text.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

// One clue and what Parse must make of it: the text left to show, the characters that have to be
// placed, and those merely mentioned through nameClue.
struct Case {
    const char* name;
    const char* clue;
    const char* shown;
    Names toPlace;
    Names named;
};

class ClueMarkupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Resets after the engine has shut down, so that state written during the shutdown is
        // cleared too.
        ResetPlayState();
    }
};

TEST_F(ClueMarkupTest, ParsesTheThreeTags) {
    // In the row with three nameAn tags, the last one vanishes as well because it is identical to
    // the first: every copy of the matched tag is removed. The Ben tag differs, so it stays in the
    // text and places nobody.
    const Case cases[] = {
        {"all three; the removed tag leaves its space", "<nameAn=Anna,Ben> <name=Cara> sits left of <nameClue=Dan>.",
         " Cara sits left of Dan.", {"Anna", "Ben", "Cara"}, {"Dan"}},
        {"pieces are not trimmed", "<nameAn=Anna, Ben>", "", {"Anna", " Ben"}, {}},
        {"empty pieces are kept (once, as a set)", "<nameAn=Anna,,Ben,>x", "x", {"Anna", "", "Ben"}, {}},
        {"a repeated name is one character", "<name=Cara> and <name=Cara>", "Cara and Cara", {"Cara"}, {}},
        {"only the first nameAn counts", "<nameAn=Anna><nameAn=Ben>x<nameAn=Anna>", "<nameAn=Ben>x", {"Anna"}, {}},
        {"link tags are kept", "<link=a><name=Anna></link> sits.", "<link=a>Anna</link> sits.", {"Anna"}, {}},
        {"angle brackets are literal", "name=Ben> and <b>nameClue=Dan></b>", "name=Ben> and <b>nameClue=Dan></b>", {}, {}},
        {"a tag does not run across a line end", "<name=An\nna> <name=Ben>", "<name=An\nna> Ben", {"Ben"}, {}},
        {"a value ends at the first >", "<name=Anna>>", "Anna>", {"Anna"}, {}},
        {"insertion order, nameAn first", "<name=Zed> <name=Anna> <nameAn=Ben>", "Zed Anna ", {"Ben", "Zed", "Anna"}, {}},
        {"a named character may also be placed", "<name=Anna> <nameClue=Anna>", "Anna Anna", {"Anna"}, {"Anna"}},
        {"no tags", "Nobody sits here.", "Nobody sits here.", {}, {}},
    };
    eng::Node* root = eng::Node::Create("Root");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh component for each row, so names collected from one clue cannot appear in the
        // next.
        auto* text = root->CreateChild(c.name)->AddComponent<UIStoryText>();
        text->Parse(c.clue);
        EXPECT_EQ(text->stringBuilder, c.shown);
        EXPECT_EQ(text->Characters().Items(), c.toPlace);
        EXPECT_EQ(text->characterClues.Items(), c.named);
        EXPECT_EQ(text->clueCode, c.clue);
        // A clue with nobody to place is finished as soon as it is parsed. Names from nameClue do
        // not hold it open.
        EXPECT_EQ(text->ClueFinish(), c.toPlace.empty());
    }
}

TEST_F(ClueMarkupTest, DoneNamesCountOnceAndFinishTheClue) {
    auto* text = eng::Node::Create("Row")->AddComponent<UIStoryText>();
    text->Parse("<name=Anna> left of <name=Ben>");
    text->SetCharacterDone("Anna");
    // The repeat must not count. Otherwise two reports of Anna would reach 2 of 2 and finish the
    // clue without Ben.
    text->SetCharacterDone("Anna");
    EXPECT_EQ(text->characterDoneCount(), 1);
    EXPECT_FALSE(text->ClueFinish());
    text->SetCharacterDone("Ben");
    EXPECT_TRUE(text->ClueFinish());
}

}  // namespace
