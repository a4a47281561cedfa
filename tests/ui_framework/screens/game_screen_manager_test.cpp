/*
 * Checks how the screen manager switches screens. OpenScreen runs OnDeactive on the current
 * screen, then reuses a kept one from `screenPools` or builds one from its template, and updates
 * `currentScreen` and `CurrentScreenType`. Recording screens note their hooks together with the
 * type current at that moment, so the journal shows the order inside a switch. Templates have to
 * be registered before the manager's first frame, which already opens the loading screen. All this
 * state is static, so the fixture resets it around each test.
 */
#include "ui_framework/screens/game_screen_manager.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/ui_framework_state.hpp"
#include "ui_framework/screens/screen_templates.hpp"

namespace {

using testsupport::Journal;
using Zembra::GUI::ScreenBase;

/// A screen that notes "<node>:active@<current type>" and "<node>:deactive" into the journal.
class RecordingScreen : public ScreenBase {
public:
    Journal* journal = nullptr;
    void OnActive() override {
        ScreenBase::OnActive();
        journal->push_back(GetNode()->Name() + ":active@" + std::string(ScreenTypeName(GameScreenManager::CurrentScreenType)));
    }
    void OnDeactive() override {
        ScreenBase::OnDeactive();
        journal->push_back(GetNode()->Name() + ":deactive");
        if (onDeactive) onDeactive(this);  // last: it may destroy this screen
    }
    /// Runs at the end of OnDeactive (set on the live screen, not the template).
    void (*onDeactive)(ScreenBase*) = nullptr;
};

class ScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
        // A derived fixture that wants no recording screens has to clear the flag before it calls
        // this SetUp, because the registration happens here.
        if (registerEveryScreen_)
            for (ScreenType t : {ScreenType::ScreenLoading, ScreenType::ScreenLogin, ScreenType::ScreenHome,
                                 ScreenType::ScreenPlay})
                RegisterScreen(t, false);
        // The node has no manager yet, so a test can add leftover children or replace templates
        // before it calls StartManager().
        managerNode = eng::Node::Create("Screens");
    }
    void TearDown() override {
        // The scene goes first and the static state is reset after it, so whatever the teardown
        // still writes there is cleared too.
        EngineTest::TearDown();
        ResetUiFrameworkState();
    }
    bool registerEveryScreen_ = true;  // a recording screen for each of the four types
    void RegisterScreen(ScreenType type, bool destroyWhenDeactive) {
        eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(type), [this, type, destroyWhenDeactive] {
            auto root = eng::Node::CreateDetached(std::string(ScreenTypeName(type)));
            auto* screen = root->AddComponent<RecordingScreen>();
            // The hooks write through this pointer without a null check, so the template has to
            // set it before the screen is activated.
            screen->journal = &j;
            screen->destroyWhenDeactive = destroyWhenDeactive;
            return root;
        });
    }
    /// Adds the manager and runs its first frame (it opens the loading screen).
    void StartManager() {
        managerNode->AddComponent<GameScreenManager>();
        Step();
    }
    eng::Handle<ScreenBase> Kept(ScreenType t) {
        // find() leaves the pool unchanged, where operator[] would add an empty entry for a type
        // that was never kept.
        auto it = GameScreenManager::screenPools.find(t);
        return it == GameScreenManager::screenPools.end() ? eng::Handle<ScreenBase>() : it->second;
    }

    eng::Node* managerNode = nullptr;
};

TEST_F(ScreenTest, TheFirstFrameClearsLeftoverChildrenAndShowsTheLoadingScreen) {
    eng::Node::Create("Leftover1", managerNode);
    eng::Node::Create("Leftover2", managerNode);
    StartManager();
    ASSERT_EQ(managerNode->ChildCount(), 1u);
    EXPECT_EQ(managerNode->GetChild(0)->Name(), "ScreenLoading");
    EXPECT_EQ(GameScreenManager::currentScreen, Kept(ScreenType::ScreenLoading));
    EXPECT_EQ(j, (Journal{"ScreenLoading:active@ScreenLoading"}));
}

