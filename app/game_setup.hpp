#pragma once
// The composition root: which modules register start-up hooks and what the one scene holds.

namespace app {

/// Installs the hooks through which lower units reach the ones above them (docs/layers.md),
/// before the start-up hooks run.
void InstallLayerHooks();
/// Registers the start-up hooks of every module, in the order they must run.
void RegisterStartupHooks();
/// Registers every module's templates; the screen placeholders fill only the paths left free.
void RegisterTemplates();
/// Builds the scene's objects (between the second and third start-up phase).
void BuildScene();
/// The whole start-up: the layer hooks, the start-up hooks and their three phases around
/// BuildScene.
void StartGame();

}  // namespace app
