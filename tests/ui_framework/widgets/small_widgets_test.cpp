// The kit's small widgets: click sound, sprite swap, image sync, toggle follower and tweens,
// node state sync.

#include "ui_framework/widgets/small_widgets.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/ui/canvas_group.hpp"
#include "../kit_fixture.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

// Checks small UI components one at a time on a bare canvas, by changing the control that each one
// watches and reading back what happened to a sprite, node, sound or clip. SetUp provides the
// canvas and two sprites that are told apart by identity. Components that act when enabled are
// added to an inactive node, given their fields and only then activated, since an active node
// would enable them with empty fields. Follow extends the fixture with a toggle and a marker that
// is already subscribed when the test body starts.
class SmallWidgets : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        canvas_ = MakeCanvas();
        a_ = eng::Sprite::Create("a", {0, 0, 4, 4});
        b_ = eng::Sprite::Create("b", {0, 0, 4, 4});
    }
    eng::Canvas* canvas_ = nullptr;
    std::shared_ptr<eng::Sprite> a_, b_;
};

TEST_F(SmallWidgets, ClickSoundNeedsTheKitSoundManagerAndItsSwitch) {
    auto audio = eng::Audio::Record();
    eng::Node::Create("Camera")->AddComponent<eng::AudioListener>();
    auto* click = canvas_->GetNode()->AddComponent<Zembra::UI::SelectableSound>();
    click->sound = eng::AudioClip::Create("Click", 0.2);
    eng::PointerEventData e;
    click->OnPointerClick(e);
    EXPECT_TRUE(audio->Of(eng::AudioEventKind::PlayOneShot).empty());  // no kit manager

    eng::Node::Create("Sound")->AddComponent<Zembra::GUI::SoundManager>();
    click->OnPointerClick(e);
    EXPECT_EQ(audio->Of(eng::AudioEventKind::PlayOneShot).size(), 1u);
    // The count stays at 1 afterwards, so a click obeys the switch as it is now and not as it was
    // when the manager was enabled.
    eng::Prefs::SetInt("SoundEnable", 0);  // turned off after the manager was enabled
    Step(0.5);
    click->OnPointerClick(e);
    EXPECT_EQ(audio->Of(eng::AudioEventKind::PlayOneShot).size(), 1u);
}

TEST_F(SmallWidgets, SpriteSwapLearnsTheMissingSpriteFromTheFirstState) {
    eng::Image* image = MakeImage(canvas_->GetNode(), "Button", {50, 50});
    image->SetSprite(a_);
    eng::Node* n = image->GetNode();
    n->SetActive(false);
    auto* button = n->AddComponent<eng::Selectable>();
    // Set before the node is activated, so that the first state seen is the disabled one. The
    // image shows a_ at that moment, and a_ therefore fills the missing DisableSprite.
    button->SetInteractable(false);
    auto* swap = n->AddComponent<Zembra::UI::SelectableSpriteSwap>();
    swap->Target = image;
    swap->NormalSprite = b_;
    n->SetActive(true);
    EXPECT_EQ(swap->DisableSprite, a_);  // learned while non-interactable
    button->SetInteractable(true);
    Step();
    EXPECT_EQ(image->GetSprite(), b_);
    // An enclosing group that blocks interaction counts as disabled.
    canvas_->GetNode()->AddComponent<eng::CanvasGroup>()->SetInteractable(false);
    Step();
    // The button's own flag is still true here; only the group above it blocks interaction.
    EXPECT_EQ(image->GetSprite(), a_);
}

TEST_F(SmallWidgets, SpriteSwapWithBothSpritesUnsetChangesNothing) {
    eng::Image* image = MakeImage(canvas_->GetNode(), "Button", {50, 50});
    image->SetSprite(a_);
    eng::Node* n = image->GetNode();
    n->SetActive(false);
    auto* button = n->AddComponent<eng::Selectable>();
    auto* swap = n->AddComponent<Zembra::UI::SelectableSpriteSwap>();
    swap->Target = image;
    n->SetActive(true);
    // The disabled state has no sprite to apply, so the image must keep a_ and not be blanked.
    button->SetInteractable(false);
    Step();
    EXPECT_EQ(image->GetSprite(), a_);
    EXPECT_EQ(swap->DisableSprite, nullptr);
}

TEST_F(SmallWidgets, ImageSyncCopiesOnlyWhenEnabled) {
    eng::Image* source = MakeImage(canvas_->GetNode(), "Source", {10, 10});
    source->SetSprite(a_);
    eng::Image* own = MakeImage(canvas_->GetNode(), "Own", {10, 10});
    eng::Node* n = own->GetNode();
    n->SetActive(false);
    n->AddComponent<Zembra::UI::SyncImageWhenEnable>()->target = source;
    n->SetActive(true);
    EXPECT_EQ(own->GetSprite(), a_);
    // The source changes after the copy was made. With no new enable, a further frame must leave
    // the old sprite in place: the image is copied, not followed.
    source->SetSprite(b_);
    Step();
    EXPECT_EQ(own->GetSprite(), a_);
}

