// The card strip: cards built from the clues, the gesture filter driven through the event
// system, following the finger, finding a card, seating it and the arrows.

#include <gtest/gtest.h>

#include <set>

#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/ui.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "tests/play/play_screen_fixture.hpp"

namespace {

using eng::Input;
using eng::Vec2;
using playtest::kSlot;

// Adds nothing to the fixture: each test builds a strip by name, then either injects touches
// through Input or calls the card and screen methods directly. Touches are followed by Step,
// because the gesture filter reacts to input as frames run, not at the moment the touch is
// injected.
class CardStripTest : public playtest::PlayScreenTest {};

TEST_F(CardStripTest, FirstLevelKeepsTheCluesOrderAndLaterLevelsShuffle) {
    // Anna is in both sets but must be listed once, at her first position: {Dan, Anna} followed by
    // {Anna, Ben, Cara} gives Dan, Anna, Ben, Cara.
    screen_->AddCharacterName([] { NameSet s; s.Add("Dan"); s.Add("Anna"); return s; }());
    screen_->AddCharacterName([] { NameSet s; s.Add("Anna"); s.Add("Ben"); s.Add("Cara"); return s; }());
    EXPECT_EQ(views_->CharacterNames, (std::vector<std::string>{"Dan", "Anna", "Ben", "Cara"}));
    client_->UInfo->Progress->CurLevel = 0;
    Build({"Dan", "Anna", "Ben", "Cara", "Eve", "Finn"});
    EXPECT_EQ(StripOrder(), (std::vector<std::string>{"Dan", "Anna", "Ben", "Cara", "Eve", "Finn"}));
    client_->UInfo->Progress->CurLevel = 3;
    std::set<std::vector<std::string>> orders;
    // One build could come out in clue order by chance, so six are collected. Six names have 720
    // orders, which makes six equal results very unlikely if the shuffle is even.
    for (int i = 0; i < 6; ++i) {
        Build({"Dan", "Anna", "Ben", "Cara", "Eve", "Finn"});
        std::vector<std::string> order = StripOrder();
        // A set of six distinct names proves that the shuffle neither lost nor doubled a card.
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 6u);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(CardStripTest, CardsShowTheirPortraitLaterOrNoneAndSurviveAReload) {
    // Only Anna gets a sprite, so the same strip covers a load that succeeds and one that finds
    // nothing.
    eng::SpriteDesc desc;
    desc.width = desc.height = 100;
    eng::Sprites::Register("Character/SpeChar/Anna", desc);
    Build({"Anna", "Zed"});
    EXPECT_FALSE(Card("Anna")->Avatar->GetNode()->ActiveSelf());  // hidden until the load ends
    Steps(8);  // three folders, a frame each at least
    EXPECT_TRUE(Card("Anna")->Avatar->GetNode()->ActiveSelf());
    EXPECT_EQ(Card("Anna")->Avatar->GetSprite()->Name(), "Anna");
    EXPECT_TRUE(Card("Zed")->Avatar->GetNode()->ActiveSelf());  // no portrait anywhere: a card all the same
    EXPECT_EQ(Card("Zed")->Avatar->GetSprite(), nullptr);
    EXPECT_EQ(Card("Zed")->nameTxt->GetText(), "Zed");
    // A reload destroys the cards while their loads are under way.
    views_->Clear();
    // The cards are made by hand, with no Step before the second Clear, so their loads outlive
    // them. The four frames that follow let those loads run on against destroyed cards, which must
    // neither fail nor put anything back in the grid.
    for (const char* n : {"Anna", "Zed"}) views_->AddCharacter(n);
    views_->InitAllUICharacter();
    views_->Clear();
    Steps(4);
    EXPECT_EQ(views_->grid->ChildCount(), 0u);
}

// One row of the gesture table. Offsets are in screen pixels with y pointing up, so {0, 11} is an
// upward move. The two flags are the state expected while the finger is still down.
struct Gesture {
    const char* name;
    std::vector<Vec2> moves;  // offsets from the press, one per frame
    int holdFrames;           // frames held still after the moves
    bool pulled;
    bool horizontal;
};

TEST_F(CardStripTest, GestureFilterPullsScrollsOrDoesNothing) {
    // At 60 frames a second a quarter second is 15 frames. With the frame stepped for the press,
    // 16 held frames make 17 and pull the card, while 13 make 14 and do not. The last two rows
    // hold for 20 frames to show that a press which has begun to scroll, or has moved down, is no
    // longer pulled by waiting.
    const Gesture cases[] = {
        {"still press of a quarter second", {}, 16, true, false},
        {"still press too short", {}, 13, false, false},
        {"up by 11 pixels", {{0, 6}, {0, 11}}, 0, true, false},
        {"sideways by 11 pixels scrolls", {{6, 0}, {11, 0}}, 0, false, true},
        {"sideways, then up: still scrolling", {{11, 0}, {12, 40}}, 20, false, true},
        {"down by 11 pixels", {{0, -6}, {0, -11}}, 20, false, false},
    };
    Build({"Anna", "Ben", "Cara", "Dan"});
    for (const Gesture& g : cases) {
        SCOPED_TRACE(g.name);
        UICharacter* card = Card("Anna");
        auto* dragger = card->GetNode()->GetComponent<UICharacterDragger>();
        Input::PressTouch(0, FirstSlot());
        Step();
        // Every offset gets a frame of its own, so the filter sees the path and not just its end.
        // The row that goes sideways and then up depends on this: its end point alone, {12, 40},
        // is mostly upward.
        for (Vec2 m : g.moves) {
            Input::MoveTouch(0, FirstSlot() + m);
            Step();
        }
        Steps(g.holdFrames);
        // Checked before the release, which clears both the selection and the drag flags.
        EXPECT_EQ(UICharacter::CharacterSelection.Get() == card, g.pulled);
        EXPECT_EQ(dragger->isHorizontalDrag, g.horizontal);
        if (g.pulled) {
            EXPECT_EQ(card->cavas->SortingOrder(), UICharacter::kSortingDragged);
        }
        Input::ReleaseTouch(0);
        Step();
        EXPECT_FALSE(UICharacter::CharacterSelection.Live());
        // All three flags must fall on release. One left set would carry over into the next row,
        // which uses the same card and dragger.
        EXPECT_FALSE(dragger->isHolding || dragger->isVerticalDrag || dragger->isHorizontalDrag);
        // The rows share one strip, so the card is put back by hand. Otherwise the next press at
        // FirstSlot() could miss it.
        card->GetNode()->SetParent(card->parent.Get(), false);  // back in its slot for the next case
        card->GetNode()->SetLocalPosition({0, 0, 0});
        Step();
    }
}

TEST_F(CardStripTest, BlockedStripNeitherScrollsNorLetsACardOut) {
    Build({"Anna", "Ben", "Cara", "Dan"});
    // The flag is static and so applies to every dragger, not just the one under the finger.
    UICharacterDragger::BlockInteractive = true;
    const float before = scroll_->HorizontalNormalizedPosition();
    Input::PressTouch(0, FirstSlot());
    Step();
    // The drag goes far beyond the 11 pixels that scroll an open strip, and the 20 still frames
    // after it exceed the quarter second that pulls a card. Blocking therefore has to stop both
    // routes.
    for (float dx : {-6.0f, -30.0f, -90.0f, -150.0f}) {
        Input::MoveTouch(0, FirstSlot() + Vec2{dx, 0});
        Step();
    }
    Steps(20);
    EXPECT_FALSE(UICharacter::CharacterSelection.Live());
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), before);
    Input::ReleaseTouch(0);
    Step();
}

