// The kit's screen switcher, popup manager with its back stack and queue, sound manager, sprite
// collection and node emptying.

#include <gtest/gtest.h>

#include <string>

#include "../kit_fixture.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/helpers/sprite_collection.hpp"
#include "ui_framework/helpers/zembra_gui_extensions.hpp"
#include "ui_framework/popups/kit_popup_manager.hpp"
#include "ui_framework/screens/gui_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

using Zembra::GUI::GUIManager;
using Zembra::GUI::PopupBase;
using Zembra::GUI::PopupManager;

// A screen that writes what happens to it.
class JournalScreen : public Zembra::GUI::ScreenBase {
public:
    testsupport::Journal* journal = nullptr;
    void OnActive() override {
        if (journal) journal->push_back(GetNode()->Name() + " active");
    }
    void OnDeactive() override {
        if (journal) journal->push_back(GetNode()->Name() + " deactive");
    }

protected:
    void OnDestroy() override {
        if (journal) journal->push_back(GetNode()->Name() + " destroyed");
    }
};

class KitManagers : public kittest::KitTest {
protected:
    void RegisterScreen(const std::string& name, bool destroyWhenDeactive) {
        // The factory keeps a pointer to the fixture and builds a new tree on each call; it must
        // not run after the test has ended.
        eng::Resources::RegisterTemplate("Screens/Screen" + name, [this, name, destroyWhenDeactive] {
            auto root = eng::Node::CreateDetached(name);
            auto* screen = root->AddComponent<JournalScreen>();
            screen->journal = &j;
            screen->destroyWhenDeactive = destroyWhenDeactive;
            return root;
        });
    }
    GUIManager* MakeGui() {
        eng::Node* n = eng::Node::Create("GUI");
        // The node is active, so the manager wakes inside this call, before a caller can set
        // ScreenContainer.
        auto* gui = n->AddComponent<GUIManager>();
        return gui;
    }
};

TEST_F(KitManagers, ScreensSwitchByNameDeactivatingBeforeDestroying) {
    RegisterScreen("Main", true);
    RegisterScreen("Shop", false);
    eng::Node* container = eng::Node::Create("Screens");
    container->CreateChild("Leftover");
    eng::Node* n = eng::Node::Create("GUI");
    // Kept inactive so that ScreenContainer is set before the manager wakes; waking first, it
    // would have no container to empty and Leftover would stay.
    n->SetActive(false);
    auto* gui = n->AddComponent<GUIManager>();
    gui->ScreenContainer = container;
    n->SetActive(true);  // wakes: empties the container, aims at 60 frames per second
    EXPECT_EQ(container->ChildCount(), 0u);
    EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
    EXPECT_EQ(GUIManager::Instance(), gui);

    ASSERT_NE(gui->SetScreen("Main"), nullptr);
    int called = 0;
    gui->SetScreen("Main", [&] { ++called; });  // the same name: active again, never deactivated
    EXPECT_EQ(called, 1);
    gui->SetScreen("Shop");
    EXPECT_EQ(gui->LastScreen, "Main");
    EXPECT_EQ(gui->CurrentScreen, "Shop");
    // Main leaves the map at once, but its node lives until the end of the frame, which is why its
    // destruction comes last in the journal, after Shop is active.
    EXPECT_EQ(gui->screens.count("Main"), 0u);
    Step();
    EXPECT_EQ(j, (testsupport::Journal{"Main active", "Main active", "Main deactive", "Shop active", "Main destroyed"}));
    EXPECT_EQ(gui->SetScreen("Missing"), nullptr);
    EXPECT_EQ(gui->CurrentScreen, "Shop");
    EXPECT_EQ(gui->GetCurrentScreen()->GetNode()->Name(), "Shop");

    GUIManager* second = MakeGui();  // a second manager removes itself
    EXPECT_EQ(GUIManager::Instance(), gui);
    // The handle can still be asked after the manager is gone, when the raw pointer would dangle.
    const eng::Handle<GUIManager> h(second);
    Step();
    EXPECT_FALSE(h.Live());
}

class KitPopups : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        for (const char* name : {"A", "B", "C", "Kept"})
            eng::Resources::RegisterTemplate(std::string("Popups/") + name, [name] {
                auto root = eng::Node::CreateDetached(name);
                auto* popup = root->AddComponent<PopupBase>();
                popup->hideIsDestroy = std::string(name) != "Kept";
                return root;
            });
        manager = eng::Node::Create("PopupContainer")->AddComponent<PopupManager>();
    }
    PopupBase* Show(const char* name) { return manager->GetPopup(name)->GetComponent<PopupBase>(); }
    // Gives the names from the bottom of the stack to the top. Each handle is dereferenced, so
    // call it after a Step, once closed popups have been removed.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& h : manager->backStackPopups) names.push_back(h->GetNode()->Name());
        return names;
    }
    PopupManager* manager = nullptr;
};