class Follow : public SmallWidgets {
protected:
    void SetUp() override {
        SmallWidgets::SetUp();
        eng::RectTransform* rt = MakeRect(canvas_->GetNode(), "Tab", {100, 40}, {200, 0});
        toggle_ = rt->GetNode()->AddComponent<eng::Toggle>();
        // Puts the toggle in the off state without raising its event, so that a later
        // SetIsOn(true) is a real change.
        toggle_->SetIsOnWithoutNotify(false);
        marker_ = canvas_->GetNode()->CreateChild("Marker");
        follow_ = rt->GetNode()->AddComponent<Zembra::UI::ToggleFollow>();
        follow_->follower = marker_;
        Step();  // started: subscribed
        target_ = rt->GetNode()->Position();
        start_ = marker_->Position();
        // If the marker already stood at the toggle's x, the tests would pass without any
        // movement. A failure here stops the test before its body runs.
        ASSERT_NE(start_.x, target_.x);
    }
    eng::Toggle* toggle_ = nullptr;
    eng::Node* marker_ = nullptr;
    Zembra::UI::ToggleFollow* follow_ = nullptr;
    Vec3 target_{}, start_{};
};

TEST_F(Follow, MarkerSlidesToTheToggleInAFixedRealTime) {
    // Scaled time stands still, so the marker can arrive within these 12 x 0.02 = 0.24 s only by
    // running on real time.
    eng::Time::SetTimeScale(0);
    toggle_->SetIsOn(true);
    Steps(12, 0.02);
    EXPECT_NEAR(marker_->Position().x, target_.x, 1e-3);
}

TEST_F(Follow, ADelayedMoveChecksTheToggleWhenItFires) {
    follow_->delay = 0.2f;
    toggle_->SetIsOn(true);
    Step(0.05);
    // Turned off after 0.05 s, before the delay of 0.2 s has ended. The following second is long
    // enough for the delayed move to fire, yet the marker stays at its start because the toggle is
    // off by then.
    toggle_->SetIsOn(false);
    Steps(20, 0.05);
    EXPECT_EQ(marker_->Position().x, start_.x);
    toggle_->SetIsOn(true);
    Steps(20, 0.05);
    EXPECT_NEAR(marker_->Position().x, target_.x, 1e-3);
}

TEST_F(SmallWidgets, ToggleTweenPlaysEachTweenerAndRestartsTheClipPerTweener) {
    eng::Node* n = MakeRect(canvas_->GetNode(), "Tab", {100, 40})->GetNode();
    auto* toggle = n->AddComponent<eng::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* anim = n->AddComponent<eng::LegacyAnimation>();
    anim->AddClip("pop", 1);
    auto* tween = n->AddComponent<Zembra::UI::ToggleTween>();
    tween->iconAnim = anim;
    tween->animName = "pop";
    Step();
    toggle->SetIsOn(true);  // no tweener: the clip does not play
    EXPECT_FALSE(anim->IsPlaying("pop"));
    for (int i = 0; i < 2; ++i) {
        auto* t = n->CreateChild("t")->AddComponent<TweenScale>();
        // Disabled at first, so that finding them enabled later proves that the toggle played
        // them.
        t->SetEnabled(false);
        tween->tweeners.push_back(t);
    }
    // An empty entry has to be skipped and must not restart the clip: two present tweeners over
    // two changes make 4 plays, where counting this entry would make 6.
    tween->tweeners.push_back(nullptr);
    toggle->SetIsOn(false);
    EXPECT_TRUE(anim->IsPlaying("pop"));
    // Switching off plays the clip backwards, so it starts at time 1, the clip's length, with
    // speed -1. Switching on starts at 0 with speed 1.
    EXPECT_FLOAT_EQ(anim->GetState("pop")->speed, -1);
    EXPECT_FLOAT_EQ(anim->GetState("pop")->time, 1);
    toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(anim->GetState("pop")->speed, 1);
    EXPECT_FLOAT_EQ(anim->GetState("pop")->time, 0);
    for (auto& h : tween->tweeners)
        if (h) {
            EXPECT_TRUE(h->Enabled());
            EXPECT_GT(h->amountPerDelta(), 0);
        }
    EXPECT_EQ(anim->Record().Names(eng::AnimEventKind::Play).size(), 4u);  // two per toggle change, one per present tweener
}

TEST_F(SmallWidgets, NodeStateSyncShowsOrHidesItsTargetsWithItself) {
    eng::Node* a = eng::Node::Create("a");
    eng::Node* b = eng::Node::Create("b");
    eng::Node* n = eng::Node::Create("sync");
    n->SetActive(false);
    auto* sync = n->AddComponent<Zembra::Utils::NodeStateSync>();
    // The null stands between the two nodes, so b changes only if the loop carries on past it.
    sync->Targets = {a, nullptr, b};
    // Reverses the sense: the targets are hidden while this node is active and shown once it is
    // inactive.
    sync->isOpposite = true;
    n->SetActive(true);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    n->SetActive(false);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
}

}  // namespace
