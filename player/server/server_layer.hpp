#pragma once
// ServerLayer: the game's request layer towards the game server, a component on the session
// object beside GameClient (which finds it through `srvLayer`) and HTTPClient (its transport).
//
// Each operation builds its request record, fills the common header, serialises it and sends
// it under its name; the answer is parsed into its response record, its error code handled
// (ValidateResponse) and the player record it carries merged into the live one through
// GameClient. A rejected answer still calls back as each operation says (a rejected login or
// resource sync reports true, a rejected win-streak claim true with an empty reward).
//
// The player record in a body is a copy (the live record merged into a new one, without mails
// and offers, with the live profile), the live record itself, or none. A resource sync and a
// win-streak claim never overlap: while one runs (`isUpdatingResource`, cleared on every way
// out) the other is refused at once.
//
// The base URL is chosen when the component wakes: the preference "SERVER_URL" when it is an
// http or https address, else the production base URL of the settings.
//
//     layer->LoginDevice(deviceId, true, [](bool answered) { /* called twice: answer and watchdog */ });
//     layer->RequestClaimWinStreak2(0, [](bool ok, std::shared_ptr<GeneralReward> reward) { ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "player/model/general_reward.hpp"
#include "player/server/http_client.hpp"
#include "player/server/responses.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

/// The server endpoints; only AMAZON, the production endpoint, is ever chosen.
enum class TargetServer { LOCAL = 0, PRIVATE_CLOUD = 1, AMAZON = 2 };

class ServerLayer : public eng::Component {
public:
    /// True while a resource sync or a win-streak claim runs.
    bool isUpdatingResource = false;
    TargetServer targetServer = TargetServer::LOCAL;
    /// The transport on the same object.
    eng::Handle<HTTPClient> client;

    // ---- Requests ----
    /// Logs in by device id. `onFinished` is called twice: by the answer (true) or the failure
    /// (false), and by the login watchdog (false), in either order.
    void LoginDevice(const std::string& deviceID, bool ignoreErr, std::function<void(bool)> onFinished);
    /// Logs in by social id (device id when it is empty), with the social display name.
    void LoginSocial(const std::string& socialID, const std::string& deviceID, const std::string& socialName,
                     bool ignoreErr, std::function<void(bool)> onFinished);
    /// Sends the pending resource logs with a copy of the record; false at once while busy.
    void RequestUpdateResource(std::function<void(bool)> onFinish, bool isBackground, bool ignoreErr);
    /// Claims battle-pass tier `itemIdx`; false for a rejected answer, nothing on a failure.
    void RequestClaimBattlePassItem(int itemIdx, bool isPremiumItem, std::function<void(bool)> onFinished);
    /// Fetches the battle pass; null for a rejected answer, nothing on a failure.
    void RequestGetBattlePassData(std::function<void(std::shared_ptr<Zembra::Networks::Data::BattlePassResponse>)> onFinished);
    /// Claims the win-streak milestone; (true, what the merged answer pays) for any answer,
    /// (false, null) on a failure or while busy.
    void RequestClaimWinStreak2(int lvl, std::function<void(bool, std::shared_ptr<GeneralReward>)> onFinish);
    void RequestJoinRushRacing();
    void RequestJoinLuckyWheel();
    void RequestSpinLuckyWheel();
    void RequestGetUserInfo(std::vector<std::string> props, bool runInBackground);
    /// Any answer reports true, a failure false.
    void RequestClearGamerData(std::function<void(bool)> onFinish);

    // ---- Answers ----
    /// Handles the answer's error code (popups, restart) and says whether it is accepted.
    bool ValidateResponse(const Zembra::Networks::Data::ExDataBase* response);
    /// Shows the server's message of `response`.
    void ProcessErrorResponse(const Zembra::Networks::Data::ExDataBase& response);
    /// Shows `srvMessage` as an error toast; "[LOCAL]key" shows the localised text of key.
    static void DisplayerResponseMessage(Zembra::GUI::MessagePopupType msgType, const std::string& srvMessage);

    /// Sets the transport's base URL when `url` is an http or https address.
    void OverrideURL(const std::string& url);

protected:
    void Awake() override;

private:
    template <class Response>
    using OnAnswer = std::function<void(ServerLayer&, std::shared_ptr<Response>)>;

    void Login(int loginType, const std::string& socialID, const std::string& deviceID, const std::string& socialName,
               bool ignoreErr, std::function<void(bool)> onFinished);
    /// Sends `json` as `name` and parses the answer into `Response` (null when empty or unreadable).
    template <class Response>
    void Send(const std::string& name, const std::string& json, bool showLoading, bool ignoreErr, int timeOut,
              OnAnswer<Response> onAnswer, std::function<void(ServerLayer&)> onFailure);
    /// Sends a request whose accepted answer is merged and whose failure is ignored.
    template <class Request, class Response>
    void SendAndMerge(const std::string& name, Request request, bool needCheckReward, bool showLoading = true,
                      bool ignoreErr = false);
    /// The transport, looked up when not yet found; the chosen base URL is applied to it.
    HTTPClient* Client();
    eng::Routine LoginWatchdog(std::function<void(bool)> onFinished);

    std::string chosenUrl_;
};
