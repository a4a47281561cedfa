// One engine frame of the shipped play screen on the largest shipped level while a card is
// dragged by the finger through the event system: the finger moves every frame, the card follows
// it, the fixed step looks for the seat under the card and previews the card there, the clue rows,
// the card strip, the hearts and the power-up buttons are live. The target is under 150
// microseconds (under 1% of a 60 frames/s frame).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/screen_play.hpp"
#include "play/play_state.hpp"
#include "play/play_templates.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/ui_character.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "player/config/config_manager.hpp"
#include "player/model/user_info.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/screen_templates.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

// The shipped level with the most seats.
std::string LargestLevel() {
    std::string best = "L1";
    size_t most = 0;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::AssetFolder() / "Level")) {
        const std::string name = entry.path().stem().string();
        auto tpl = eng::Resources::Load<eng::TemplateAsset>("Level/" + name);
        const size_t seats = tpl ? tpl->Root()->GetComponentsInChildren<Seat>(true).size() : 0;
        if (seats > most) most = seats, best = name;
    }
    return best;
}

struct PlayScene {
    std::unique_ptr<eng::Engine> engine;
    bool dragging = false;

    PlayScene() {
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        engine = std::make_unique<eng::Engine>(std::move(options));
        eng::Screen::SetSize(1080, 1920);
        RegisterPlayTemplates();
        ConfigManager::ResouceLoadLocalize();
        eng::Node* scene = eng::Node::Create("Scene");
        scene->CreateChild("EventSystem")->AddComponent<eng::EventSystem>();
        auto* client = scene->CreateChild("GameClient")->AddComponent<GameClient>();
        client->UInfo = std::make_shared<UserInfo>();
        client->UInfo->Progress = std::make_shared<ProgressData>();
        const std::string level = LargestLevel();
        client->UInfo->Progress->CurLevel = std::stoi(level.substr(1)) - 1;
        auto* manager = scene->CreateChild("GameManager")->AddComponent<GameManager>();
        manager->levelRoot = scene->CreateChild("LevelRoot");
        scene->CreateChild("GameControl")->AddComponent<GameControl>();
        eng::Node* cameraNode = eng::Node::Create("UICamera");
        cameraNode->SetPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<eng::Camera>();
        camera->orthographicSize = 10;
        scene->CreateChild("UIManager")->AddComponent<UIManager>()->UICamera = camera;

        eng::Node* canvas = eng::Node::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::Node* screens = canvas->CreateChild("Screens");
        screens->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
        screens->AddComponent<GameScreenManager>();
        RegisterScreenTemplates();
        engine->RunFrames(1, 1.0 / 60.0);
        GameScreenManager::OpenScreen(ScreenType::ScreenPlay);  // the shipped play screen
        UICharacterViews* views = ScreenPlay::ScreenPlayInstance->characterViews.Get();

        eng::Resources::InstantiateTemplate("Level/" + level, manager->LevelRoot());
        engine->RunFrames(10, 1.0 / 60.0);
        // The finger presses the first card of the strip and pulls it up out of the strip.
        UICharacter* card = views->Card(views->CharacterNames.front());
        eng::Vec3 corners[4];
        eng::RectTransform::Of(card->GetNode())->GetWorldCorners(corners);
        const eng::Vec2 press{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        eng::Input::PressTouch(0, press);
        engine->RunFrames(1, 1.0 / 60.0);
        eng::Input::MoveTouch(0, press + eng::Vec2{0, 20});
        engine->RunFrames(1, 1.0 / 60.0);
        eng::Input::MoveTouch(0, {540, 700});
        engine->RunFrames(10, 1.0 / 60.0);  // the card comes up from the strip to the finger
        dragging = card && UICharacter::CharacterSelection.Live();
    }
    ~PlayScene() {
        eng::Input::ReleaseTouch(0);
        engine.reset();
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
    }
};

void BM_PlayFrameWhileDragging(benchmark::State& state) {
    PlayScene scene;
    if (!scene.dragging) {
        state.SkipWithError("no card is dragged");
        return;
    }
    const GameControl* control = GameControl::GameControlInstance.Get();
    int frame = 0;
    int64_t overSeat = 0;
    for (auto _ : state) {
        // The finger sweeps across the board row, over the seats and between them.
        const float x = 340 + static_cast<float>(frame++ % 40) * 10;
        eng::Input::MoveTouch(0, {x, 700});
        scene.engine->StepFrame(1.0 / 60.0);
        overSeat += control->SeatNearest() != nullptr;
    }
    if (frame >= 40 && overSeat == 0) state.SkipWithError("the card never reached a seat");
    state.counters["overSeat"] = benchmark::Counter(static_cast<double>(overSeat) / static_cast<double>(frame));
}
BENCHMARK(BM_PlayFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
