#include "play/flow/game_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

eng::Handle<GameManager> GameManager::GameManagerInstance;
float GameManager::levelStartTime = 0;
int32_t GameManager::powerUpUse = 0;
int32_t GameManager::totalChar = 0;
int32_t GameManager::completedChar = 0;

void GameManager::Awake() {
    if (GameManagerInstance.Live() && GameManagerInstance.Get() != this) {
        eng::Destroy(GetNode());
        return;
    }
    GameManagerInstance = this;
}

void GameManager::ResetForTests() {
    GameManagerInstance = nullptr;
    levelStartTime = 0;
    powerUpUse = 0;
    totalChar = 0;
    completedChar = 0;
}

void GameManager::LevelUnplayable(const std::string& key) {
    (void)key;
    NOT_YET_BUILT("GameManager::LevelUnplayable");
}
