/*
 * Clears the shared state by calling each class's own reset in turn and dropping the shared
 * ZembraAes instance.
 */
#include "player/config/player_shared_state.hpp"

#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/zembra_aes.hpp"

void ResetPlayerSharedState() {
    ConfigManager::ResetForTests();
    Localization::ResetForTests();
    GameServerSettings::ResetForTests();
    ZembraAes::instance.reset();
}
