/*
 * Sends requests to the game server and applies the answers to the live GameClient session. A
 * request record gets the common header, becomes JSON text and goes through Send to the
 * HTTPClient, which calls back later with text that is parsed into the answer type.
 * ValidateResponse then decides whether the answer is used or refused, often with a popup. The
 * resource sync and the win-streak claim share the isUpdatingResource flag, so neither starts
 * while the other is waiting. Awake picks the server URL the transport uses.
 */
#include "player/server/server_layer.hpp"

#include <string_view>
#include <utility>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/requests.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"

using namespace Zembra::Networks::Data;

namespace {

// FillCommon compares against these names to choose the header fields, so a request must be
// serialised and sent under the same constant.
constexpr const char* kLogin = "RequestLogin";
constexpr const char* kUpdateResource = "RequestUpdateResource";
constexpr const char* kClaimWinStreak = "RequestClaimWinStreak2";
constexpr const char* kGetUserInfo = "RequestGetUserInfo";
constexpr std::string_view kLocalPrefix = "[LOCAL]";
constexpr int kLoginTimeOut = 30;
// Limit for requests other than login, which gets three times as long.
constexpr int kTimeOut = 10;

// Runs a caller's callback through CallLogged and skips an empty one, so callers may pass no
// callback at all. The arguments are captured by reference and forwarded, so they may be moved
// from afterwards.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
    if (callback) eng::CallLogged("ServerLayer callback", [&] { callback(std::forward<Args>(args)...); });
}

// May be null. Answer handlers call it again instead of keeping the pointer from the time of
// sending, because the session can be gone when the answer arrives.
GameClient* Session() { return GameClient::Instance.Get(); }

// The copy form of a body: the live record merged into a new one, without mails and offers.
// The merge never takes the profile over, so the live one is set on the copy: a changed name
// or avatar reaches the server.
std::shared_ptr<UserInfo> CopyOf(const std::shared_ptr<UserInfo>& live) {
    // Without a live record the result is an empty record, not null.
    auto copy = std::make_shared<UserInfo>();
    if (!live) return copy;
    copy->Update(live.get());
    // Cleared after the merge, so lists that Update may have brought along are dropped too. Only
    // the copy loses them; the live record keeps its own.
    copy->ListMails = nullptr;
    copy->ListOffers = nullptr;
    // Shares the profile object with the live record; a change made through the copy would show in
    // both.
    copy->Display = live->Display;
    return copy;
}

// A new record's profile: its GID, the region of the UI culture ("en-US" gives "US", a name
// shorter than five characters "World"), the default avatar and frame.
void EnsureDisplay(UserInfo& record) {
    if (!record.Display) {
        auto display = std::make_shared<UserDisplay>();
        display->GID = record.GID;
        const std::string culture = eng::Application::CultureName();
        display->NA = culture.size() < 5 ? "World" : culture.substr(3, 2);
        record.Display = display;
    }
    // Runs for an existing profile as well, so an avatar or frame left empty is filled in while a
    // chosen one stays.
    if (record.Display->Ava.empty()) record.Display->Ava = ConfigManager::GetDefaultAvatar();
    if (record.Display->Fra.empty()) record.Display->Fra = ConfigManager::GetDefaultFrame();
}

// The common steps: the header, `props` for the three requests that want the whole record
// back, and the record's token for requests whose session has none.
template <class Request>
void FillCommon(Request& request, const std::string& name) {
    // Comes before the token test below, which fills only a token that is still empty after this
    // call.
    request.UpdateGIDData();
    if (name == kLogin || name == kUpdateResource || name == kClaimWinStreak) request.props = UserInfo::ALL_PROPS;
    const GameClient* session = Session();
    // Login and get-user-info are left out: they go without a token if the header has none. For
    // the others every pointer on the way to the record's token is checked, and the token stays
    // empty when one is missing.
    if (request.token.empty() && name != kLogin && name != kGetUserInfo && session && session->UInfo &&
        session->UInfo->Gamer)
        request.token = session->UInfo->Gamer->Token;
}

