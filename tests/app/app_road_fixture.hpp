#pragma once
// The game as the app starts it (app::StartGame: the layer hooks, the start-up hooks and the
// scene), headless on a manual clock with a 1080 x 1920 screen, the shipped assets, a data
// folder of its own with the preference file in it, and the loopback game server. The player
// acts only through pointer input at the screen points of widgets, cards and seats, frame by
// frame; the outside SDKs are the desktop stand-ins (no ad fills) unless a test installs fakes.
//
// `Restart` ends the process's engine as the app does (the preferences saved, the class-wide
// state of every unit back to a fresh start) and starts a new one on the same data folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads_analytics/ads_analytics_state.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/codec/base64.hpp"
#include "engine/input/input.hpp"
#include "engine/json/json_value.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "game_server_peer.hpp"
#include "game_setup.hpp"
#include "meta/meta_state.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/screen_play.hpp"
#include "play/play_state.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/ui_character.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/zembra_aes.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "player/session/user_info_utils.hpp"
#include "tests/play/finger_rule.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/sdk_state.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace apptest {

class AppRoadTest : public testsupport::EngineTest {
protected:
    static constexpr const char* kDevice = "road-device";

    void SetUp() override {
        unsetenv("ZG_DESKTOP_ADS");  // the desktop ads stand-in never fills here
        ResetAll();
        char pattern[] = "/tmp/app_road_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        key_ = *eng::Base64Decode("MDEyMzQ1Njc4OWFiY2RlZg==");
        peer = std::make_unique<gameserver::GameServerPeer>(key_);
        OpenEngine();
    }
    void TearDown() override {
        CloseEngine();
        peer.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// A new engine on the data folder, with the game's settings of this test.
    void OpenEngine() {
        EngineTest::SetUp();
        eng::Application::SetDataPath(folder_.string());
        ASSERT_TRUE(eng::Prefs::OpenFile((folder_ / "prefs.sqlite").string()));
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        eng::Device::SetUniqueIdentifier(kDevice);
        eng::Screen::SetSize(1080, 1920);
        ZembraAes::Use(key_);
        GameServerSettings::Override("TimeoutScale", "0.02");
        eng::Prefs::SetString("SERVER_URL", peer->BaseUrl());
    }
    /// The engine ends as the app's does: its preferences saved with it, then every unit's
    /// class-wide state back to a fresh process.
    void CloseEngine() {
        if (!engine_) return;
        eng::Prefs::Save();
        Vesmar::VesmarCore::VAction::Workers().WaitIdle();
        EngineTest::TearDown();
        ResetAll();
    }
    /// The process stops and starts again on the same data folder; the game starts again.
    void Restart() {
        CloseEngine();
        OpenEngine();
        Start();
    }
    static void ResetAll() {
        Vesmar::VesmarCore::ResetPublisherSdkState();
        ResetAdsAnalyticsState();
        ResetMetaState();
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
    }

    /// The app's start-up, then its first frame.
    void Start() {
        app::StartGame();
        Step();
    }

    static bool On(ScreenType type) {
        return GameScreenManager::CurrentScreenType == type && GameScreenManager::currentScreen.Live();
    }
    static GameClient* Session() { return GameClient::Instance.GetLive(); }
    static UserInfo* Record() { return Session() ? Session()->UInfo.get() : nullptr; }
    static int64_t Gold() { return UserInfoUtils::GetCurrentGold(Record()); }

    /// Steps until `done` holds, at most `frames` frames, letting other threads run between
    /// frames; false when it did not.
    bool StepFor(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    // ---- Pointer input ----
    /// The screen point of a widget's centre, through the canvas camera.
    static eng::Vec2 CentreOf(const eng::Node* node) {
        eng::Vec3 corners[4];
        eng::RectTransform::Of(node)->GetWorldCorners(corners);
        return eng::RectTransformUtility::WorldToScreenPoint(eng::Camera::Main(), (corners[0] + corners[2]) * 0.5f);
    }
    /// The screen point of a world point, through the main camera.
    static eng::Vec2 ScreenOf(const eng::Vec3& world) {
        const eng::Vec3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Tap(eng::Vec2 point) {
        eng::Input::PressTouch(0, point);
        Step();
        eng::Input::ReleaseTouch(0);
        Step();
    }
    void Tap(const eng::Node* widget) { Tap(CentreOf(widget)); }

    /// The finger point that holds a dragged card over world point `target`: the card rides
    /// above the finger by UICharacter::offetMove + 0.8 max(finger y, 0).
    static eng::Vec2 FingerFor(const eng::Vec3& target) {
        return ScreenOf({target.x, playtest::FingerWorldY(target.y), 0});
    }

    // ---- The road ----
    /// From the loading screen to the home screen, whose panel has filled.
    void ReachHome() {
        ASSERT_TRUE(StepUntil([] { return On(ScreenType::ScreenHome); }));
        Step();  // a new screen starts after its first activation; its Start fills the panel
        ASSERT_NE(HomePanel::Instance.GetLive(), nullptr);
    }
    /// Taps the shown play button of the home panel.
    void TapPlay() {
        HomePanel* panel = HomePanel::Instance.GetLive();
        ASSERT_NE(panel, nullptr);
        for (const auto& node : panel->playBtn) {
            if (!node->ActiveInHierarchy()) continue;
            Tap(node.Get());
            return;
        }
        FAIL() << "no play button shown";
    }
    /// From home, the play button: the transition, then the play screen with the level whose
    /// cards have laid out.
    LevelControl* OpenLevelFromHome() {
        TapPlay();
        if (!StepFor(600, [] { return LevelControl::LevelControlInstance.Live() && !PopupTransition::Instance.Live(); }))
            return nullptr;
        Steps(30);  // the card strip lays out
        return LevelControl::LevelControlInstance.GetLive();
    }
    static UICharacter* Card(const std::string& name) {
        ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive();
        return screen && screen->characterViews.Get() ? screen->characterViews->Card(name) : nullptr;
    }
    /// Presses the card of `name` in the strip, pulls it up, carries it over `seat` (following
    /// the camera as it moves) and lets go, then lets the drop's feedback play out.
    void DragOnto(const std::string& name, const Seat* seat) {
        UICharacter* card = Card(name);
        ASSERT_NE(card, nullptr) << "no card " << name;
        const eng::Vec2 press = CentreOf(card->GetNode());
        eng::Input::PressTouch(0, press);
        Step();
        eng::Input::MoveTouch(0, press + eng::Vec2{0, 6});
        Step();
        eng::Input::MoveTouch(0, press + eng::Vec2{0, 20});
        Step();
        for (int i = 0; i < 8; ++i) {
            eng::Input::MoveTouch(0, FingerFor(seat->GetNode()->Position()));
            Step();
        }
        eng::Input::ReleaseTouch(0);
        Step();
        Steps(90);  // a wrong drop's card comes back after 1.4 s; the strip lays out again
    }
    /// True when a press at the centre of the card of `name` reaches the card (the strip
    /// shows it inside its viewport).
    static bool CardInView(const std::string& name) {
        UICharacter* card = Card(name);
        if (!card || card->isSited) return false;
        const std::vector<eng::RaycastResult> hits = eng::EventSystem::RaycastAll(CentreOf(card->GetNode()));
        return !hits.empty() && hits.front().node.Get() && hits.front().node->IsChildOf(card->GetNode());
    }
    /// Drags the card of every empty seat onto it, as a player would: each time a card the
    /// strip shows, until every seat is filled.
    void SolveByDrags(LevelControl* level) {
        std::vector<const Seat*> open;
        for (const auto& [character, seat] : level->SeatDics())
            if (const Seat* s = seat.GetLive(); s && s->isEmpty) open.push_back(s);
        ASSERT_FALSE(open.empty());
        while (!open.empty()) {
            auto next = std::find_if(open.begin(), open.end(), [](const Seat* s) { return CardInView(s->Character); });
            ASSERT_NE(next, open.end()) << "no card of an empty seat is in view";
            const Seat* seat = *next;
            DragOnto(seat->Character, seat);
            ASSERT_FALSE(seat->isEmpty) << seat->Character << " was not seated by the drag";
            open.erase(next);
        }
    }
    /// The first descendant of `root` named `name`, depth first.
    static eng::Node* Descendant(eng::Node* root, const std::string& name) {
        for (eng::Node* child : root->Children()) {
            if (child->Name() == name) return child;
            if (eng::Node* found = Descendant(child, name)) return found;
        }
        return nullptr;
    }
    /// Taps the end-of-level popup's button `name` once it has appeared.
    void TapEndPopup(const std::string& name) {
        ASSERT_TRUE(StepFor(120, [] { return GamePopupBase::IsOpen(PopupEndGame::Instance); }));
        Steps(40);  // its appear animation
        eng::Node* button = Descendant(PopupEndGame::Instance->GetNode(), name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->ActiveInHierarchy()) << name;
        Tap(button);
    }

    /// The saved player record (the preference store's text), as JSON; null when none.
    static eng::Json SavedRecord() {
        const std::string text = eng::Prefs::GetString(std::string("UserInfo_") + kDevice);
        if (text.empty()) return nullptr;
        return eng::Json::parse(text, nullptr, false);
    }
    /// The amount of material `name` in a saved record (0 when absent).
    static int64_t SavedMaterial(const eng::Json& record, const std::string& name) {
        if (!record.is_object() || !record.contains("ListMaterials") || !record["ListMaterials"].is_array()) return 0;
        for (const eng::Json& entry : record["ListMaterials"])
            if (entry.value("Name", "") == name) return entry.value("Num", int64_t{0});
        return 0;
    }

    std::filesystem::path folder_;
    eng::Bytes key_;
    std::unique_ptr<gameserver::GameServerPeer> peer;
};

}  // namespace apptest
