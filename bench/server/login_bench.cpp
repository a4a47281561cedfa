// One login round trip against the loopback game server: the request built, encoded and posted,
// the answer decoded, validated and merged into the live record, frames stepped without pause
// until the answer's callback ran. It measures the client's work plus loopback HTTP.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/credentials/credential_store.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "game_server_peer.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/http_client.hpp"
#include "player/server/server_layer.hpp"
#include "player/server/zembra_aes.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"

namespace {

void BM_LoginRoundTrip(benchmark::State& state) {
    const eng::Bytes key(16, 0x5A);
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    gameserver::GameServerPeer peer(key);
    ZembraAes::Use(key);
    GameServerSettings::Override("LoginWatchdogSeconds", "1000000");
    GameClient::SetCredentialStore(std::make_shared<eng::MemoryCredentialStore>());
    GameClient::InstallRecordHooks();
    eng::Prefs::SetString("SERVER_URL", peer.BaseUrl());
    eng::Node* node = eng::Node::Create("GameClient");
    node->AddComponent<HTTPClient>();
    ServerLayer* layer = node->AddComponent<ServerLayer>();
    node->AddComponent<GameClient>();

    for (auto _ : state) {
        bool answered = false;
        layer->LoginDevice("device-1", true, [&answered](bool) { answered = true; });
        while (!answered) engine.StepFrame(1.0 / 60.0);
    }
    eng::DestroyImmediate(node);
    ResetPlayerState();
}

BENCHMARK(BM_LoginRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