// The common steps, then the request's JSON text.
template <class Request>
std::string Serialise(Request& request, const std::string& name) {
    // Changes the request itself as well as returning its text, so fields that belong in the JSON
    // must be set before this call.
    FillCommon(request, name);
    return eng::ToJsonText(request);
}

// Clears the busy flag when it goes out of scope, also when the handling of an answer throws.
struct BusyGuard {
    // Held by reference, so the layer has to outlive the guard.
    ServerLayer& layer;
    ~BusyGuard() { layer.isUpdatingResource = false; }
};

// Puts a record's mails and offers back after it was serialised without them.
struct ListsAside {
    // Must be declared before the two lists: members are initialised in declaration order, and
    // their initialisers move the pointers out of this record. The moves leave both pointers null
    // in the record until the destructor returns them.
    UserInfo& record;
    std::shared_ptr<UserInfo::MailList> mails = std::move(record.ListMails);
    std::shared_ptr<UserInfo::OfferList> offers = std::move(record.ListOffers);
    ~ListsAside() {
        record.ListMails = std::move(mails);
        record.ListOffers = std::move(offers);
    }
};

// Merges an accepted resource answer: the token and GID only while the session has no token.
void MergeResourceAnswer(const UpdateResourceResponse& response) {
    GameClient* session = Session();
    if (!session) return;
    // This path hands over the whole answer and does not clear the pending resource logs here.
    if (session->AccessToken.empty()) {
        session->OnUpdateFailedLogin(&response);
        return;
    }
    session->UpdateUserInfo(response.UInfo, true, false);
    // The accepted logs are dropped so that the next sync does not send them again.
    session->UpdatesResourceLog.clear();
}

// Adds up the rewards listed in a record. A null record or a record without a list gives an empty
// reward, never null, so callers can use the result directly.
std::shared_ptr<GeneralReward> SumOfRewards(const std::shared_ptr<UserInfo>& record) {
    auto reward = std::make_shared<GeneralReward>();
    if (record && record->Rewards)
        for (const GeneralReward& one : *record->Rewards) reward->MergeReward(one);
    return reward;
}

}  // namespace

// ---- Start-up and transport ----

void ServerLayer::Awake() {
    Client();
    // An empty value means that no server was saved, and the production address is used instead.
    std::string url = eng::Prefs::GetString("SERVER_URL");
    if (url.empty()) {
        targetServer = TargetServer::AMAZON;
        url = GameServerSettings::ProductionBaseUrl();
    }
    OverrideURL(url);
}

void ServerLayer::OverrideURL(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return;
    chosenUrl_ = url;
    if (HTTPClient* transport = Client()) transport->URL = url;
}

// Finds the transport on first use and keeps it. While none is found each call looks again, and
// one found late still receives the address chosen earlier. May return null.
HTTPClient* ServerLayer::Client() {
    if (!client) {
        client = GetComponent<HTTPClient>();
        if (client && !chosenUrl_.empty()) client->URL = chosenUrl_;
    }
    return client.Get();
}

