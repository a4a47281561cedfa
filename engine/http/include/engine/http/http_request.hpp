#pragma once
/// HTTP requests and results.
///
/// A request is a GET or a POST to an http or https URL. A POST carries either ordered form
/// fields (sent as application/x-www-form-urlencoded, names and values percent-encoded, in the
/// order given) or a raw body with its content type; a raw body, when set, replaces the form.
/// A GET sends no body. The time-out covers the whole request, connecting, redirects and
/// reading the answer included.
///
/// Redirects are followed, at most 5 of them. Once any step of a request is on https, every
/// later step must be on https as well: a redirect from https to http is refused. A request's
/// `allowRedirect`, when set, is asked before every step and may refuse it. On a 301,
/// 302 or 303 a POST continues as a GET without its body; 307 and 308 repeat it. Custom
/// headers are not carried to another scheme, host or port.
///
/// https always checks the server's certificate chain and host name against the system's
/// trusted roots; `extraCaFile` adds trust anchors (loopback TLS tests) and never turns the
/// checks off.
///
/// A result sorts the outcome into one class:
/// - Success: an answer with a status below 400;
/// - ConnectionError: no usable answer (DNS failure, refused, reset or dropped connection,
///   TLS failure, refused redirect, time-out with `timedOut` set, a request that could not be
///   sent);
/// - ProtocolError: the server answered with an HTTP error status (400 and above), or
///   redirected more than 5 times;
/// - DataProcessingError: the answer arrived but handling its body failed (larger than
///   `maxBodyBytes`, or undecodable);
/// - Cancelled: cancelled by its owner, by the client's shutdown or by HttpClient::AbortAll.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 10;
    static constexpr size_t kDefaultMaxBodyBytes = size_t(16) << 20;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpFields form;                 ///< POST form fields, sent in this order
    std::optional<std::string> body; ///< raw POST body; replaces `form` when set
    std::string contentType;         ///< content type of `body` ("application/octet-stream" when empty)
    HttpFields headers;              ///< extra request headers, in order
    double timeoutSeconds = kDefaultTimeoutSeconds;  ///< whole request; not above 0 means the default
    std::string extraCaFile;         ///< PEM file of extra trusted roots (tests), empty for none
    size_t maxBodyBytes = kDefaultMaxBodyBytes;      ///< larger answers end in DataProcessingError
    /// Asked before each redirect step with the current URL, the next one and the status; false
    /// refuses the step (a ConnectionError). Runs on the thread that moves the request forward.
    std::function<bool(std::string_view from, std::string_view to, int status)> allowRedirect;

    /// A GET of `url`.
    static HttpRequest Get(std::string url);
    /// A POST of ordered form fields.
    static HttpRequest PostForm(std::string url, HttpFields fields);
    /// A POST of a raw body, e.g. JSON with "application/json; charset=utf-8".
    static HttpRequest PostBody(std::string url, std::string body, std::string contentType);

    /// Appends a form field.
    HttpRequest& AddField(std::string name, std::string value);
    /// Appends a request header.
    HttpRequest& AddHeader(std::string name, std::string value);
    /// Sets the whole-request time-out.
    HttpRequest& WithTimeout(double seconds);
};

enum class HttpOutcome { Success, ConnectionError, ProtocolError, DataProcessingError, Cancelled };

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    bool timedOut = false;  ///< a ConnectionError because the time-out passed
    int status = 0;         ///< the last HTTP status received, 0 when none
    std::string body;       ///< the answer's body (also for protocol errors)
    std::string error;      ///< what went wrong, empty on success

    /// True for Success.
    bool Ok() const noexcept { return outcome == HttpOutcome::Success; }
};

/// "Success", "ConnectionError", ...
const char* ToString(HttpOutcome outcome) noexcept;

/// The standard reason phrase of an HTTP status ("Not Found", "Internal Server Error"), or
/// empty for a code without one.
std::string_view HttpStatusText(int status) noexcept;

/// The form body for `fields`: "name=value" pairs joined by '&', in order, form-escaped.
std::string EncodeForm(const HttpFields& fields);

/// `url` without its query, fragment and user information: the form used in log lines.
std::string UrlForLog(std::string_view url);

}  // namespace eng
