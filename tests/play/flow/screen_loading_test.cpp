// The loading screen's road to the home screen against the loopback game server: the scaled
// wait before the login, the login's two reports (answer or failure, and the real-time
// watchdog) in either order, an offline start, and the developer login screen.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "play/flow/screen_loading.hpp"
#include "play/flow/screen_login.hpp"
#include "server/server_fixture.hpp"

namespace {

/// A home screen that notes each activation.
class RecordingHome : public Zembra::GUI::ScreenBase {
public:
    // Has to be set before the first activation, because OnActive writes through it; the template
    // builder in SetUp does so as it adds the component.
    testsupport::Journal* journal = nullptr;
    void OnActive() override {
        journal->push_back("home");
        ScreenBase::OnActive();
    }
};

class ScreenLoadingTest : public servertest::ServerTest {
protected:
    // The journal is cleared last, so that nothing noted during the set-up counts in the tests,
    // which compare the whole journal and not just its tail.
    void SetUp() override {
        ServerTest::SetUp();
        Zembra::GUI::ScreenLoading::RegisterTemplate();
        // Registers a builder under the home screen's own template path, so that opening
        // ScreenHome yields a RecordingHome tied to this fixture's journal. A second opening of
        // home then shows up as a second "home" entry.
        eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenHome), [this] {
            auto root = eng::Node::CreateDetached("ScreenHome");
            root->AddComponent<RecordingHome>()->journal = &j;
            return root;
        });
        Server();
        j.clear();
    }

    /// Opens the loading screen afresh (as the start-up and every restart do).
    Zembra::GUI::ScreenLoading* OpenLoading() {
        GameScreenManager::CloseAll();
        GameScreenManager::OpenScreen(ScreenType::ScreenLoading);
        return GameScreenManager::currentScreen.Get()->GetNode()->GetComponent<Zembra::GUI::ScreenLoading>();
    }
    // Static, so that the tests can hand it to StepUntil as a plain function, with no capture.
    static bool AtHome() { return GameScreenManager::CurrentScreenType == ScreenType::ScreenHome; }
    /// Steps `seconds` of the manual clock in frames of 1/60 s.
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60)); }
};

TEST_F(ScreenLoadingTest, TheLoginStartsAfterTheWaitAndItsAnswerOpensHomeOnce) {
    Zembra::GUI::ScreenLoading* loading = OpenLoading();
    ASSERT_NE(loading, nullptr);
    EXPECT_FLOAT_EQ(loading->loadingSlider->Value(), 0);
    // 1.7 s is 102 frames, 0.1 s short of the 1.8 s wait: the slider has moved but no request may
    // have gone out.
    StepSeconds(1.7);
    EXPECT_TRUE(peer->Requests().empty()) << "the login waits 1.8 s of game time";
    EXPECT_GT(loading->loadingSlider->Value(), 0);
    ASSERT_TRUE(StepUntil(AtHome));
    // An ASSERT and not an EXPECT, because the next lines index the first request.
    ASSERT_EQ(peer->Requests().size(), 1u);
    EXPECT_EQ(peer->Requests()[0].name, "RequestLogin");
    EXPECT_EQ(peer->Requests()[0].record["DeviceID"], sessiontest::kProfile);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), sessiontest::kProfile);
    EXPECT_EQ(Server()->DeviceID, sessiontest::kProfile);
    EXPECT_EQ(Server()->GID, 1001);
    // 11 s is 660 frames, enough for the 10 s watchdog to report after the answer. A report that
    // opened home again would add a second entry to the journal.
    StepSeconds(11);  // the watchdog reports too, and the slider is full
    EXPECT_EQ(j, testsupport::Journal{"home"});
    EXPECT_FLOAT_EQ(loading->loadingSlider->Value(), 100);
}

TEST_F(ScreenLoadingTest, AnAnswerAfterTheWatchdogLogsInButLeavesTheScreenAlone) {
    // The watchdog runs out after 50 ms and the answer comes after 300 ms, which forces the order
    // this test is about. Both are arranged before the screen opens.
    GameServerSettings::Override("LoginWatchdogSeconds", "0.05");
    peer->Enqueue(gameserver::Late(std::chrono::milliseconds(300)));
    OpenLoading();
    ASSERT_TRUE(StepUntil(AtHome));
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "") << "the watchdog's report is no login";
    // Leaving home makes a wrong reaction visible: if the late answer opened home again, both the
    // current screen and the journal would show it.
    GameScreenManager::OpenScreen(ScreenType::ScreenPlay);  // the player moved on meanwhile
    // The GID of 1001 comes with the answer, so it marks the moment the late login has been
    // applied.
    ASSERT_TRUE(StepUntil([&] { return Server()->GID == 1001; }));
    Step();
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenPlay);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), sessiontest::kProfile);
    EXPECT_EQ(j, testsupport::Journal{"home"});
}

