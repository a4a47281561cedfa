/*
 * Builds the play nodes under a given parent: the level manager, wired to its level root, and a
 * sibling node for the game controller.
 */
#include "play/flow/play_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "play/flow/game_manager.hpp"
#include "play/puzzle/game_control.hpp"

void BuildPlayScene(eng::Node* parent) {
    eng::Node* gameManager = parent->CreateChild("GameManager");
    gameManager->AddComponent<GameManager>()->levelRoot = gameManager->CreateChild("LevelRoot");
    parent->CreateChild("GameControl")->AddComponent<GameControl>();
}
