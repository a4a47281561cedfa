#pragma once
// The kit's objects in the game scene: the kit sound manager (the ads mute and unmute through
// it, click sounds play through it) on a persistent object, a canvas helper on the top canvas,
// the banner placeholder at the bottom of that canvas (inactive until a banner shows), and the
// banner strip's template.

namespace eng {
class Node;
}

/// Adds the kit's objects: the sound manager to `persistent`, the helper and the placeholder to
/// `canvas`.
void AddKitSceneObjects(eng::Node* persistent, eng::Node* canvas);
