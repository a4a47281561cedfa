// The level loader's hand-over to the tutorials after a campaign level is instantiated.

#include "play/flow/game_manager.hpp"
#include "play/tutorial/tutorial_manager.hpp"

void GameManager::ShowTutorial() {
    TutorialManager* tutorials = TutorialManager::Instance.GetLive();
    if (!tutorials) return;
    tutorials->Tutorial1();
    tutorials->Tutorial2();
    tutorials->Tutorial_Hint();
    tutorials->Tutorial_Eraser();
}
