#include "player/server/gid_request.hpp"

#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/helpers/time_utils.hpp"

namespace Zembra::Networks::Data {

void GIDRequest::UpdateGIDData() {
    if (const GameClient* client = GameClient::Instance.Get()) {
        GID = client->GID;
        token = client->AccessToken;
        configVer = client->ConfigVersion;
        platform = client->Platform;
    }
    rqTime = TimeUtils::Now().Ticks();
    ver = GameClient::GameVersion;
    lang = ConfigManager::language;
}

}  // namespace Zembra::Networks::Data
