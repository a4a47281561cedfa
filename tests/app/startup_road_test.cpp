// The game's road on the scene the app builds, headless on a manual clock: a fresh install starts
// on the loading screen, logs in against the loopback game server (or starts offline with its
// port closed), reaches home, and the home panel's play button opens the play screen with
// level 1 loaded.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/codec/base64.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "game_server_peer.hpp"
#include "game_setup.hpp"
#include "meta/meta_state.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/screen_loading.hpp"
#include "play/play_state.hpp"
#include "play/puzzle/level_control.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/zembra_aes.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

class StartupRoadTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAll();
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        eng::Device::SetUniqueIdentifier("road-device");
        eng::Screen::SetSize(1080, 1920);
        const eng::Bytes key = *eng::Base64Decode("MDEyMzQ1Njc4OWFiY2RlZg==");
        ZembraAes::Use(key);
        GameServerSettings::Override("TimeoutScale", "0.02");
        peer = std::make_unique<gameserver::GameServerPeer>(key);
        eng::Prefs::SetString("SERVER_URL", peer->BaseUrl());
    }
    void TearDown() override {
        EngineTest::TearDown();
        peer.reset();
        ResetAll();
    }
    static void ResetAll() {
        ResetMetaState();
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
    }

    void Start() {
        app::InstallLayerHooks();
        app::BuildScene();
        Step();
    }
    static bool On(ScreenType type) { return GameScreenManager::CurrentScreenType == type && GameScreenManager::currentScreen.Live(); }
    static int64_t Gid() { return GameClient::Instance.GetLive() ? GameClient::Instance->GID : 0; }

    /// Taps the centre of `node`'s rectangle with a finger, through the input and event systems.
    void Tap(eng::Node* node) {
        eng::Vec3 corners[4];
        node->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
        const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        const eng::Vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(eng::Camera::Main(), centre);
        eng::Input::PressTouch(0, screen);
        Step();
        eng::Input::ReleaseTouch(0);
        Step();
    }
    /// Taps the shown play button of the home panel.
    void PressPlay() {
        HomePanel* panel = HomePanel::Instance.GetLive();
        ASSERT_NE(panel, nullptr);
        for (const auto& node : panel->playBtn) {
            if (!node->ActiveInHierarchy()) continue;
            Tap(node.Get());
            return;
        }
        FAIL() << "no play button shown";
    }
    /// From home, the play button: the transition, then the play screen with level 1.
    void PlaysLevelOne() {
        PressPlay();
        ASSERT_TRUE(StepUntil([] { return LevelControl::LevelControlInstance.Live(); }));
        EXPECT_TRUE(On(ScreenType::ScreenPlay));
        EXPECT_EQ(LevelControl::LevelControlInstance->GetNode()->Name().rfind("L1", 0), 0u)
            << LevelControl::LevelControlInstance->GetNode()->Name();
    }

    std::unique_ptr<gameserver::GameServerPeer> peer;
};

TEST_F(StartupRoadTest, AFreshInstallLogsInReachesHomeAndPlaysLevelOne) {
    Start();
    ASSERT_TRUE(On(ScreenType::ScreenLoading));
    EXPECT_NE(GameScreenManager::currentScreen->GetNode()->GetComponent<Zembra::GUI::ScreenLoading>(), nullptr);
    ASSERT_TRUE(StepUntil([] { return On(ScreenType::ScreenHome); }));
    ASSERT_EQ(peer->Requests().size(), 1u);
    EXPECT_EQ(peer->Requests()[0].record["DeviceID"], "road-device");
    EXPECT_EQ(peer->Requests()[0].record["UInfo"]["GID"], 0);
    EXPECT_EQ(Gid(), 1001);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "road-device");
    Step();  // a new screen starts after its first activation; its Start fills the panel
    ASSERT_NE(HomePanel::Instance.GetLive(), nullptr);
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 1");
    PlaysLevelOne();
}

TEST_F(StartupRoadTest, WithThePortClosedTheGameStartsOfflineAndPlays) {
    peer->Close();
    Start();
    ASSERT_TRUE(StepUntil([] { return On(ScreenType::ScreenHome); }));
    EXPECT_EQ(Gid(), 0);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "");
    PlaysLevelOne();
}

}  // namespace
