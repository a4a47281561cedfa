// The restart routine and the three popups the server can demand, on a scene with the popup and
// screen managers, the common popup templates and small localisation tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/resources.hpp"
#include "engine/scene/time.hpp"
#include "session_fixture.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"
#include "ui_framework/screens/screen_templates.hpp"

namespace {

using Zembra::GUI::PopupConfirm;
using Zembra::GUI::PopupMessage;
using Zembra::GUI::PopupNetworkLoading;

// Plays restarts and server notices through real popup and screen managers, stepping frames and
// reading what the player would see. SetUp registers the language tables as text assets and starts
// the managers and the session. A notice is then answered by calling its Yes handler, and the
// effect is read as a running routine, an opened address or a quit request. Tables, language and
// current screen are static state shared with the code under test, so they must be loaded before
// the managers start. Registering a path again replaces its text, which lets a test prove that a
// table was read anew.
void TextAsset(const std::string& path, std::string text) {
    eng::Resources::RegisterAsset(path, [text] { return std::make_shared<eng::TextAsset>(text); });
}

class GameClientRestartTest : public sessiontest::SessionTest {
protected:
    // The order matters: tables are registered before they are loaded, the language is chosen once
    // they are there, and the templates exist before the managers that open popups and screens.
    void SetUp() override {
        SessionTest::SetUp();
        TextAsset("Localization",
                  "KEY,English,French\n"
                  "RestartGame,Restarting,Redemarrage\n"
                  "Greeting,Hello,Bonjour\n"
                  "ok,OK,OK\n"
                  "client_upgrade_notify_desc,A new version is out,Nouvelle version\n"
                  "client_upgrade_notify_title,Update,Mise a jour\n"
                  "config_upgrade_notify_desc,The game data changed,Donnees changees\n"
                  "config_upgrade_notify_title,Notice,Avis\n");
        TextAsset("Localization_Clue", "KEY,English,French\nClue_L1,Alice sits left,Alice a gauche\n");
        ConfigManager::ResouceLoadLocalize();
        ConfigManager::InitLanguage();
        // The address the version notice falls back to when it does not accept the server's.
        ConfigManager::OtherConfig.AndroidStore = "https://store.example.test/app";
        RegisterCommonPopupTemplates();
        RegisterScreenTemplates();
        popupsNode = eng::Node::Create("Popups");
        popupsNode->AddComponent<GamePopupManager>();
        eng::Node::Create("Screens")->AddComponent<GameScreenManager>();
        Session();
        Step();  // the managers start: the loading screen opens
    }
    /// Frames of 1/60 s real time covering `seconds`.
    void RunFor(double seconds) { Steps(static_cast<int>(seconds * 60 + 0.5)); }
    // Null when no confirmation popup exists, so tests assert on the result before using it.
    static PopupConfirm* Confirm() { return PopupConfirm::Instance.Get(); }

    eng::Node* popupsNode = nullptr;
};

TEST_F(GameClientRestartTest, RestartWaitsOneRealSecondThenClosesEverythingAndReopensTheLoadingScreen) {
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    // Handles let the test ask after the restart whether the screen and popup still exist, which a
    // raw pointer could not tell.
    eng::Handle<Zembra::GUI::ScreenBase> home = GameScreenManager::currentScreen;
    eng::Handle<PopupConfirm> question = PopupConfirm::Create("Quit?", [] {}, [] {});
    // Written straight to the preferences, because ConfigManager::SetLanguage would itself start a
    // restart.
    eng::Prefs::SetString("language", "French");  // as a language change does before it restarts
    // The new table changes the French greeting from Bonjour to Salut, so Salut can appear only if
    // the table is read again.
    TextAsset("Localization", "KEY,English,French\nRestartGame,Restarting,Redemarrage\nGreeting,Hi,Salut\n");

    eng::Time::SetTimeScale(0);  // a paused game restarts all the same
    Session()->RestartGame();
    Session()->RestartGame();  // one at a time: the second request is ignored
    EXPECT_EQ(Session()->RunningRoutineCount(), 1);
    ASSERT_TRUE(PopupNetworkLoading::Instance);
    // Still the English text: the new language applies only once the routine reloads the tables.
    EXPECT_EQ(PopupNetworkLoading::Instance->lbLoading->GetText(), "Restarting");
    EXPECT_EQ(PopupNetworkLoading::Instance->TimeSinceRequest, 20);

    // 54 frames, or 0.9 s: the wait is not over, so nothing may have closed or reloaded yet.
    RunFor(0.9);
    EXPECT_TRUE(question && !question->IsClosing());
    EXPECT_TRUE(home);
    EXPECT_EQ(Localization::Get("Greeting"), "Hello");

    // 12 more frames bring the total to 1.1 s, just past the wait.
    RunFor(0.2);
    // A popup may take some frames to close, so closing and gone both count here, while the old
    // screen must be gone.
    EXPECT_TRUE(!question || question->IsClosing());
    EXPECT_TRUE(home.IsAbsent());
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenLoading);
    ASSERT_TRUE(GameScreenManager::currentScreen);
    EXPECT_NE(GameScreenManager::currentScreen.Get(), home.Get());
    EXPECT_TRUE(PopupNetworkLoading::Instance.IsAbsent());
    EXPECT_EQ(ConfigManager::language, "French");
    EXPECT_EQ(Localization::Get("Greeting"), "Salut");  // the tables were read again
    EXPECT_EQ(Localization::Get("Clue_L1"), "Alice a gauche");

