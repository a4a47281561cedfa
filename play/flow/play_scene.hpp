#pragma once
// The play subsystem's part of the one scene: the level loader with its level root and the play
// controller, made once under `parent`, and the tutorial manager with its two overlays from
// "UI/Tutorial/TutorialManager", on the UI's top layer (under `parent` without a UI manager).

namespace eng {
class Node;
}

/// Makes the "GameManager" (with its "LevelRoot"), "GameControl" and "TutorialManager" nodes.
/// Needs the play templates registered.
void BuildPlayScene(eng::Node* parent);
