/*
 * Runs one blocking HTTP exchange and turns its outcome into either a stored body or a stored
 * exception. Invoke copies the public fields into an engine request, sends it through the shared
 * client, and sorts the reply into success, answered with another status, or no usable answer. The
 * redirect rule travels with the request as a callback, so it is applied while the send is still
 * running. Results and failures are published under the object's mutex, which the getters also
 * take, so another thread may poll them during a run; the request fields have no such guard and
 * must be set before Invoke.
 */
#include "publisher_sdk/core/http_request.hpp"

#include <cmath>
#include <utility>

#include "engine/core/utf8.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"

namespace Vesmar::VesmarCore {

namespace {

struct StatusName {
    int code;
    const char* name;
};

// One-word forms of the standard reason phrases.
constexpr StatusName kStatusNames[] = {
    {100, "Continue"},
    {101, "SwitchingProtocols"},
    {102, "Processing"},
    {103, "EarlyHints"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "NonAuthoritativeInformation"},
    {204, "NoContent"},
    {205, "ResetContent"},
    {206, "PartialContent"},
    {207, "MultiStatus"},
    {208, "AlreadyReported"},
    {226, "IMUsed"},
    {300, "MultipleChoices"},
    {301, "MovedPermanently"},
    {302, "Found"},
    {303, "SeeOther"},
    {304, "NotModified"},
    {305, "UseProxy"},
    {306, "Unused"},
    {307, "TemporaryRedirect"},
    {308, "PermanentRedirect"},
    {400, "BadRequest"},
    {401, "Unauthorized"},
    {402, "PaymentRequired"},
    {403, "Forbidden"},
    {404, "NotFound"},
    {405, "MethodNotAllowed"},
    {406, "NotAcceptable"},
    {407, "ProxyAuthenticationRequired"},
    {408, "RequestTimeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "LengthRequired"},
    {412, "PreconditionFailed"},
    {413, "RequestEntityTooLarge"},
    {414, "RequestUriTooLong"},
    {415, "UnsupportedMediaType"},
    {416, "RequestedRangeNotSatisfiable"},
    {417, "ExpectationFailed"},
    {421, "MisdirectedRequest"},
    {422, "UnprocessableEntity"},
    {423, "Locked"},
    {424, "FailedDependency"},
    {426, "UpgradeRequired"},
    {428, "PreconditionRequired"},
    {429, "TooManyRequests"},
    {431, "RequestHeaderFieldsTooLarge"},
    {451, "UnavailableForLegalReasons"},
    {500, "InternalServerError"},
    {501, "NotImplemented"},
    {502, "BadGateway"},
    {503, "ServiceUnavailable"},
    {504, "GatewayTimeout"},
    {505, "HttpVersionNotSupported"},
    {506, "VariantAlsoNegotiates"},
    {507, "InsufficientStorage"},
    {508, "LoopDetected"},
    {510, "NotExtended"},
    {511, "NetworkAuthenticationRequired"},
};

// "scheme://authority" of `url` in lower case.
std::string Origin(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t end = scheme == std::string_view::npos ? url.size() : url.find_first_of("/?#", scheme + 3);
    return eng::ToLowerInvariant(std::string(url.substr(0, end)));
}

// Every redirect target must be an SDK endpoint itself, and a 307 or 308, which repeats a POST
// with its body, may not carry the body to another origin.
bool AllowRedirect(eng::HttpMethod method, std::string_view from, std::string_view to, int status) {
    if (!SdkSettings::IsAllowedEndpoint(to)) return false;
    // Only these two statuses oblige the client to resend the same method and body, so other
    // redirects need only the endpoint check.
    const bool repeatsBody = method == eng::HttpMethod::Post && (status == 307 || status == 308);
    return !repeatsBody || Origin(from) == Origin(to);
}

// The time-out is tested first, so it decides the text whatever the outcome says. Seconds are
// rounded to the nearest whole number: 2.5 reads as "3 s".
std::string TransportFailure(const eng::HttpResult& result, double timeoutSeconds) {
    if (result.timedOut)
        return "Cancelled: no reply within " + std::to_string(static_cast<long long>(std::llround(timeoutSeconds))) + " s";
    std::string text = eng::ToString(result.outcome);
    if (!result.error.empty()) text += ": " + result.error;
    return text;
}

}  // namespace

std::string HttpStatusName(int status) {
    for (const auto& entry : kStatusNames)
        if (entry.code == status) return entry.name;
    // A code outside the table, such as 418, comes back as "418".
    return std::to_string(status);
}

const eng::HttpClient& HttpRequest::HttpClient() {
    // Never destroyed: workers may still be inside a call while the process ends.
    static const eng::HttpClient* client = new eng::HttpClient();
    return *client;
}

std::exception_ptr HttpRequest::Exception() const {
    std::lock_guard lock(mutex_);
    return exception_;
}

bool HttpRequest::Done() const {
    std::lock_guard lock(mutex_);
    return isDone_;
}

std::optional<std::string> HttpRequest::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

// A failed run does not throw here; the caller gets no value and finds the reason through
// Exception.
std::optional<std::string> HttpRequest::InvokeAndGet() {
    Invoke();
    return Result();
}

void HttpRequest::Invoke() {
    std::exception_ptr failure;
    try {
        eng::HttpRequest request;
        request.method = RequestType;
        request.url = URL;
        // Trimming serves only the blank test; the body goes out with its original whitespace.
        if (JsonBody && !eng::Trim(*JsonBody).empty()) {
            request.body = *JsonBody;
            request.contentType = "application/json; charset=utf-8";
        }
        if (Headers)
            for (const auto& [name, value] : *Headers) request.headers.emplace_back(name, value);
        request.timeoutSeconds = Timeout.TotalSeconds();
        request.extraCaFile = SdkSettings::CaFile();
        // The method is captured by value, so the rule does not depend on this object's field
        // during the send.
        request.allowRedirect = [method = RequestType](std::string_view from, std::string_view to, int status) {
            return AllowRedirect(method, from, to, status);
        };

        eng::HttpResult reply = HttpClient().Send(request);
        if (reply.Ok() && reply.status >= 200 && reply.status <= 299) {
            // The lock is taken only after the send has returned, so getters never wait for the
            // network. Body and flag change together, so a reader that sees Done finds the body in
            // place.
            std::lock_guard lock(mutex_);
            result_ = std::move(reply.body);
            isDone_ = true;
            return;
        }
        // A protocol error that still carries a status counts as an answer, so its status and body
        // are reported; other failures report status 0.
        const bool answered = reply.status != 0 && (reply.Ok() || reply.outcome == eng::HttpOutcome::ProtocolError);
        const std::string message =
            answered ? HttpStatusName(reply.status) + reply.body : TransportFailure(reply, request.timeoutSeconds);
        failure = std::make_exception_ptr(HttpRequestException(message, answered ? reply.status : 0, reply.timedOut));
    } catch (...) {
        // Whatever is thrown while building or sending the request is kept like an ordinary
        // failure instead of leaving Invoke.
        failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    exception_ = std::move(failure);
}

}  // namespace Vesmar::VesmarCore