TEST_F(ScreenTest, ANewScreenActivatesBeforeTheCurrentTypeChangesAndAKeptOneAfter) {
    StartManager();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenHome);
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    // A newly built screen runs OnActive before the type changes: ScreenHome reads ScreenLoading,
    // and ScreenPlay reads ScreenHome. The last switch finds ScreenHome in the pool and sets the
    // type first, so it reads its own. Code in OnActive therefore cannot count on
    // CurrentScreenType naming its own screen.
    EXPECT_EQ(j, (Journal{"ScreenLoading:active@ScreenLoading", "ScreenLoading:deactive",
                          "ScreenHome:active@ScreenLoading", "ScreenHome:deactive", "ScreenPlay:active@ScreenHome",
                          "ScreenPlay:deactive", "ScreenHome:active@ScreenHome"}));
}

TEST_F(ScreenTest, AKeptScreenIsReusedHiddenWhileAnotherShows) {
    StartManager();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    eng::Handle<ScreenBase> home = GameScreenManager::currentScreen;
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
    // A screen destroyed at the end of the frame would be gone after this step, so the handle
    // below proves that it was kept.
    Step();
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->GetNode()->ActiveSelf());
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    EXPECT_EQ(GameScreenManager::currentScreen, home);
    EXPECT_TRUE(home->GetNode()->ActiveSelf());
    EXPECT_EQ(managerNode->ChildCount(), 3u);  // loading, home, play: one object each

    // Opening the current screen again deactivates and reactivates the same object.
    j.clear();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    EXPECT_EQ(GameScreenManager::currentScreen, home);
    EXPECT_EQ(j, (Journal{"ScreenHome:deactive", "ScreenHome:active@ScreenHome"}));
}

TEST_F(ScreenTest, AScreenMarkedDestroyWhenDeactiveIsRebuiltEveryTimeAndNeverKept) {
    // Replaces the fixture's template for this type, before the manager has built a screen from
    // it.
    RegisterScreen(ScreenType::ScreenPlay, true);
    StartManager();
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);
    eng::Handle<ScreenBase> first = GameScreenManager::currentScreen;
    EXPECT_FALSE(Kept(ScreenType::ScreenPlay));

    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);  // the current type again
    eng::Handle<ScreenBase> second = GameScreenManager::currentScreen;
    // Both objects exist at this point, because the first is destroyed when the frame ends.
    // Different ids show that the second one was built anew.
    EXPECT_NE(first.Id(), second.Id());
    Step();
    EXPECT_FALSE(first) << "destroyed at the end of the frame";
    ASSERT_TRUE(second);
    EXPECT_EQ(j.back(), "ScreenPlay:active@ScreenPlay") << "the fresh screen's OnActive still reads the old type";

    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    Step();
    EXPECT_FALSE(second);
    EXPECT_FALSE(Kept(ScreenType::ScreenPlay));
}

TEST_F(ScreenTest, CloseAllDestroysTheScreensAtOnceAndTheNextOpenBuildsAFreshOne) {
    StartManager();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    eng::Handle<ScreenBase> home = GameScreenManager::currentScreen;
    // Destroys the screens within the call, without waiting for the end of the frame. The current
    // type is left as it was, so until the next open it names a screen that no longer exists.
    GameScreenManager::CloseAll();
    EXPECT_FALSE(home);
    EXPECT_EQ(managerNode->ChildCount(), 0u);
    EXPECT_TRUE(GameScreenManager::screenPools.empty());
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenHome);

    j.clear();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    EXPECT_TRUE(GameScreenManager::currentScreen);
    // `home` is already dead here, so the ids are compared to show that this is another object.
    EXPECT_NE(GameScreenManager::currentScreen.Id(), home.Id());
    EXPECT_EQ(j, (Journal{"ScreenHome:active@ScreenHome"})) << "no deactivation of the destroyed screen";
}

TEST_F(ScreenTest, AScreenThatCannotBeBuiltIsReportedAndChangesNothing) {
    StartManager();
    // This root carries no screen component, so an object can be made from it but not opened as a
    // screen.
    eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenLogin),
                                     [] { return eng::Node::CreateDetached("NotAScreen"); });
    eng::LogCapture log(true);
    GameScreenManager::OpenScreen(ScreenType::ScreenLogin);
    EXPECT_TRUE(log.Contains("UI/Screens/ScreenLogin", eng::LogLevel::Error));
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenLoading);
    // Lets a deferred destroy finish: the rejected object must not stay beside the loading screen.
    Step();
    EXPECT_EQ(managerNode->ChildCount(), 1u);
}

