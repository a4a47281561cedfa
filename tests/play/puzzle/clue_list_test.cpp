// The clue list: rows built from a level's clues, placements recorded and sorted, the eraser
// highlight, and taps on the names in a clue.

#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "engine/ui/ui.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/link_handle_for_tmp_text.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/puzzle/ui_clue.hpp"
#include "tests/play/play_screen_fixture.hpp"

namespace {

using playtest::kStripe1;
using playtest::kStripe2;
using playtest::PlayTest;
using playtest::RowTemplate;

// Wires a bare ScreenPlay to a UIClueViews with its own grid and row template, without the strip.
// Tests load clues, report placements through the screen and then compare the rows' list order
// with their order in the scene. A row's Index is the place of its clue in the loaded list and
// stays the same when rows are sorted, so it identifies a row throughout.
class ClueListTest : public PlayTest {
protected:
    void SetUp() override {
        // Has to run first, since the lines below create nodes in scene_.
        PlayTest::SetUp();
        screen_ = scene_->CreateChild("ScreenPlay")->AddComponent<ScreenPlay>();
        views_ = screen_->GetNode()->CreateChild("ClueViews")->AddComponent<UIClueViews>();
        // The grid and the template must be in place before Load, because SetData builds the rows
        // from them.
        views_->gird = views_->GetNode()->CreateChild("Grid");
        views_->clueTemplate = RowTemplate();
        screen_->clueViews = views_;
    }
    void Load(std::vector<std::string> clues) {
        ClueConfig config;
        config.Clues = std::move(clues);
        views_->SetData(config);
        // Gives the new rows one frame to start before a test looks at them.
        Step();
    }
    // The rows' indexes in list order, and in sibling order.
    std::vector<int> ListOrder() const {
        std::vector<int> out;
        for (const auto& row : views_->uiClues) out.push_back(row->Index);
        return out;
    }
    // Expects every child of the grid to carry a UIClue; any other child would be a null
    // dereference here.
    std::vector<int> SiblingOrder() const {
        std::vector<int> out;
        for (eng::Node* child : views_->gird->Children()) out.push_back(child->GetComponent<UIClue>()->Index);
        return out;
    }
    // Looks up by Index, not by position, so Row(1) is the same clue before and after a sort. An
    // unknown index gives null, which the callers do not expect: they pass indexes that were
    // loaded.
    UIClue* Row(int index) const {
        for (const auto& row : views_->uiClues)
            if (row->Index == index) return row.Get();
        return nullptr;
    }
    static bool Done(UIClue* row) { return row->completeClues[0]->ActiveSelf(); }

    ScreenPlay* screen_ = nullptr;
    UIClueViews* views_ = nullptr;
};

TEST_F(ClueListTest, RowsShowTheirCluesInOrder) {
    Load({"<name=Cara> sits.", "<link=a><name=Anna></link> left of <name=Ben>", "Nobody below."});
    ASSERT_EQ(views_->uiClues.size(), 3u);
    EXPECT_EQ(ListOrder(), (std::vector<int>{0, 1, 2}));
    // The name tags are replaced by their names, while the link tag stays in the text so that the
    // name can be tapped.
    EXPECT_EQ(Row(1)->Clue()->text->GetText(), "<link=a>Anna</link> left of Ben");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Done(Row(i)));  // hidden, even on the clue with no names
    // A rebuild replaces the rows.
    Load({"<name=Dan> sits."});
    EXPECT_EQ(views_->gird->ChildCount(), 1u);
    // Listeners are counted across rows, so the three replaced rows must have removed theirs. One
    // row is left, hence one listener.
    EXPECT_EQ(PowerUpBase::ListenerCount(PowerUp::Eraser), 1);
}

