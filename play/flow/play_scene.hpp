#pragma once
// The play subsystem's part of the one scene: the level loader with its level root, the play
// controller and the tutorial manager, made once under `parent`.

namespace eng {
class Node;
}

/// Makes the "GameManager" (with its "LevelRoot"), "GameControl" and "TutorialManager" nodes.
void BuildPlayScene(eng::Node* parent);
