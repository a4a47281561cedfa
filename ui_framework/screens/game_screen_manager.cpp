/*
 * Switches between the game's full screens, with one current screen at a time. OpenScreen first
 * deactivates the current screen, then reuses a pooled one or builds it from its template under
 * the manager's node. Screens that survive deactivation stay in screenPools for the next visit;
 * the others are built afresh. The state is static, but building needs a manager that has woken.
 */
#include "ui_framework/screens/game_screen_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/helpers/common_static_class_extension.hpp"

using Zembra::GUI::ScreenBase;

std::string_view ScreenTypeName(ScreenType type) {
    switch (type) {
        case ScreenType::ScreenLoading: return "ScreenLoading";
        case ScreenType::ScreenLogin: return "ScreenLogin";
        case ScreenType::ScreenHome: return "ScreenHome";
        case ScreenType::ScreenPlay: return "ScreenPlay";
    }
    // Reached only for a value outside the enum's listed screens.
    return {};
}

std::map<ScreenType, eng::Handle<ScreenBase>> GameScreenManager::screenPools;
eng::Handle<ScreenBase> GameScreenManager::currentScreen;
ScreenType GameScreenManager::CurrentScreenType = ScreenType::ScreenLoading;

void GameScreenManager::ResetForTests() {
    screenPools.clear();
    currentScreen = nullptr;
    CurrentScreenType = ScreenType::ScreenLoading;
}
eng::Handle<GameScreenManager> GameScreenManager::instance;

std::string GameScreenManager::TemplatePath(ScreenType screen) {
    return "UI/Screens/" + std::string(ScreenTypeName(screen));
}

void GameScreenManager::Awake() { instance = this; }

void GameScreenManager::Start() {
    // Children already placed under the manager are cleared first; doing this after OpenScreen
    // would remove the loading screen too.
    CommonStaticClassExtension::DestroyChildTranform(GetNode());
    OpenScreen(ScreenType::ScreenLoading);
}

void GameScreenManager::OpenScreen(ScreenType screen) {
    // A copy of the handle is held, so the check after OnDeactive still concerns the leaving
    // screen even if that call changes currentScreen.
    if (eng::Handle<ScreenBase> leaving = currentScreen) {
        leaving->OnDeactive();
        // OnDeactive may destroy the screen at once (itself, or through CloseAll): then it is gone.
        if (leaving && leaving->destroyWhenDeactive) eng::Destroy(leaving->GetNode());
    }

    if (auto kept = screenPools.find(screen); kept != screenPools.end()) {
        // A pooled entry can outlive its screen, so the handle is tested before reuse.
        if (eng::Handle<ScreenBase> reused = kept->second) {
            currentScreen = reused;
            CurrentScreenType = screen;
            reused->OnActive();
            return;
        }
        screenPools.erase(kept);  // destroyed by other code: build it again
    }

    GameScreenManager* manager = instance.Get();
    const std::string path = TemplatePath(screen);
    if (!manager) {
        eng::Log::Error("GameScreenManager: no screen manager to open " + path);
        return;
    }
    eng::Node* node = eng::Resources::InstantiateTemplate(path, manager->GetNode());
    if (!node) {
        eng::Log::Error("GameScreenManager: no screen template at " + path);
        return;
    }
    ScreenBase* built = node->GetComponent<ScreenBase>();
    if (!built) {
        eng::Log::Error("GameScreenManager: the template " + path + " has no screen");
        // The copy is already in the scene under the manager, so it has to be removed before
        // giving up.
        eng::Destroy(node);
        return;
    }
    eng::Handle<ScreenBase> handle(built);
    currentScreen = handle;
    // A screen destroyed on leaving is not pooled, as its entry would be dead by the next visit.
    if (!built->destroyWhenDeactive) screenPools[screen] = handle;
    built->OnActive();
    CurrentScreenType = screen;
}

void GameScreenManager::CloseAll() {
    // Emptied even without a manager, so the next OpenScreen builds its screen from the template.
    screenPools.clear();
    if (GameScreenManager* manager = instance.Get())
        CommonStaticClassExtension::DestroyChildTranform(manager->GetNode());
}