TEST_F(KitPopups, AMiddlePopupLeavesTheBackStackKeepingTheOrderAbove) {
    PopupBase* a = Show("A");
    Show("B");
    Show("C");
    EXPECT_EQ(manager->activePopups.size(), 3u);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"A", "B", "C"}));
    // A lies at the bottom, so removal can't just take the top entry: the stack A, B, C has to
    // become B, C.
    a->OnCloseBtnClick();  // no animator: hidden at once, destroyed at the end of the frame
    Step();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B", "C"}));
    manager->OnBackBtnClick();  // the top one closes
    Step();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(manager->activePopups.size(), 1u);
}

TEST_F(KitPopups, EveryCallCopiesAndTheQueueWaitsForAnEmptyScreen) {
    eng::Node* first = manager->GetPopup("A");
    eng::Node* second = manager->GetPopup("A");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->ActiveSelf());
    eng::Node* queued = manager->GetPopupInQueue("B");
    EXPECT_FALSE(queued->ActiveSelf());
    // The two copies of A are still shown, so the queue must hold B back over this frame as well.
    Step();
    EXPECT_FALSE(queued->ActiveSelf());
    first->GetComponent<PopupBase>()->OnCloseBtnClick();
    second->GetComponent<PopupBase>()->OnCloseBtnClick();
    Steps(2);  // destroyed at the end of one frame, released from the queue in the next
    EXPECT_TRUE(queued->ActiveSelf());
    // Preloading builds an inactive copy and leaves the template's name in the static popupsPref.
    eng::Node* preloaded = manager->PreloadPopup("C");
    EXPECT_FALSE(preloaded->ActiveSelf());
    EXPECT_TRUE(PopupManager::popupsPref.count("C"));
}

TEST_F(KitPopups, AKeptPopupClosesAgainEachTimeItIsShown) {
    PopupBase* kept = Show("Kept");
    int closed = 0;
    kept->onPopupClosed.Add([&] { ++closed; });
    kept->OnCloseBtnClick();
    EXPECT_FALSE(kept->GetNode()->ActiveSelf());
    // Showing it again has to undo whatever stops a second close, or closed would stay at 1.
    kept->GetNode()->SetActive(true);
    kept->OnCloseBtnClick();
    EXPECT_FALSE(kept->GetNode()->ActiveSelf());
    EXPECT_EQ(closed, 2);
}

TEST_F(KitPopups, WithAnAnimatorTheCloseWaitsForTheDelayInRealTime) {
    PopupBase* a = Show("A");
    auto* animator = a->GetNode()->AddComponent<eng::Animator>();
    a->appearAnimator = animator;
    const eng::Handle<PopupBase> h(a);
    // Scaled time stands still from here on, so the delay can only run out if it counts real time.
    eng::Time::SetTimeScale(0);
    a->OnCloseBtnClick();
    a->OnCloseBtnClick();  // once only
    EXPECT_TRUE(animator->IsTriggerSet("close"));
    // 10 * 0.02 = 0.2 s is still too early, and after 0.4 s in all the popup is gone, so the delay
    // lies between the two.
    Steps(10, 0.02);
    EXPECT_TRUE(h.Live());
    Steps(10, 0.02);
    EXPECT_FALSE(h.Live());
}

class KitSound : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Puts a recording device under the audio system, so that a test can ask which sounds were
        // played.
        audio = eng::Audio::Record();
        eng::Node::Create("Camera")->AddComponent<eng::AudioListener>();
    }
    std::shared_ptr<eng::RecordingAudioDevice> audio;
};