template <class Response>
void ServerLayer::Send(const std::string& name, const std::string& json, bool showLoading, bool ignoreErr, int timeOut,
                       OnAnswer<Response> onAnswer, std::function<void(ServerLayer&)> onFailure) {
    HTTPClient* transport = Client();
    // The failure is reported at once, before Send returns, so callers must set up any state that
    // onFailure resets before they call Send.
    if (!transport || !transport->GetNode()->ActiveInHierarchy()) {
        eng::Log::Error("ServerLayer: no active transport for " + name);
        if (onFailure) onFailure(*this);
        return;
    }
    // The answer can arrive after this layer is destroyed. The callbacks hold a handle and not
    // `this`; when it no longer resolves, they return without calling anyone.
    eng::Handle<ServerLayer> self(this);
    transport->SendRequest(
        name, json,
        [self, onAnswer](const std::string& text) {
            ServerLayer* layer = self.Get();
            if (!layer) return;
            // Empty text and text that does not parse both reach onAnswer as a null answer, which
            // ValidateResponse refuses. Handlers that skip that check must not dereference it.
            std::optional<Response> parsed = text.empty() ? std::nullopt : eng::FromJsonText<Response>(text);
            onAnswer(*layer, parsed ? std::make_shared<Response>(std::move(*parsed)) : nullptr);
        },
        showLoading, ignoreErr,
        [self, onFailure](bool, const std::string&) {
            // The transport's own failure details are dropped; callers learn only that the request
            // failed.
            if (ServerLayer* layer = self.Get(); layer && onFailure) onFailure(*layer);
        },
        nullptr, timeOut);
}

template <class Request, class Response>
void ServerLayer::SendAndMerge(const std::string& name, Request request, bool needCheckReward, bool showLoading,
                               bool ignoreErr) {
    // Shared path for requests that have no callback: send, validate, merge the returned player
    // record. A failed request changes nothing, since no failure handler is passed.
    Send<Response>(
        name, Serialise(request, name), showLoading, ignoreErr, kTimeOut,
        [needCheckReward](ServerLayer& layer, std::shared_ptr<Response> response) {
            if (!layer.ValidateResponse(response.get())) return;
            // The answer is not null here, because ValidateResponse returns false for null.
            if (GameClient* session = Session()) session->UpdateUserInfo(response->UInfo, true, needCheckReward);
        },
        nullptr);
}

// ---- Login ----

void ServerLayer::LoginDevice(const std::string& deviceID, bool ignoreErr, std::function<void(bool)> onFinished) {
    // Login type 0. The empty social id is also what the session stores as its SocialID when this
    // login is answered.
    Login(0, "", deviceID, "", ignoreErr, std::move(onFinished));
}

void ServerLayer::LoginSocial(const std::string& socialID, const std::string& deviceID, const std::string& socialName,
                              bool ignoreErr, std::function<void(bool)> onFinished) {
    Login(1, socialID, deviceID, socialName, ignoreErr, std::move(onFinished));
}

void ServerLayer::Login(int loginType, const std::string& socialID, const std::string& deviceID,
                        const std::string& socialName, bool ignoreErr, std::function<void(bool)> onFinished) {
    GameClient* session = Session();
    // The session is needed for the player record and the ids, so without one the login fails at
    // once and nothing is sent or saved.
    if (!session) {
        eng::Log::Error("ServerLayer: login without a session");
        Call(onFinished, false);
        return;
    }
    LoginRequest request;
    request.LoginType = loginType;
    request.DeviceID = deviceID;
    // A device login leaves SocialID and Datas at their empty defaults.
    if (loginType == 1) {
        request.SocialID = socialID;
        request.Datas = {socialName};
    }
    // The saved record is looked up by the id the player logs in with: the social id for a social
    // login that has one, otherwise the device id. A session that already holds a record with
    // Gamer data keeps it.
    if (!session->UInfo || !session->UInfo->Gamer) {
        session->LoadUserInfoFromPref(loginType == 1 && !socialID.empty() ? socialID : deviceID);
        session->UpdateTimeMaterial();
    }
    // Dereferences the record, so the load above has to leave one in the session. It comes before
    // CopyOf so that the copy sent carries the filled-in profile.
    EnsureDisplay(*session->UInfo);

    // Called directly and not through Serialise, because the stored copy below needs the header
    // before the player record is attached.
    FillCommon(request, kLogin);
    LoginRequest stored = request;  // as sent so far, without a player record; the token stays out
    stored.token.clear();
    eng::Prefs::SetInt("LoginType", loginType);
    eng::Prefs::SetString("LoginDatas", eng::ToJsonText(stored));
    request.UInfo = CopyOf(session->UInfo);
    std::string json = eng::ToJsonText(request);

    // Captures the ids by value: the parameters are references that may be gone when the answer
    // arrives. It returns null when no session is left, which lets callers skip the login step.
    auto adoptIds = [deviceID, socialID]() -> GameClient* {
        GameClient* live = Session();
        if (live) {
            live->DeviceID = deviceID;
            live->SocialID = socialID;
        }
        return live;
    };
    Send<LoginResponse>(
        kLogin, json, false, ignoreErr, kLoginTimeOut,
        [adoptIds, onFinished](ServerLayer& layer, std::shared_ptr<LoginResponse> response) {
            if (layer.ValidateResponse(response.get()))
                if (GameClient* live = adoptIds()) live->OnLoginFinished(response.get());
            // True means that an answer arrived, even one that ValidateResponse refused; in that
            // case the session keeps its old ids.
            Call(onFinished, true);
        },
        [adoptIds, onFinished](ServerLayer&) {
            // A failed request still adopts the ids and then tells the session, with null, that
            // there is no answer.
            if (GameClient* live = adoptIds()) live->OnLoginFinished(nullptr);
            Call(onFinished, false);
        });
    StartRoutine(LoginWatchdog(onFinished));
}

