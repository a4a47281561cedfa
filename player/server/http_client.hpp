#pragma once
// HTTPClient: the transport of every game-server call, a component on the session object beside
// ServerLayer (its only caller).
//
// One request is one POST to URL + "/game/request" (URL + "game/request" when URL ends with
// "/"), a form of two fields in this order: the request's name holding the record's payload
// text (ReadText), then "iv" holding the request's IV. The answer is the JSON envelope
// {"er": error text, "data": payload text, "iv": the answer's IV}.
//
// Every request runs as a routine on this component, on the engine's polled HTTP client, so the
// frame never blocks; outcomes arrive in the routine phase of a frame. While a request runs the
// network-loading popup may be shown. A connection, protocol or data-processing error (unless
// errors are ignored) hides that popup and asks whether to retry: a retry resends the identical
// form (same payload, same IV). Declining, or the prompt closing without a choice (a restart
// closes every popup), dismisses the loading popup and reports a network failure.
//
// Every request ends with exactly one of its two callbacks (a missing callback is skipped):
// `onResponse` with the decoded answer text (or an empty text), or `onFail(isNetworkErr, text)`.
// Time-outs are in seconds of the request; the setting TimeoutScale turns them into real seconds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/transient.hpp"
#include "engine/http/http_client.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"

/// Sets up the certificate checks of an https request: the standard chain, validity and host
/// name checks (never turned off), with the extra trusted roots of the setting CaBundlePath.
struct ZembraCertificateHandler {
    static void Attach(eng::HttpRequest& request);
};

class HTTPClient : public eng::Component {
public:
    using OnReceiveResponse = std::function<void(const std::string& responseData)>;
    using OnErrorResponse = std::function<void(bool isNetworkErr, const std::string& responseErr)>;

    /// True: every body is enciphered and carries an IV.
    static bool ENCRYPT_DATA;
    /// The fallback time-out, in seconds.
    static constexpr int REQUEST_TIME_OUT = 10;
    /// Seconds a retry after a connection error adds to the time-out.
    static constexpr int RETRY_EXTRA_TIME_OUT = 10;

    /// The server's base URL; the development URL of the settings until ServerLayer sets it.
    std::string URL;

    /// Sends `data` (a record's JSON text) as request `funcName`. `binaryData` is not used;
    /// `timeOut` outside 1..150 seconds means REQUEST_TIME_OUT.
    void SendRequest(const std::string& funcName, const std::string& data, OnReceiveResponse onResponse,
                     bool showLoading, bool ignoreError, OnErrorResponse onFail,
                     const std::vector<uint8_t>* binaryData = nullptr, int timeOut = 0);

    /// The request URL for base URL `url`.
    static std::string RequestUrl(const std::string& url);
    /// `timeOut` when it lies in 1..150, else REQUEST_TIME_OUT.
    static int ClampTimeOut(int timeOut);
    /// The time-out of a retry: +10 s after a connection error (clamped), else REQUEST_TIME_OUT.
    static int RetryTimeOut(int timeOut, bool connectionError);
    /// The POST of `form` to `request_url` with the time-out (scaled to real seconds) and, for
    /// https, the certificate handler.
    static eng::HttpRequest BuildWebRequest(const std::string& request_url, const eng::HttpFields& form,
                                            int request_time_out);
    /// True when a finished request is read now (success, or any outcome while errors are
    /// ignored); false for a transport error that asks whether to retry.
    static bool PostProcessResponse(const eng::HttpResult& request, bool ignoreError);
    /// Reads a finished request and calls exactly one of the callbacks.
    static void OnRequestFinish(const eng::HttpResult& webRequest, const OnReceiveResponse& onResponse,
                                const OnErrorResponse& onFail, bool ignoreError);

    /// Requests still waiting for their answer (or for a retry choice).
    int RunningRequests() const { return *running_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Sends, waits, asks about retries and dispatches one request.
    eng::Routine CoSendWebRequest(std::string request_url, eng::HttpFields form, OnReceiveResponse onResponse,
                                  OnErrorResponse onFail, bool ignoreError, int request_time_out);
    /// The engine client of this component, attached to the running engine on first use.
    eng::HttpClient& Http();

    eng::Transient<std::shared_ptr<eng::HttpClient>> http_;
    eng::Transient<eng::HookId> pollHook_;
    eng::Transient<int> running_;
};
