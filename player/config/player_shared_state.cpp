#include "player/config/player_shared_state.hpp"

#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"

void ResetPlayerSharedState() {
    ConfigManager::ResetForTests();
    Localization::ResetForTests();
}
