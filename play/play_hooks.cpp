/*
 * Assigns lambdas to the static hooks of the resource bar and the session. The story hooks ask
 * GameManager when they are called, so installing them needs no live manager.
 */
#include "play/play_hooks.hpp"

#include "play/flow/game_manager.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "player/session/session_hooks.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

void InstallPlayHooks() {
    ResourceBar::openMoreEnergy = [] { PopupMoreEnergy::Create(); };
    SessionHooks::shortStoryName = [] {
        const GameManager* manager = GameManager::GameManagerInstance.GetLive();
        return manager ? manager->ShortStoryNameCurrent : std::string();
    };
    SessionHooks::storyChapterName = [] { return GameManager::StoryPanelName(); };
}