    // The routine may outlast the opening of the screen by a frame or so, hence its end is checked
    // after two more.
    Step();
    Step();
    EXPECT_EQ(Session()->RunningRoutineCount(), 0);
    EXPECT_NE(Session()->UInfo, nullptr);  // the session and its record stay
    EXPECT_EQ(GameClient::Instance.Get(), Session());
}

TEST_F(GameClientRestartTest, ConfigurationNoticeRestartsTheGame) {
    Session()->ShowConfigVersionUpdatePopup();
    PopupConfirm* notice = Confirm();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->lblContent->GetText(), "The game data changed");
    EXPECT_EQ(notice->titleText->GetText(), "Notice");
    // The player cannot decline this notice, so only the Yes button is offered.
    EXPECT_FALSE(notice->btnCancel->GetNode()->ActiveSelf());
    notice->OnYesClick();
    // No frame is stepped after the click: the routine and its loading popup must start at once.
    EXPECT_EQ(Session()->RunningRoutineCount(), 1);
    EXPECT_TRUE(PopupNetworkLoading::Instance);
}

TEST_F(GameClientRestartTest, LanguageChangeRestartsTheLiveSession) {
    ConfigManager::SetLanguage("French");
    EXPECT_EQ(Session()->RunningRoutineCount(), 1);
    EXPECT_TRUE(PopupNetworkLoading::Instance);
    // 66 frames take the routine past its one-second wait. The table was not replaced in this
    // test, so the greeting is the original Bonjour.
    RunFor(1.1);
    EXPECT_EQ(Localization::Get("Greeting"), "Bonjour");
}

TEST_F(GameClientRestartTest, VersionNoticeOpensOnlyASecureOrStoreAddress) {
    struct Case {
        const char* url;
        const char* opened;
    };
    // An https or market address is opened as given. Plain http, a script address and an empty
    // text all lead to the configured store page instead.
    const Case cases[] = {
        {"https://store.example.test/new", "https://store.example.test/new"},
        {"market://details?id=game", "market://details?id=game"},
        {"http://plain.example.test/", "https://store.example.test/app"},
        {"javascript:alert(1)", "https://store.example.test/app"},
        {"", "https://store.example.test/app"},
    };
    for (const Case& c : cases) {
        // Opened addresses pile up over the whole loop, so only those added after this count
        // belong to the current case.
        const size_t before = eng::Application::OpenedUrls().size();
        Session()->ShowGameVersionUpdadePopup(c.url);
        PopupConfirm* notice = Confirm();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->lblContent->GetText(), "A new version is out");
        EXPECT_EQ(notice->titleText->GetText(), "Update");
        notice->OnYesClick();
        // Held in a local so that both iterators below belong to the same vector.
        const std::vector<std::string> urls = eng::Application::OpenedUrls();
        // Comparing whole lists also requires that one click opens exactly one address.
        EXPECT_EQ(std::vector<std::string>(urls.begin() + static_cast<std::ptrdiff_t>(before), urls.end()),
                  std::vector<std::string>{c.opened})
            << c.url;
    }
}

TEST_F(GameClientRestartTest, MessageNoticeQuitsTheApp) {
    Session()->ShowPopupMessageAndQuit("Your account is closed");
    PopupConfirm* notice = Confirm();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->lblContent->GetText(), "Your account is closed");
    // This notice is given no title, so the title object is hidden rather than left showing
    // template text.
    EXPECT_FALSE(notice->titleText->GetNode()->ActiveSelf());
    // Showing the message must not quit by itself; the player gets to read it first.
    EXPECT_FALSE(eng::Application::QuitRequested());
    notice->OnYesClick();
    EXPECT_TRUE(eng::Application::QuitRequested());
}

}  // namespace
