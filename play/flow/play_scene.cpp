#include "play/flow/play_scene.hpp"

#include "engine/scene/node.hpp"
#include "play/flow/game_manager.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/tutorial/tutorial_manager.hpp"

void BuildPlayScene(eng::Node* parent) {
    eng::Node* gameManager = parent->CreateChild("GameManager");
    gameManager->AddComponent<GameManager>()->levelRoot = gameManager->CreateChild("LevelRoot");
    parent->CreateChild("GameControl")->AddComponent<GameControl>();
    parent->CreateChild("TutorialManager")->AddComponent<TutorialManager>();
}
