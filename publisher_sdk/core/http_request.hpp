#pragma once
// The SDK's blocking HTTP request action: it runs on the worker that invokes it and waits for
// the reply or its time-out (100 s unless set). One engine HTTP client serves every request.
//
// A 2xx reply gives its body as Result and makes the action done. Any other status gives an
// HttpRequestException whose message is the status name in one word (NotFound, InternalServerError;
// the decimal code for a code without a name) followed directly by the reply body. A failure to
// get a reply at all (no network, refused, time-out, cancelled at shutdown) is kept as an
// HttpRequestException naming what happened. The request leaves TLS verification on: the
// engine client always checks certificates, and a CA bundle from the SDK settings only adds
// trust anchors.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/timespan.hpp"
#include "engine/http/http_client.hpp"
#include "engine/http/http_request.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/core/vsdk_exception.hpp"

namespace Vesmar::VesmarCore {

/// Why an HttpRequest failed.
class HttpRequestException : public VSdkException {
public:
    /// A failure with `message`; `status` is the HTTP status received (0 for none).
    HttpRequestException(const std::string& message, int status, bool timedOut)
        : VSdkException(message), status_(status), timedOut_(timedOut) {}
    /// The HTTP status received, 0 when no reply came.
    int Status() const noexcept { return status_; }
    /// True when the time-out ended the request.
    bool TimedOut() const noexcept { return timedOut_; }

private:
    int status_;
    bool timedOut_;
};

/// The one-word name of an HTTP status (404 "NotFound"), or its decimal code when it has none.
std::string HttpStatusName(int status);

class HttpRequest : public StartAction {
public:
    /// The default time-out.
    static constexpr eng::TimeSpan kDefaultTimeout{0, 0, 100};

    /// An empty request with the default time-out; set RequestType, URL and JsonBody.
    HttpRequest() = default;

    /// Extra request headers, when present.
    std::optional<std::map<std::string, std::string>> Headers;
    /// JSON body; sent only when present and not blank.
    std::optional<std::string> JsonBody;
    /// HTTP method.
    eng::HttpMethod RequestType = eng::HttpMethod::Get;
    /// Whole-request time-out.
    eng::TimeSpan Timeout = kDefaultTimeout;
    /// Address.
    std::string URL;

    /// The failure of the last run, or null.
    std::exception_ptr Exception() const override;
    /// True after a 2xx reply.
    bool Done() const override;
    /// Sends the request and waits for the reply (blocking).
    void Invoke() override;
    /// The reply body after a 2xx reply; none otherwise.
    virtual std::optional<std::string> Result() const;
    /// Invoke, then Result.
    virtual std::optional<std::string> InvokeAndGet();

    /// The client shared by every request.
    static const eng::HttpClient& HttpClient();

private:
    mutable std::mutex mutex_;
    std::exception_ptr exception_;
    bool isDone_ = false;
    std::optional<std::string> result_;
};

}  // namespace Vesmar::VesmarCore
