/*
 * Carries a request from plain text to a decoded answer. SendRequest packs the text into a form
 * and starts CoSendWebRequest, which loops over sending, waiting and asking about a retry.
 * PostProcessResponse decides whether a result ends that loop, and OnRequestFinish then unpacks
 * the envelope and picks the callback. The engine client, its frame hook and the count of running
 * requests belong to the component; the client is created by the first send and dropped in
 * OnDestroy.
 */
#include "player/server/http_client.hpp"

#include <exception>
#include <utility>

#include "engine/core/call_logged.hpp"
#include "engine/json/json_value.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "player/localisation/localization.hpp"
#include "player/server/game_server_settings.hpp"
#include "player/server/read_text.hpp"
#include "player/server/zembra_aes.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"

bool HTTPClient::ENCRYPT_DATA = true;

namespace {

using Zembra::GUI::PopupConfirm;
using Zembra::GUI::PopupMessage;
using Zembra::GUI::PopupNetworkLoading;

constexpr int kMaxTimeOut = 150;
constexpr float kLoadingTime = 20;

void Respond(const HTTPClient::OnReceiveResponse& onResponse, const std::string& text) {
    if (onResponse) eng::CallLogged("HTTPClient response callback", [&] { onResponse(text); });
}

void Fail(const HTTPClient::OnErrorResponse& onFail, bool isNetworkErr, const std::string& text) {
    if (onFail) eng::CallLogged("HTTPClient failure callback", [&] { onFail(isNetworkErr, text); });
}

// Hides (deactivates) or shows again the loading popup when there is one.
void SetLoadingShown(bool shown) {
    if (PopupNetworkLoading* loading = PopupNetworkLoading::Instance.GetLive()) loading->GetNode()->SetActive(shown);
}

// The answer envelope's members, when it is an object whose members are all texts (null reads
// as absent). Anything else is an envelope the client cannot read.
std::optional<eng::Json> ReadEnvelope(const eng::Json& json) {
    if (!json.is_object()) return std::nullopt;
    // For example, {"er": null, "data": "abc"} passes and {"data": 5} does not. An empty object
    // passes too and ends as an empty answer.
    for (const auto& [name, value] : json.items())
        if (!value.is_string() && !value.is_null()) return std::nullopt;
    return json;
}

// An absent member and a null one both give an empty text, so the callers test only for empty.
std::string Member(const eng::Json& envelope, const char* name) {
    auto it = envelope.find(name);
    return it != envelope.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Shared by an unreadable envelope and by data that is not Base64. Ignoring errors suppresses only
// the popup; the failure callback still runs, with isNetworkErr false because an answer did
// arrive.
void FailNotBase64(const HTTPClient::OnErrorResponse& onFail, bool ignoreError) {
    const std::string text = Localization::Get("NetworkError");
    if (!ignoreError) PopupMessage::Create(Zembra::GUI::MessagePopupType::ERROR, text);
    Fail(onFail, false, text);
}

}  // namespace

void ZembraCertificateHandler::Attach(eng::HttpRequest& request) { request.extraCaFile = GameServerSettings::CaFile(); }

void HTTPClient::Awake() {
    // A URL assigned before this point is kept.
    if (URL.empty()) URL = GameServerSettings::DevelopmentBaseUrl();
}

void HTTPClient::OnDestroy() {
    // Without a client no hook was ever attached, so nothing needs undoing.
    if (!*http_) return;
    // The hook goes before the client, so no later frame polls a client that has been dropped.
    if (eng::Engine* engine = eng::Engine::Current()) engine->RemoveFrameHook(*pollHook_);
    http_->reset();  // cancels what is still in flight
}

eng::HttpClient& HTTPClient::Http() {
    if (!*http_) {
        *http_ = std::make_shared<eng::HttpClient>();
        if (eng::Engine* engine = eng::Engine::Current()) *pollHook_ = (*http_)->Attach(*engine);
    }
    return **http_;
}

std::string HTTPClient::RequestUrl(const std::string& url) {
    return url + (url.ends_with('/') ? "game/request" : "/game/request");
}

// A value out of range is replaced, not moved to the nearest limit: 151 gives 10, not 150, and so
// does 0, the default of SendRequest.
int HTTPClient::ClampTimeOut(int timeOut) { return timeOut >= 1 && timeOut <= kMaxTimeOut ? timeOut : REQUEST_TIME_OUT; }

// From 10, connection errors in a row give 20, 30 and so on up to 150; the next sum, 160, is out
// of range and gives 10 again.
int HTTPClient::RetryTimeOut(int timeOut, bool connectionError) {
    return connectionError ? ClampTimeOut(timeOut + RETRY_EXTRA_TIME_OUT) : REQUEST_TIME_OUT;
}

eng::HttpRequest HTTPClient::BuildWebRequest(const std::string& request_url, const eng::HttpFields& form,
                                             int request_time_out) {
    eng::HttpRequest request = eng::HttpRequest::PostForm(request_url, form);
    // Only the value handed to the engine is scaled: 10 at a scale of 1.5 waits 15 real seconds,
    // while the retry sums stay in unscaled seconds.
    request.WithTimeout(request_time_out * GameServerSettings::TimeoutScale());
    if (request_url.starts_with("https://")) ZembraCertificateHandler::Attach(request);
    return request;
}

void HTTPClient::SendRequest(const std::string& funcName, const std::string& data, OnReceiveResponse onResponse,
                             bool showLoading, bool ignoreError, OnErrorResponse onFail,
                             const std::vector<uint8_t>* /*binaryData*/, int timeOut) {
    // Checked before a popup is shown or a routine started, so the caller gets its failure at once
    // and nothing is left to clean up.
    if (!GetNode()->ActiveInHierarchy() || IsBeingDestroyed()) {
        Fail(onFail, true, "the transport is not active");
        return;
    }
    if (showLoading) {
        const PopupNetworkLoading* loading = PopupNetworkLoading::Instance.GetLive();
        // A visible popup is left as it is. One hidden behind another request's retry prompt
        // counts as not shown.
        if (!loading || !loading->GetNode()->ActiveSelf()) PopupNetworkLoading::Create(Localization::Get("NetworkLoading"), kLoadingTime);
    }
    eng::HttpFields form;
    // Packing happens before the routine starts; if it throws, nothing is sent and the exception
    // becomes a failure callback instead of reaching the caller.
    try {
        const std::string iv = ENCRYPT_DATA ? ZembraAes::GenerateIV() : std::string();
        form.emplace_back(funcName, ReadText::CompressString(data, iv, ENCRYPT_DATA));
        if (ENCRYPT_DATA) form.emplace_back("iv", iv);
    } catch (const std::exception& e) {
        PopupNetworkLoading::Dismiss();
        Fail(onFail, false, e.what());
        return;
    }
    // The URL is fixed here: changing the member later does not redirect this request or its
    // retries.
    StartRoutine(CoSendWebRequest(RequestUrl(URL), std::move(form), std::move(onResponse), std::move(onFail),
                                  ignoreError, ClampTimeOut(timeOut)));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first suspension.
eng::Routine HTTPClient::CoSendWebRequest(std::string request_url, eng::HttpFields form, OnReceiveResponse onResponse,
                                          OnErrorResponse onFail, bool ignoreError, int request_time_out) {
    ++*running_;
    // The destructor lowers the count on each way out, also when the suspended routine is
    // destroyed. It refers to the component's counter, so the routine must not outlive the
    // component.
    struct Done {
        int& running;
        ~Done() { --running; }
    } done{*running_};
    for (;;) {
        // Named, not temporaries of the co_await expression: their lifetime there is fragile.
        const eng::HttpRequest request = BuildWebRequest(request_url, form, request_time_out);
        const std::optional<eng::HttpResult> sent = co_await Http().SendTask(request);
        // A task that ends without a result is treated as cancelled, which OnRequestFinish reports
        // as a network failure.
        const eng::HttpResult result =
            sent.value_or(eng::HttpResult{eng::HttpOutcome::Cancelled, false, 0, {}, "cancelled"});
        if (PostProcessResponse(result, ignoreError)) {
            OnRequestFinish(result, onResponse, onFail, ignoreError);
            co_return;
        }
        const bool connection = result.outcome == eng::HttpOutcome::ConnectionError;
        // Hidden rather than dismissed, so the same popup can come back when the player retries.
        SetLoadingShown(false);
        // Both button callbacks and the wait below share this value; shared ownership keeps it
        // valid even for a callback that runs after the routine has ended.
        auto choice = std::make_shared<int>(0);  // 1 retry, 2 cancel
        eng::Handle<PopupConfirm> prompt = PopupConfirm::Create(
            connection ? Localization::Get("TimeOutDisconnect") : result.error, [choice] { *choice = 1; },
            [choice] { *choice = 2; }, Localization::Get("RetryBtn"));
        // A prompt closed without a choice (every popup closes in a restart) counts as declined.
        // The predicate is named for the same reason as the request above.
        std::function<bool()> decided = [choice, prompt] { return *choice != 0 || !prompt.Live(); };
        co_await eng::WaitUntil(std::move(decided));
        if (*choice != 1) {
            PopupNetworkLoading::Dismiss();
            // A declined retry counts as a network error whatever the outcome was, while
            // OnRequestFinish passes false for a protocol error.
            Fail(onFail, true, result.error);
            co_return;
        }
        SetLoadingShown(true);
        request_time_out = RetryTimeOut(request_time_out, connection);
    }
}

bool HTTPClient::PostProcessResponse(const eng::HttpResult& request, bool ignoreError) {
    const eng::HttpOutcome outcome = request.outcome;
    // Cancelled is not among these, so a cancelled request finishes without a retry prompt.
    const bool transportError = outcome == eng::HttpOutcome::ConnectionError ||
                                outcome == eng::HttpOutcome::ProtocolError ||
                                outcome == eng::HttpOutcome::DataProcessingError;
    return ignoreError || !transportError;
}

void HTTPClient::OnRequestFinish(const eng::HttpResult& webRequest, const OnReceiveResponse& onResponse,
                                 const OnErrorResponse& onFail, bool ignoreError) {
    // Closed before any callback runs: a callback may start a new request with its own loading
    // popup, which a later dismissal would close.
    PopupNetworkLoading::Dismiss();
    switch (webRequest.outcome) {
        case eng::HttpOutcome::ConnectionError:
        case eng::HttpOutcome::Cancelled:
            Fail(onFail, true, webRequest.error);
            return;
        case eng::HttpOutcome::ProtocolError:
            Fail(onFail, false, webRequest.error);
            return;
        default:
            break;
    }
    if (webRequest.body.empty()) {
        Respond(onResponse, "");
        return;
    }
    std::string parseError;
    const std::optional<eng::Json> json = eng::TryParseJson(webRequest.body, &parseError);
    if (!json) {
        Fail(onFail, false, parseError);
        return;
    }
    const std::optional<eng::Json> envelope = ReadEnvelope(*json);
    if (!envelope) {
        FailNotBase64(onFail, ignoreError);
        return;
    }
    // Tested before the data, so an answer carrying both counts as a failure and its data is not
    // decoded.
    if (const std::string er = Member(*envelope, "er"); !er.empty()) {
        Fail(onFail, false, er);
        return;
    }
    const std::string data = Member(*envelope, "data");
    if (data.empty()) {
        Respond(onResponse, "");
        return;
    }
    // Tested ahead of decoding because this case may show the error popup, while a decoding
    // exception reaches only the failure callback.
    if (!ReadText::IsBase64String(data)) {
        FailNotBase64(onFail, ignoreError);
        return;
    }
    std::string text;
    try {
        text = ReadText::DecompressString(data, Member(*envelope, "iv"), ENCRYPT_DATA).value_or("");
    } catch (const std::exception& e) {
        Fail(onFail, false, e.what());
        return;
    }
    // Kept outside the try block, so an exception from the callback cannot pass for a decoding
    // error and set off the second callback.
    Respond(onResponse, text);
}
