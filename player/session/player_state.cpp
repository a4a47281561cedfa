#include "player/session/player_state.hpp"

#include "player/config/player_shared_state.hpp"
#include "player/server/http_client.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/session_hooks.hpp"

void ResetPlayerState() {
    ResetPlayerSharedState();
    GameClient::SetCredentialStore(nullptr);
    HTTPClient::ENCRYPT_DATA = true;
    GameAds::ResetForTests();
    SessionHooks::ResetForTests();
}