// Takes the callback by value so that the suspended routine owns it; a reference would dangle once
// Login has returned.
eng::Routine ServerLayer::LoginWatchdog(std::function<void(bool)> onFinished) {
    co_await eng::WaitForSecondsRealtime(GameServerSettings::LoginWatchdogSeconds());
    Call(onFinished, false);
}

// ---- Resource sync and win-streak claim ----

void ServerLayer::RequestUpdateResource(std::function<void(bool)> onFinish, bool isBackground, bool ignoreErr) {
    GameClient* session = Session();
    // While a sync or a claim is waiting, a new sync is not queued but refused with false, so the
    // caller has to try again later.
    if (isUpdatingResource || !session) {
        Call(onFinish, false);
        return;
    }
    UpdateResourceRequest request;
    request.DeviceID = session->DeviceID;
    request.SocialID = session->SocialID;
    request.UInfo = CopyOf(session->UInfo);
    request.Updates = session->UpdatesResourceLog;
    // Set before Send, because a missing transport runs the failure handler inside that call. Set
    // afterwards, the flag would stay on and block later syncs and claims.
    isUpdatingResource = true;
    Send<UpdateResourceResponse>(
        kUpdateResource, Serialise(request, kUpdateResource), !isBackground, ignoreErr, kTimeOut,
        [onFinish](ServerLayer& layer, std::shared_ptr<UpdateResourceResponse> response) {
            {
                // The inner scope ends before the callback runs, so the flag is already clear and
                // the callback may start the next sync or claim.
                BusyGuard busy{layer};
                if (layer.ValidateResponse(response.get())) MergeResourceAnswer(*response);
            }
            Call(onFinish, true);
        },
        [onFinish](ServerLayer& layer) {
            // Cleared before the callback for the same reason as on the answer path.
            layer.isUpdatingResource = false;
            Call(onFinish, false);
        });
}