TEST_F(KitSound, UnmuteReadsTheSoundSwitchOfTheMomentNotOfTheStart) {
    auto* kit = eng::Node::Create("KitSound")->AddComponent<Zembra::GUI::SoundManager>();
    EXPECT_TRUE(kit->SoundEnable);
    // Made after the kit's manager has woken, so a value read once at its start would miss the
    // changes below.
    auto* game = eng::Node::Create("GameSound")->AddComponent<GameSoundManager>();
    kit->MuteAudio();
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0);
    game->SoundEnable = false;  // the settings popup turns sound off
    game->SaveSoundAndMusicSetting();
    // Sound was switched off while muted, so unmuting has to read the switch again and leave the
    // volume at 0.
    kit->UnmuteAudio();
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0);
    kit->PlaySound(eng::AudioClip::Create("Click", 0.1), 1);
    EXPECT_TRUE(audio->Of(eng::AudioEventKind::PlayOneShot).empty());

    game->SoundEnable = true;
    kit->UnmuteAudio();
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1);
    // Destroyed at once, not at the end of the frame, so that the next unmute finds no game
    // manager.
    eng::DestroyImmediate(game->GetNode());
    // The volume is 1 at this point, so a 0 after the next unmute can only come from the stored
    // value.
    eng::Prefs::SetInt("SoundEnable", 0);  // without the game's manager the stored switch counts
    kit->UnmuteAudio();
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0);
}

TEST_F(KitSound, MusicStartsOnlyOnTheKitsMainScreen) {
    eng::Node* n = eng::Node::Create("KitSound");
    // Inactive until the source and the clip are set, because the manager decides about music as
    // it wakes.
    n->SetActive(false);
    auto* music = n->AddComponent<eng::AudioSource>();
    auto* kit = n->AddComponent<Zembra::GUI::SoundManager>();
    kit->musicSource = music;
    kit->mainClip = eng::AudioClip::Create("Main", 60);
    n->SetActive(true);  // no screen manager: no music
    EXPECT_FALSE(music->IsPlaying());
    auto* gui = eng::Node::Create("GUI")->AddComponent<GUIManager>();
    // Setting the field is enough; no screen has to be loaded for the music to start.
    gui->CurrentScreen = "Main";
    kit->ApplySoundAndMusicSetting();
    EXPECT_TRUE(music->IsPlaying());
    // 80 frames make about 1.33 s, enough for the volume to reach 0.85.
    Steps(80, 1.0 / 60);
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
    kit->MusicEnable = false;
    // No frame passes before the check, so the music has to stop within this call.
    kit->ApplySoundAndMusicSetting();
    EXPECT_FALSE(music->IsPlaying());
}

TEST(SpriteCollection, VariantNamesShareTheSpriteOfTheirBase) {
    Zembra::GUI::SpriteCollection icons;
    EXPECT_EQ(icons.GetSprite("gold"), nullptr);
    auto gold = eng::Sprite::Create("gold", {0, 0, 4, 4});
    icons.sprites = {nullptr, gold};
    // gold_pack is listed twice; the first entry gives the result, gold. The second points to
    // hint, which has no sprite.
    icons.variantNames = {{"gold_pack", "gold"}, {"gold_pack", "hint"}};
    EXPECT_EQ(icons.GetSprite("gold"), gold);
    EXPECT_EQ(icons.GetSprite("gold_pack"), gold);
    EXPECT_EQ(icons.GetSprite("hint"), nullptr);
}

TEST_F(KitManagers, ATemplateWithoutAScreenLeavesNoCopyBehind) {
    eng::Resources::RegisterTemplate("Screens/ScreenPlain", [] { return eng::Node::CreateDetached("Plain"); });
    eng::Node* container = eng::Node::Create("Screens");
    GUIManager* gui = MakeGui();
    gui->ScreenContainer = container;
    // The second try shows that the first left nothing behind that would be taken for a loaded
    // screen.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(gui->SetScreen("Plain"), nullptr);
    Step();
    EXPECT_EQ(container->ChildCount(), 0u);
}

TEST_F(KitManagers, DestroyChildrenDetachesInPlayAndDestroysAtOnceOutside) {
    eng::Node* parent = eng::Node::Create("Parent");
    eng::Node* a = parent->CreateChild("a");
    parent->CreateChild("b");
    const eng::Handle<eng::Node> h(a);
    // The children leave the parent at once, so the count is 0, while the node a itself lives
    // until the Step.
    Zembra::GUI::ZembraGUIExtensions::DestroyChildren(parent);
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_TRUE(h.Get());  // deferred
    Step();
    EXPECT_FALSE(h.Get());

    auto detached = eng::Node::CreateDetached("Template");
    // This tree is outside the running scene, so its children are destroyed within the call and no
    // Step is needed before the check.
    const eng::Handle<eng::Node> c(detached->CreateChild("c"));
    Zembra::GUI::ZembraGUIExtensions::DestroyChildren(detached.get());
    EXPECT_FALSE(c.Get());
    Zembra::GUI::ZembraGUIExtensions::DestroyChildren(nullptr);
}

}  // namespace
