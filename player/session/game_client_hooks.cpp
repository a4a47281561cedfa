// The hooks through which the records below the session reach it.

#include "player/config/config_manager.hpp"
#include "player/server/gid_request.hpp"
#include "player/session/game_client.hpp"

void GameClient::InstallRecordHooks() {
    // The lambda captures nothing and looks the session up at each call, so hooks installed before
    // the session object exists, or kept after it is gone, leave the header as it was.
    Zembra::Networks::Data::GIDRequest::sessionHeader = [](Zembra::Networks::Data::GIDRequest& header) {
        const GameClient* client = Instance.Get();
        if (!client) return;
        header.GID = client->GID;
        header.token = client->AccessToken;
        header.configVer = client->ConfigVersion;
        header.platform = client->Platform;
    };
    ConfigManager::restartGame = [] {
        if (GameClient* client = Instance.Get()) client->RestartGame();
    };
}
