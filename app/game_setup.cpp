#include "game_setup.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "publisher_sdk/core/sdk_startup.hpp"

namespace app {

void RegisterStartupHooks() {
    // The publisher SDK: its host object is made before the scene, so BuildScene needs nothing of it.
    Vesmar::VesmarCore::RegisterSdkStartup();
}

void BuildScene() {
    eng::Node* root = eng::Node::Create("Game");
    root->MarkPersistent();
    eng::Log::Info("Scene built");
}

}  // namespace app
