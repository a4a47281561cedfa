#pragma once
// The whole play flow on the shipped templates: a 1080 x 1920 screen with the event system, an
// overlay canvas holding the screen manager, a UI camera and a main camera of size 10 at the
// origin (world (x, y) is pixel (540 + 96 x, 960 + 96 y)), the popup manager, the play
// controller and the level loader. Levels open through GameManager::LoadLevel behind the
// transition, and the player acts only through pointer input at the screen points of the
// widgets and seats, frame by frame.

#include <memory>
#include <string>

#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/ui.hpp"
#include "play/flow/screen_play.hpp"
#include "play/play_templates.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "tests/play/finger_rule.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/screen_templates.hpp"

namespace playtest {

class PlayFlowTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        RegisterPlayTemplates();
        RegisterScreenTemplates();  // the other screens' placeholders; the play screen stays ours
        RegisterCommonPopupTemplates();
        eng::Screen::SetSize(1080, 1920);
        scene_->CreateChild("EventSystem")->AddComponent<eng::EventSystem>();
        uiCamera_ = MakeCamera("UICamera");
        scene_->CreateChild("UIManager")->AddComponent<UIManager>()->UICamera = uiCamera_;
        MakeCamera("MainCamera")->SetMain(true);
        control_ = scene_->CreateChild("GameControl")->AddComponent<GameControl>();
        control_->blackPanel = scene_->CreateChild("BlackPanel");
        eng::Node* canvas = eng::Node::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->CreateChild("Popups")->AddComponent<GamePopupManager>();
        eng::Node* screens = canvas->CreateChild("Screens");
        screens->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        screens->AddComponent<GameScreenManager>();

        ConfigManager::OtherConfig.LevelMax = 4;
        ConfigManager::OtherConfig.LevelsMode = {0, 0, 1, 2};
        ConfigManager::OtherConfig.FeatureLevelRequires["Hint"] = 1;
        ConfigManager::OtherConfig.FeatureLevelRequires["Eraser"] = 3;
        client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        client_->UInfo->ListGTTGs = std::make_shared<UserInfo::GTTGList>();
        GTTG energy;
        energy.Name = "TheLuc";
        energy.Val = 5;
        client_->UInfo->ListGTTGs->push_back(energy);
        Hold("Hint", 2);
        Hold("Eraser", 1);
        Step();
    }

    eng::Camera* MakeCamera(const std::string& name) {
        eng::Node* node = eng::Node::Create(name);
        node->SetPosition({0, 0, -10});
        auto* camera = node->AddComponent<eng::Camera>();
        camera->orthographicSize = 10;
        return camera;
    }


    /// Opens campaign level `n` through the loader and lets the transition and the layout run.
    LevelControl* PlayLevel(int n) {
        client_->UInfo->Progress->CurLevel = n - 1;
        GameManager::LoadLevel();
        Steps(75);  // the loader runs 1 s into the transition; the level starts, the strip lays out
        return LevelControl::LevelControlInstance.GetLive();
    }
    ScreenPlay* Screen() const { return ScreenPlay::ScreenPlayInstance.GetLive(); }
    UICharacter* Card(const std::string& name) const { return Screen()->characterViews->Card(name); }
    template <class T>
    T* OnScreen(const std::string& path) const {
        eng::Node* node = Screen()->GetNode()->Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }

    /// The screen point of a widget's centre (an overlay canvas: world is pixels).
    static eng::Vec2 CentreOf(const eng::Node* node) {
        eng::Vec3 corners[4];
        eng::RectTransform::Of(node)->GetWorldCorners(corners);
        return eng::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    eng::Vec2 ScreenOf(const eng::Vec3& world) const {
        const eng::Vec3 p = uiCamera_->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// The finger point that holds a dragged card over world (x, y): the card rides above the
    /// finger by 3 + 0.8 max(finger y, 0).
    eng::Vec2 FingerFor(const eng::Vec3& seat) const {
        return ScreenOf({seat.x, FingerWorldY(seat.y), 0});
    }
    eng::Vec2 ScreenOf(const Seat* seat) const { return ScreenOf(seat->GetNode()->Position()); }

    void Tap(eng::Vec2 point) {
        eng::Input::PressTouch(0, point);
        Step();
        eng::Input::ReleaseTouch(0);
        Step();
    }
    void Tap(const eng::Node* widget) { Tap(CentreOf(widget)); }

    /// Presses the card of `name` in the strip, pulls it up, carries it over `seat` and lets go,
    /// then lets the drop's feedback play out.
    void DragOnto(const std::string& name, const Seat* seat) {
        const eng::Vec2 press = CentreOf(Card(name)->GetNode());
        eng::Input::PressTouch(0, press);
        Step();
        eng::Input::MoveTouch(0, press + eng::Vec2{0, 6});
        Step();
        eng::Input::MoveTouch(0, press + eng::Vec2{0, 20});
        Step();
        eng::Input::MoveTouch(0, FingerFor(seat->GetNode()->Position()));
        Steps(6);
        eng::Input::ReleaseTouch(0);
        Step();
        Steps(90);  // a wrong drop's card comes back after 1.4 s; the strip lays out again
    }

    eng::Camera* uiCamera_ = nullptr;
    GameControl* control_ = nullptr;
};

}  // namespace playtest
