#include "play/puzzle/game_control.hpp"

eng::Handle<GameControl> GameControl::GameControlInstance;

void GameControl::ShowBlackPanel(bool f) {
    if (eng::Node* panel = blackPanel.Get()) panel->SetActive(f);
}

void GameControl::ShowBlackPanelVictory(bool f) {
    if (eng::Node* panel = blackPanelVictory.Get()) panel->SetActive(f);
    if (eng::Node* camera = cameraVictory.Get()) camera->SetActive(f);
}