TEST_F(ScreenLoadingTest, WithoutAnAnswerTheWatchdogOpensHomeAndTheLaterFailureChangesNothing) {
    peer->Enqueue(gameserver::Stall());
    OpenLoading();
    // 2 s passes the 1.8 s wait, so the login and its watchdog have been running for about 0.2 s
    // when the next step begins.
    StepSeconds(2);
    ASSERT_TRUE(peer->WaitForRequests(1));
    // Now 11.5 s after opening, the watchdog has counted about 9.7 s of its 10. The further 0.5 s
    // below takes it to about 10.2 s, past the limit.
    StepSeconds(9.5);
    EXPECT_FALSE(AtHome()) << "the watchdog waits 10 s of real time after the login started";
    StepSeconds(0.5);
    EXPECT_TRUE(AtHome());
    // The request's own time-out (scaled down in these tests) ends it with a failure later.
    for (int i = 0; i < 100; ++i) {
        // Each round pairs a frame with a real pause of 10 ms, at least 1 s in all, since the
        // request's time-out needs wall-clock time that stepping the manual clock does not
        // provide.
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(j, testsupport::Journal{"home"});
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "");
}

TEST_F(ScreenLoadingTest, WithThePortClosedHomeOpensOnTheDefaultRecord) {
    peer->Close();
    OpenLoading();
    ASSERT_TRUE(StepUntil(AtHome));
    // An offline start counts as logged on and plays on the default record with its 100 gold, yet
    // no DeviceID is saved, as that takes a login report.
    EXPECT_TRUE(Server()->IsLogon);
    EXPECT_EQ(Material("Gold"), 100);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "");
    StepSeconds(11);
    EXPECT_EQ(j, testsupport::Journal{"home"});
}

TEST_F(ScreenLoadingTest, ARejectedOrFailedLoginStillOpensHome) {
    struct Case {
        const char* name;
        gameserver::Step step;
        std::string toast;
        std::string savedId;  // a rejected answer still reports a login
    };
    const Case cases[] = {
        {"error code 3", gameserver::ErrorCode(3, "[LOCAL]NetworkError"), "Network error", sessiontest::kProfile},
        {"HTTP 500", gameserver::HttpError(500), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a saved DeviceID behind; without this the HTTP 500 case, which
        // expects an empty one, would read the value of the case before it.
        eng::Prefs::DeleteKey("DeviceID");
        j.clear();
        peer->Enqueue(c.step);
        OpenLoading();
        ASSERT_TRUE(StepUntil(AtHome));
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(eng::Prefs::GetString("DeviceID"), c.savedId);
        EXPECT_EQ(j, testsupport::Journal{"home"});
        // Letting the watchdog run out here keeps its report from falling into the next case.
        StepSeconds(11);  // the watchdog's report
    }
}

TEST_F(ScreenLoadingTest, EveryActivationRunsTheRoadAgain) {
    OpenLoading();
    ASSERT_TRUE(StepUntil(AtHome));
    GameScreenManager::OpenScreen(ScreenType::ScreenLoading);  // a restart reuses the screen
    // 1 s is shorter than the 1.8 s wait, so home must still be closed: the second activation
    // starts the wait from the beginning and later sends a login of its own.
    StepSeconds(1);
    EXPECT_FALSE(AtHome());
    ASSERT_TRUE(StepUntil(AtHome));
    EXPECT_EQ(peer->Requests().size(), 2u);
    EXPECT_EQ(j, (testsupport::Journal{"home", "home"}));
}

#if ZG_DEVELOPER_TOOLS
TEST_F(ScreenLoadingTest, TheDeveloperLoginTrimsTheTypedIdAndIgnoresABlankField) {
    using Zembra::GUI::Vexton::ScreenLogin;
    ScreenLogin::RegisterTemplate();
    // Stored before the screen opens, because the field is expected to show the saved id on
    // opening.
    eng::Prefs::SetString("DeviceID", "saved-id");
    GameScreenManager::OpenScreen(ScreenType::ScreenLogin);
    auto* login = GameScreenManager::currentScreen.Get()->GetNode()->GetComponent<ScreenLogin>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->deviceID->GetText(), "saved-id");
    login->deviceID->SetText(" \t ");
    login->OnBtnLoginClick();
    // Thirty frames give a wrongly sent login the chance to show up before the list of requests is
    // checked.
    StepSeconds(0.5);
    EXPECT_TRUE(peer->Requests().empty());
    login->deviceID->SetText("  dev-7 ");
    login->OnBtnLoginClick();
    ASSERT_TRUE(StepUntil(AtHome));
    // Being the first request, it also confirms that the click on the blank field sent nothing.
    EXPECT_EQ(peer->Requests().at(0).record["DeviceID"], "dev-7");
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "dev-7");
}
#endif

}  // namespace
