// The session's timed materials, banner decision and end-of-level progression: built with those
// features. Only what the session itself calls is declared so far.

#include "engine/core/log.hpp"
#include "player/session/game_client.hpp"

void GameClient::CheckUpdateNoAds() { NOT_YET_BUILT("GameClient::CheckUpdateNoAds"); }

void GameClient::CheckUpdateUnlimitedTheLuc() { NOT_YET_BUILT("GameClient::CheckUpdateUnlimitedTheLuc"); }
