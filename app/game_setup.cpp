#include "game_setup.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace app {

void RegisterStartupHooks() {}

void BuildScene() {
    eng::Node* root = eng::Node::Create("Game");
    root->MarkPersistent();
    eng::Log::Info("Scene built");
}

}  // namespace app