void ServerLayer::RequestClaimWinStreak2(int lvl, std::function<void(bool, std::shared_ptr<GeneralReward>)> onFinish) {
    GameClient* session = Session();
    if (isUpdatingResource || !session || !session->UInfo) {
        Call(onFinish, false, nullptr);
        return;
    }
    ClaimWinstreak2Request request;
    request.claimLvl = lvl;
    request.DeviceID = session->DeviceID;
    request.SocialID = session->SocialID;
    request.Updates = session->UpdatesResourceLog;
    // Shares the live record instead of copying it, so taking the lists out of the session's
    // record also keeps them out of this request.
    request.UInfo = session->UInfo;
    std::string json;
    {
        // The lists are missing from the live record only inside this scope. They return when it
        // closes, also if serialising throws, and before anything is sent.
        ListsAside aside{*session->UInfo};
        json = Serialise(request, kClaimWinStreak);
    }
    isUpdatingResource = true;
    Send<UpdateResourceResponse>(
        kClaimWinStreak, json, true, false, kTimeOut,
        [onFinish](ServerLayer& layer, std::shared_ptr<UpdateResourceResponse> response) {
            // Stays an empty reward when the answer is refused or the session is gone; only a
            // failed request passes null to the callback.
            auto reward = std::make_shared<GeneralReward>();
            {
                BusyGuard busy{layer};
                GameClient* live = Session();
                if (layer.ValidateResponse(response.get()) && live) {
                    // Read before the merge, so it matches the branch MergeResourceAnswer takes
                    // even if that call changes the token.
                    const bool merges = !live->AccessToken.empty();
                    MergeResourceAnswer(*response);
                    if (merges) {
                        live->SaveUserInfo();
                        // Summed from the server's answer, not from the merged live record, so it
                        // covers just the rewards this answer lists.
                        reward = SumOfRewards(response->UInfo);
                    }
                }
            }
            Call(onFinish, true, reward);
        },
        [onFinish](ServerLayer& layer) {
            layer.isUpdatingResource = false;
            Call(onFinish, false, nullptr);
        });
}

// ---- Battle pass ----

void ServerLayer::RequestClaimBattlePassItem(int itemIdx, bool isPremiumItem, std::function<void(bool)> onFinished) {
    const GameClient* session = Session();
    BattlePassRequest request;
    request.itemIdx = itemIdx;
    request.isPremium = isPremiumItem;
    // Without a session the request is still sent, with a null player record. With one, the live
    // record is shared and written to JSON straight away.
    if (session) request.UInfo = session->UInfo;
    Send<BattlePassResponse>(
        "RequestClaimBattlePassItem", Serialise(request, "RequestClaimBattlePassItem"), true, false, kTimeOut,
        [onFinished](ServerLayer& layer, std::shared_ptr<BattlePassResponse> response) {
            const bool accepted = layer.ValidateResponse(response.get());
            if (accepted)
                if (GameClient* live = Session()) live->UpdateUserInfo(response->UInfo, true, true);
            // Unlike the resource sync, this reports whether the answer was accepted, not just
            // that one arrived.
            Call(onFinished, accepted);
        },
        nullptr);
}

void ServerLayer::RequestGetBattlePassData(std::function<void(std::shared_ptr<BattlePassResponse>)> onFinished) {
    const GameClient* session = Session();
    UpdateResourceRequest request;
    if (session) request.UInfo = session->UInfo;
    Send<BattlePassResponse>(
        "RequestGetBattlePassData", Serialise(request, "RequestGetBattlePassData"), true, false, kTimeOut,
        [onFinished](ServerLayer& layer, std::shared_ptr<BattlePassResponse> response) {
            if (!layer.ValidateResponse(response.get())) {
                // A refused answer reaches the caller as null, so the caller never sees its error
                // code.
                Call(onFinished, nullptr);
                return;
            }
            if (GameClient* live = Session()) live->UpdateUserInfo(response->UInfo, true, true);
            // Called after the merge, so the callback already finds the updated session.
            Call(onFinished, response);
        },
        nullptr);
}

// ---- Requests that nothing in the game sends ----

void ServerLayer::RequestJoinRushRacing() {
    SendAndMerge<UpdateResourceRequest, UpdateResourceResponse>("RequestJoinRushRacing", {}, true);
}

void ServerLayer::RequestJoinLuckyWheel() {
    SendAndMerge<UpdateResourceRequest, UpdateResourceResponse>("RequestJoinLuckyWheel", {}, true);
}

