#pragma once
// The play subsystem's part of the one scene: the level loader with its level root and the play
// controller, made once under `parent`. The tutorial manager with its overlays is a UI template
// ("UI/Tutorial/TutorialManager") that the scene puts on its canvas.

namespace eng {
class Node;
}

/// Makes the "GameManager" (with its "LevelRoot") and "GameControl" nodes.
void BuildPlayScene(eng::Node* parent);