TEST_F(CardStripTest, PulledCardFollowsAboveTheFinger) {
    struct Case {
        Vec2 p;
        eng::Vec3 target;
    };
    // x is kept and z is 0, but the lift above the finger is not constant: it is 3 at y 0 and at y
    // -2, and 4.6 at y 2.
    for (const Case& c : {Case{{1, 2}, {1, 6.6f, 0}}, Case{{-1, -2}, {-1, 1, 0}}, Case{{0, 0}, {0, 3, 0}}}) {
        const eng::Vec3 t = UICharacter::FollowTarget(c.p);
        EXPECT_NEAR(t.x, c.target.x, 1e-5);
        EXPECT_NEAR(t.y, c.target.y, 1e-5);
        EXPECT_EQ(t.z, 0);
    }
    Build({"Anna"});
    UICharacter* card = Card("Anna");
    card->GetNode()->SetPosition({0, 0, 0});
    Input::PressTouch(0, {540, 960});  // world (0, 0) through the UI camera
    Step();
    // OnDragger is called directly, with no frame between the calls, so each check sees exactly
    // one step of the follow movement.
    card->OnDragger();
    EXPECT_NEAR(card->GetNode()->Position().y, 2.4f, 1e-4);  // 0.8 of the way to 3
    card->OnDragger();
    // The second call covers 0.8 of what is left: 2.4 + 0.8 * (3 - 2.4) = 2.88. The card closes in
    // on its target without jumping to it.
    EXPECT_NEAR(card->GetNode()->Position().y, 2.88f, 1e-4);
    Input::ReleaseTouch(0);
    Step();
}