// The name sent to the server is "RequestClaimLuckyWheel", not the method's own name.
void ServerLayer::RequestSpinLuckyWheel() {
    SendAndMerge<UpdateResourceRequest, SpinLuckyWheelResponse>("RequestClaimLuckyWheel", {}, false);
}

void ServerLayer::RequestGetUserInfo(std::vector<std::string> props, bool runInBackground) {
    GetUserInfoRequest request;
    request.Props = std::move(props);
    // A background call turns the loading display off and sets ignoreErr; a foreground call does
    // the opposite.
    SendAndMerge<GetUserInfoRequest, LoginResponse>(kGetUserInfo, std::move(request), true, !runInBackground,
                                                    runInBackground);
}

void ServerLayer::RequestClearGamerData(std::function<void(bool)> onFinish) {
    GIDRequest request;
    // The answer is not validated: whatever arrives counts as success, and only a failed request
    // gives false.
    Send<ExDataBase>(
        "RequestClearGamerData", Serialise(request, "RequestClearGamerData"), true, false, kTimeOut,
        [onFinish](ServerLayer&, std::shared_ptr<ExDataBase>) { Call(onFinish, true); },
        [onFinish](ServerLayer&) { Call(onFinish, false); });
}

// ---- Answers ----

bool ServerLayer::ValidateResponse(const ExDataBase* response) {
    if (!response) {
        eng::Log::Warning("response is null");
        return false;
    }
    GameClient* session = Session();
    switch (response->ErrorCode) {
        case ERROR_CODE::OK:
            return true;
        case ERROR_CODE::UNKNOW_ERROR:
            // The server's own text is preferred; the localised standard text stands in only when
            // that is empty.
            if (response->ErrorMessage.empty())
                DisplayerResponseMessage(Zembra::GUI::MessagePopupType::ERROR, Localization::Get("UNKNOW_ERROR"));
            else
                ProcessErrorResponse(*response);
            return false;
        case ERROR_CODE::INVALIDATE_ACCESS_TOKEN:
            eng::Log::Warning("Invalid Access Token");
            Zembra::GUI::PopupConfirm::Create(Localization::Get("INVALID_ACCESS_TOKEN"),
                                              [] {
                                                  // Runs when the popup is confirmed, possibly much
                                                  // later, so the session is looked up again at that
                                                  // moment.
                                                  if (GameClient* live = Session()) live->RestartGame();
                                              },
                                              false, Localization::Get("ok"), Localization::Get("Notice"));
            return false;
        case ERROR_CODE::DISPLAY_MESSAGE:
        case ERROR_CODE::INVALID_REQUEST:
            // With an empty message these two codes are refused without a popup.
            if (!response->ErrorMessage.empty()) ProcessErrorResponse(*response);
            return false;
        case ERROR_CODE::DISPLAY_MESSAGE_AND_QUIT:
            if (session) session->ShowPopupMessageAndQuit(response->ErrorMessage);
            return false;
        case ERROR_CODE::CONFIG_VERSION_INVALID:
            if (session) session->ShowConfigVersionUpdatePopup();
            return false;
        case ERROR_CODE::GAME_VERSION_INVALID:
            if (session) session->ShowGameVersionUpdadePopup(response->ErrorMessage);
            return false;
        default:
            return true;  // 10-13 and codes this client does not know
    }
}

void ServerLayer::ProcessErrorResponse(const ExDataBase& response) {
    DisplayerResponseMessage(Zembra::GUI::MessagePopupType::ERROR, response.ErrorMessage);
}

// A message starting with "[LOCAL]" carries a localisation key: "[LOCAL]ok" shows the text stored
// under "ok". Other messages appear as the server wrote them.
void ServerLayer::DisplayerResponseMessage(Zembra::GUI::MessagePopupType /*msgType*/, const std::string& srvMessage) {
    const std::string text =
        srvMessage.starts_with(kLocalPrefix) ? Localization::Get(srvMessage.substr(kLocalPrefix.size())) : srvMessage;
    Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::ERROR, text);
}