TEST_F(ClueListTest, PlacementsMarkRowsCharacterByCharacterAndSortFinishedBelow) {
    Load({"<name=Cara> sits.", "<name=Anna> left of <name=Ben>", "Nobody below.", "<nameClue=Cara> and <name=Dan>"});
    screen_->SetCharacterClueDone("Cara");  // named only in row 3: recorded in row 0 alone
    EXPECT_TRUE(Done(Row(0)));
    EXPECT_EQ(Row(3)->Clue()->characterDoneCount(), 0);
    // Unfinished rows come first, finished ones after, each group by Index. Rows 1 and 3 still
    // wait for someone; row 0 has just finished, and row 2 names nobody and so counts as finished.
    EXPECT_EQ(ListOrder(), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(SiblingOrder(), ListOrder());
    screen_->SetCharacterClueDone("Anna");
    // Row 1 also needs Ben, so one of its two names neither marks nor moves it.
    EXPECT_FALSE(Done(Row(1)));
    EXPECT_EQ(ListOrder(), (std::vector<int>{1, 3, 0, 2}));
    screen_->SetCharacterClueDone("Ben");
    EXPECT_TRUE(Done(Row(1)));
    // Row 1 joins the finished group between 0 and 2, by Index and not by time of finishing.
    // Merely moving the unfinished rows to the front of the old order 1, 3, 0, 2 would give 3, 1,
    // 0, 2.
    EXPECT_EQ(ListOrder(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(SiblingOrder(), ListOrder());
    EXPECT_FALSE(Done(Row(2)));  // finished from the start, but no placement recorded there
    screen_->SetCharacterClueDone("Nobody");
    EXPECT_EQ(ListOrder(), (std::vector<int>{3, 0, 1, 2}));
}

TEST_F(ClueListTest, EraserHighlightsUnfinishedRowsInAlternatingStripes) {
    Load({"<name=Cara> sits.", "<name=Anna>", "<name=Ben>", "<name=Dan>"});
    screen_->SetCharacterClueDone("Anna");  // order now 0, 2, 3, 1
    // Runs the listeners directly, so the highlight is tested without using up or starting a real
    // power-up.
    PowerUpBase::RunStartListeners(PowerUp::Eraser);
    EXPECT_FALSE(Row(1)->eraserButton->ActiveSelf());  // finished
    EXPECT_TRUE(Row(0)->eraserButton->ActiveSelf());
    EXPECT_TRUE(Row(0)->iconEraser->ActiveSelf());
    EXPECT_EQ(Row(0)->bg1->GetColor(), kStripe1);  // sibling 0
    // The stripe follows the sibling position, not the Index: rows 0 and 2 both have even indexes
    // but are neighbours here, so they need different colours.
    EXPECT_EQ(Row(2)->bg1->GetColor(), kStripe2);  // sibling 1
    EXPECT_EQ(Row(3)->bg1->GetColor(), kStripe1);  // sibling 2
    PowerUpBase::RunEndListeners(PowerUp::Eraser);
    EXPECT_FALSE(Row(0)->eraserButton->ActiveSelf());
    EXPECT_EQ(Row(0)->bg1->GetColor(), eng::Color::White());
}

TEST_F(ClueListTest, TappingALinkPulsesTheSeatOfItsVisibleText) {
    LevelControl* level = LoadLevel(1);
    Step();
    Seat* ben = level->GetSeat("Ben");
    Seat* anna = level->GetSeat("Anna");
    // Fixes the starting scale, so the 1.05 below can be read as the pulse alone.
    anna->Holder->SetLocalScale({1, 1, 1});
    eng::Screen::SetSize(1080, 1920);
    eng::Node* canvas = eng::Node::Create("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>();
    eng::Node* label = canvas->CreateChild("Label");
    // The label spans x 340 to 740 and y 910 to 1010, so the taps at y 1000 fall 10 pixels below
    // its top edge, on the first line of text.
    label->AddComponent<eng::RectTransform>()->SetSizeDelta({400, 100});  // centred on pixel (540, 960)
    auto* text = label->AddComponent<eng::Text>();
    text->SetText("<link=id1>Anna</link> sits next to <link=id2>Ben</link>");
    text->SetFontSize(20);
    // Added after the text and the canvas, because it looks up both: the text on its own node, and
    // the camera that the canvas uses.
    auto* handler = label->AddComponent<LinkHandleForTMPText>();
    EXPECT_EQ(handler->_tmpTextBox.Get(), text);
    EXPECT_EQ(handler->cameraToUse.Get(), nullptr);  // overlay canvas

    handler->HandleTap({440, 1000});  // "sits": nothing
    Steps(9);
    EXPECT_NEAR(anna->Holder->LocalScale().x, 1.0f, 1e-4);
    // The link's id is id1, yet Anna's seat must pulse: the seat is found by the text inside the
    // link. Ben's seat stays at 1, so the other link is not touched.
    handler->HandleTap({350, 1000});  // "Anna"
    Steps(9);
    EXPECT_NEAR(anna->Holder->LocalScale().x, 1.05f, 1e-3);
    EXPECT_NEAR(ben->Holder->LocalScale().x, 1.0f, 1e-4);
}

}  // namespace
