#pragma once
// A scene for the game-server link: the session fixture's stores and clock, the popup and screen
// managers with the common popup templates, a small localisation table, and the loopback game
// server that the "SERVER_URL" preference points at. Time-outs run at a fiftieth of their
// length (10 s is 0.2 s of real time); the login watchdog runs on the engine's manual clock.
//
// The session object holds HTTPClient, ServerLayer and GameClient, made by Server().

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/codec/base64.hpp"
#include "engine/scene/resources.hpp"
#include "game_server_peer.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/http_client.hpp"
#include "player/server/server_layer.hpp"
#include "player/server/zembra_aes.hpp"
#include "../session/session_fixture.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"
#include "ui_framework/screens/screen_templates.hpp"

namespace servertest {

/// The tests' own payload key ("0123456789abcdef").
inline eng::Bytes TestKey() { return *eng::Base64Decode("MDEyMzQ1Njc4OWFiY2RlZg=="); }

/// What the callbacks of one request reported, in order.
struct Outcome {
    testsupport::Journal calls;
    HTTPClient::OnReceiveResponse Response() {
        return [this](const std::string& text) { calls.push_back("response:" + text); };
    }
    HTTPClient::OnErrorResponse Failure() {
        return [this](bool network, const std::string& text) {
            calls.push_back(std::string(network ? "network" : "fail") + ":" + text);
        };
    }
};

class ServerTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        eng::Resources::RegisterAsset("Localization", [] {
            return std::make_shared<eng::TextAsset>(
                "KEY,English\n"
                "NetworkLoading,Connecting\n"
                "TimeOutDisconnect,Connection lost\n"
                "RetryBtn,Retry\n"
                "NetworkError,Network error\n"
                "RestartGame,Restarting\n"
                "INVALID_ACCESS_TOKEN,Session expired\n"
                "UNKNOW_ERROR,Something went wrong\n"
                "ok,OK\n"
                "Notice,Notice\n"
                "cancel,Cancel\n"
                "shop_closed,The shop is closed\n"
                "config_upgrade_notify_desc,The game data changed\n"
                "config_upgrade_notify_title,Notice\n"
                "client_upgrade_notify_desc,A new version is out\n"
                "client_upgrade_notify_title,Update\n");
        });
        eng::Resources::RegisterAsset("Localization_Clue",
                                      [] { return std::make_shared<eng::TextAsset>("KEY,English\n"); });
        ConfigManager::ResouceLoadLocalize();
        ConfigManager::InitLanguage();
        RegisterCommonPopupTemplates();
        RegisterScreenTemplates();
        eng::Node::Create("Popups")->AddComponent<GamePopupManager>();
        eng::Node::Create("Screens")->AddComponent<GameScreenManager>();
        GameServerSettings::Override("TimeoutScale", "0.02");
        ZembraAes::Use(TestKey());
        peer = std::make_unique<gameserver::GameServerPeer>(TestKey());
        eng::Prefs::SetString("SERVER_URL", peer->BaseUrl());
        Step();  // the managers start
    }
    void TearDown() override {
        SessionTest::TearDown();
        peer.reset();
    }

    /// The session object with its transport and request layer.
    GameClient* Server() {
        if (!session) {
            eng::Node* node = eng::Node::Create("GameClient");
            http = node->AddComponent<HTTPClient>();
            layer = node->AddComponent<ServerLayer>();
            session = node->AddComponent<GameClient>();
        }
        return session.Get();
    }

    /// Steps until the newest retry prompt is open.
    Zembra::GUI::PopupConfirm* WaitForPrompt() {
        EXPECT_TRUE(StepUntil([] { return Zembra::GUI::PopupConfirm::Instance.Live(); })) << "no retry prompt";
        return Zembra::GUI::PopupConfirm::Instance.GetLive();
    }
    /// The text of the toast, or empty when none is up.
    static std::string Toast() {
        auto* toast = Zembra::GUI::PopupMessage::Instance.GetLive();
        return toast ? toast->lblMessage->GetText() : "";
    }
    /// True when the loading popup exists and is shown.
    static bool LoadingShown() {
        auto* loading = Zembra::GUI::PopupNetworkLoading::Instance.GetLive();
        return loading && loading->GetNode()->ActiveSelf() && !loading->IsClosing();
    }

    std::unique_ptr<gameserver::GameServerPeer> peer;
    eng::Handle<HTTPClient> http;
    eng::Handle<ServerLayer> layer;
};

}  // namespace servertest