// No screen registered by the fixture.
class ScreenTemplates : public ScreenTest {
protected:
    void SetUp() override {
        registerEveryScreen_ = false;
        ScreenTest::SetUp();
    }
};

TEST_F(ScreenTemplates, ThePlainTemplatesStandInOnlyWhereNoScreenRegisteredItsOwn) {
    // The recording screen has to be registered first, since RegisterScreenTemplates fills in the
    // types that have no template yet. The loading screen then comes from a plain template, while
    // the cast at the end finds the home screen still a RecordingScreen.
    RegisterScreen(ScreenType::ScreenHome, false);
    RegisterScreenTemplates();
    StartManager();
    EXPECT_TRUE(GameScreenManager::currentScreen);
    EXPECT_EQ(GameScreenManager::currentScreen->GetNode()->Name(), "ScreenLoading");
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    EXPECT_NE(dynamic_cast<RecordingScreen*>(GameScreenManager::currentScreen.Get()), nullptr);
}

/// A way for a screen to be destroyed at once inside its own OnDeactive.
struct GoneOnLeaveCase {
    const char* name;
    void (*onDeactive)(ScreenBase*);
    ScreenType next;  // the screen opened while leaving
};
void PrintTo(const GoneOnLeaveCase& c, std::ostream* os) { *os << c.name; }

class ScreenGoneOnLeave : public ScreenTest, public testing::WithParamInterface<GoneOnLeaveCase> {};

TEST_P(ScreenGoneOnLeave, TheLeftScreenIsGoneAndTheNextScreenStillOpens) {
    StartManager();
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    eng::Handle<ScreenBase> home = GameScreenManager::currentScreen;
    // The cast is valid because this fixture registers a RecordingScreen for all four types. The
    // callback is set on the live screen after it has opened, so the loading screen left earlier
    // is not affected.
    static_cast<RecordingScreen*>(home.Get())->onDeactive = GetParam().onDeactive;
    j.clear();

    GameScreenManager::OpenScreen(GetParam().next);
    // Checked without a step: the screen died inside its own OnDeactive, in the middle of
    // OpenScreen. The switch has to go on without touching it or taking it from the pool again.
    EXPECT_FALSE(home);
    ASSERT_TRUE(GameScreenManager::currentScreen);
    EXPECT_NE(GameScreenManager::currentScreen.Id(), home.Id());
    EXPECT_EQ(GameScreenManager::CurrentScreenType, GetParam().next);
    const std::string next(ScreenTypeName(GetParam().next));
    // Compares the name and ":active", which is 7 characters long, and leaves out the type after
    // "@". For ScreenPlay that is 10 + 7 = 17 characters.
    EXPECT_EQ(j.back().substr(0, next.size() + 7), next + ":active");
    // One more frame shows that no deferred destroy meant for the old screen hits the new one.
    Step();
    EXPECT_TRUE(GameScreenManager::currentScreen);
}

// The second case reopens the type being left, whose kept screen has just died, so a new one must
// be built. In the third, CloseAll also destroys the kept loading screen that is about to be
// opened. The lambdas capture nothing, which lets them convert to the plain function pointer in
// the case.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenGoneOnLeave,
    testing::Values(
        GoneOnLeaveCase{"DestroysItsObject", [](ScreenBase* s) { eng::DestroyImmediate(s->GetNode()); },
                        ScreenType::ScreenPlay},
        GoneOnLeaveCase{"DestroysItsObjectAndReopensItsOwnType",
                        [](ScreenBase* s) { eng::DestroyImmediate(s->GetNode()); }, ScreenType::ScreenHome},
        GoneOnLeaveCase{"ClosesEveryScreen", [](ScreenBase*) { GameScreenManager::CloseAll(); },
                        ScreenType::ScreenLoading}),
    [](const testing::TestParamInfo<GoneOnLeaveCase>& c) { return std::string(c.param.name); });

}  // namespace
