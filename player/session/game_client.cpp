#include "player/session/game_client.hpp"

#include "engine/core/log.hpp"

eng::Handle<GameClient> GameClient::Instance;

void GameClient::RestartGame() { NOT_YET_BUILT("GameClient::RestartGame"); }