TEST_F(CardStripTest, FindingACardScrollsItIntoViewAndPulsesIt) {
    Build({"Anna", "Ben", "Cara", "Dan"});
    eng::LogCapture log;
    screen_->SelectCharacterByNameText("Dan");  // the fourth slot lies right of the viewport
    EXPECT_TRUE(log.Contains("Phai: 1", eng::LogLevel::Info));
    // Nine frames, 0.15 seconds, bring the pulse to its 1.2 scale. Changing the pulse's timing
    // means changing this count too.
    Steps(9);
    EXPECT_NEAR(Card("Dan")->GetNode()->LocalScale().x, 1.2f, 1e-3);
    // Has no expectation of its own: a name without a card must simply be tolerated.
    screen_->SelectCharacterByNameText("Nobody");
}

TEST_F(CardStripTest, ArrowsShowWhereCardsAreHidden) {
    Build({"Anna", "Ben", "Cara", "Dan"});
    auto* arrows = views_->uiCharacterScrollViewVisibleItems.Get();
    Steps(13);
    EXPECT_FALSE(arrows->arrowLeft->ActiveSelf());
    EXPECT_TRUE(arrows->arrowRight->ActiveSelf());
    // 1 is the right end of the strip. The hidden cards are now on the left, so the two arrows
    // must swap.
    scroll_->SetHorizontalNormalizedPosition(1);
    Steps(2);
    EXPECT_TRUE(arrows->arrowLeft->ActiveSelf());
    EXPECT_FALSE(arrows->arrowRight->ActiveSelf());
}

TEST_F(CardStripTest, SeatedCardLeavesTheStripAndMarksItsClues) {
    ClueConfig config;
    config.Clues = {"<name=Anna> sits."};
    screen_->LoadClues(config);  // the rows, then the cards
    Step();
    // An ASSERT, because the lines below dereference the card and a null would crash the test
    // program instead of failing this test.
    ASSERT_NE(Card("Anna"), nullptr);
    UICharacter* card = Card("Anna");
    // Taken before seating, which moves the card to seatHolders. The slot has to be hidden as well
    // as the card, or an empty place would stay in the strip.
    eng::Node* slot = card->parent.Get();
    screen_->DoneSeatHideUI("Anna");
    EXPECT_EQ(card->GetNode()->Parent(), views_->seatHolders.Get());
    EXPECT_FALSE(card->GetNode()->ActiveSelf());
    EXPECT_FALSE(slot->ActiveSelf());
    EXPECT_TRUE(card->isSited);
    // Anna is the one name in the one clue, so seating her is enough to finish it.
    EXPECT_TRUE(clues_->uiClues[0]->Clue()->ClueFinish());
    // A seated card must refuse a new drag, even when the handler is called directly.
    card->OnBeginDrag();
    EXPECT_FALSE(UICharacter::CharacterSelection.Live());
    screen_->DoneSeatHideUI("Nobody");
}

}  // namespace
