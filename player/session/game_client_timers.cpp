// The session's timed materials, banner decision and end-of-level progression.

#include "engine/core/log.hpp"
#include "player/session/game_client.hpp"

void GameClient::CheckUpdateNoAds() { NOT_YET_BUILT("GameClient::CheckUpdateNoAds"); }

void GameClient::CheckUpdateUnlimitedTheLuc() { NOT_YET_BUILT("GameClient::CheckUpdateUnlimitedTheLuc"); }
