#include "play/flow/play_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "play/flow/game_manager.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

namespace {

constexpr const char* kTutorialTemplate = "UI/Tutorial/TutorialManager";

/// The tutorial manager with its overlays, on the UI's top layer so the overlays draw over the
/// screens; under `parent` without a UI manager.
void BuildTutorials(eng::Node* parent) {
    const UIManager* ui = UIManager::UIManagerInstance.GetLive();
    eng::Node* layer = ui && ui->UILayerTop.Live() ? ui->UILayerTop.Get() : parent;
    if (eng::Resources::HasTemplate(kTutorialTemplate) && eng::Resources::InstantiateTemplate(kTutorialTemplate, layer))
        return;
    eng::Log::Error(std::string("BuildPlayScene: no template ") + kTutorialTemplate +
                    "; the tutorials have no overlays");
    parent->CreateChild("TutorialManager")->AddComponent<TutorialManager>();
}

}  // namespace

void BuildPlayScene(eng::Node* parent) {
    eng::Node* gameManager = parent->CreateChild("GameManager");
    gameManager->AddComponent<GameManager>()->levelRoot = gameManager->CreateChild("LevelRoot");
    parent->CreateChild("GameControl")->AddComponent<GameControl>();
    BuildTutorials(parent);
}
