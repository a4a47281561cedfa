// One engine frame of the play screen on the largest shipped level while a card is dragged: the
// finger moves every frame, the card follows it, the fixed step looks for the seat under the card
// and previews the card there, the clue rows and the card strip are live. The target is under
// 150 microseconds (under 1% of a 60 frames/s frame).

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
#include "ui_framework/ui_framework_state.hpp"

namespace {

std::shared_ptr<eng::TemplateAsset> RowTemplate() {
    auto root = eng::Node::CreateDetached("Row");
    root->AddComponent<eng::RectTransform>();
    auto* text = root->CreateChild("Text")->AddComponent<eng::Text>();
    auto* story = root->AddComponent<UIStoryText>();
    story->text = text;
    auto* row = root->AddComponent<UIClue>();
    row->clueText = story;
    row->completeClues.emplace_back(root->CreateChild("Done"));
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

std::shared_ptr<eng::TemplateAsset> SlotTemplate() {
    auto root = eng::Node::CreateDetached("Slot");
    root->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 150});
    auto* slot = root->AddComponent<UICharacterSlot>();
    eng::Node* cardNode = root->CreateChild("Card");
    cardNode->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 150});
    cardNode->AddComponent<eng::Image>();
    auto* card = cardNode->AddComponent<UICharacter>();
    cardNode->AddComponent<UICharacterDragger>();
    card->Avatar = cardNode->CreateChild("Avatar")->AddComponent<eng::Image>();
    slot->UICharacter = card;
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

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
        auto* screen = canvas->AddComponent<ScreenPlay>();
        auto* clues = canvas->CreateChild("Clues")->AddComponent<UIClueViews>();
        clues->gird = clues->GetNode()->CreateChild("Rows");
        clues->clueTemplate = RowTemplate();
        screen->clueViews = clues;
        eng::Node* strip = canvas->CreateChild("Strip");
        strip->AddComponent<eng::RectTransform>()->SetSizeDelta({600, 200});
        auto* views = strip->AddComponent<UICharacterViews>();
        views->grid = strip->CreateChild("Grid");
        views->grid->AddComponent<eng::RectTransform>();
        views->seatHolders = canvas->CreateChild("SeatHolders");
        views->characterSlotTemplate = SlotTemplate();
        screen->characterViews = views;

        eng::Resources::InstantiateTemplate("Level/" + level, manager->LevelRoot());
        engine->RunFrames(10, 1.0 / 60.0);
        UICharacter* card = views->Card(views->CharacterNames.front());
        UICharacter::CharacterSelection = card;
        eng::Input::PressTouch(0, {540, 700});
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
