#include "ui_framework/effects/spawn_resource_controller.hpp"

#include "engine/core/log.hpp"

eng::Handle<SpawnResourceController> SpawnResourceController::instance;

void SpawnResourceController::SpawnGold(int64_t money) {
    (void)money;
    NOT_YET_BUILT("SpawnResourceController::SpawnGold");
}

void SpawnResourceController::PlusGold(int64_t add) {
    (void)add;
    NOT_YET_BUILT("SpawnResourceController::PlusGold");
}

void SpawnResourceController::SpawnTools(const std::string& name, int64_t number) {
    (void)name;
    (void)number;
    NOT_YET_BUILT("SpawnResourceController::SpawnTools");
}
