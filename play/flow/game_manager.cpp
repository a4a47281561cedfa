/*
 * Keeps the loader's single instance and its per-level counters, and provides the way out of a
 * level that cannot be played. The counters are static, so they do not depend on which component
 * currently holds the instance.
 */
#include "play/flow/game_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

eng::Handle<GameManager> GameManager::GameManagerInstance;
float GameManager::levelStartTime = 0;
int32_t GameManager::powerUpUse = 0;
int32_t GameManager::totalChar = 0;
int32_t GameManager::completedChar = 0;

void GameManager::Awake() {
    // Only another live copy blocks this one; if the handle's object is gone, the newcomer takes
    // over the instance.
    if (GameManagerInstance.Live() && GameManagerInstance.Get() != this) {
        eng::Destroy(GetNode());
        return;
    }
    GameManagerInstance = this;
}

void GameManager::Start() { Utils::LoadVibrationSetting(); }

eng::Routine GameManager::UnloadLater() {
    co_await eng::NextFrame();
    eng::Resources::UnloadUnusedAssets();
}

void GameManager::ResetForTests() {
    GameManagerInstance = nullptr;
    levelStartTime = 0;
    powerUpUse = 0;
    totalChar = 0;
    completedChar = 0;
}

void GameManager::LevelUnplayable(const std::string& key) {
    eng::Log::Error("GameManager: the level cannot be played without its clue entry \"" + key + "\"; back home");
    Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::ERROR, Localization::Get("NetworkError"));
    // Only the children go. The root itself must stay, because OpenLevel instantiates the next
    // level under it.
    if (eng::Node* root = LevelRoot())
        for (eng::Node* child : root->Children()) eng::Destroy(child);
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
}
