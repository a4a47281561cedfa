#include "engine/http/http_request.hpp"

#include <algorithm>

#include "engine/codec/url.hpp"

namespace eng {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::PostForm(std::string url, HttpFields fields) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.form = std::move(fields);
    return r;
}

HttpRequest HttpRequest::PostBody(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

HttpRequest& HttpRequest::AddField(std::string name, std::string value) {
    form.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::AddHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::WithTimeout(double seconds) {
    timeoutSeconds = seconds;
    return *this;
}

const char* ToString(HttpOutcome outcome) noexcept {
    switch (outcome) {
        case HttpOutcome::Success: return "Success";
        case HttpOutcome::ConnectionError: return "ConnectionError";
        case HttpOutcome::ProtocolError: return "ProtocolError";
        case HttpOutcome::DataProcessingError: return "DataProcessingError";
        case HttpOutcome::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

std::string_view HttpStatusText(int status) noexcept {
    switch (status) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 305: return "Use Proxy";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Request Entity Too Large";
        case 414: return "Request-URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Requested Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        default: return {};
    }
}

std::string EncodeForm(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += FormEscape(name);
        out += '=';
        out += FormEscape(value);
    }
    return out;
}

std::string UrlForLog(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = url.find("://");
    const size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t authorityEnd = std::min(url.find('/', authorityStart), url.size());
    const size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < authorityStart) return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}

}  // namespace eng
