/*
 * Carries one HTTP GET or POST through libcurl, following redirects itself so that each step can
 * be checked. Start validates the request and fixes one deadline, then SetUpStep loads the options
 * for the current address. The owner runs the handle in a multi handle, OnBody collects the
 * answer, and Finish either sorts the outcome into result_ or has FollowRedirect set up another
 * step on the same handle. Redirects may change url_, method_ and sendHeaders_, while request_
 * keeps what the caller asked for.
 */
#include "transfer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

namespace eng::detail {
namespace {

constexpr int kMaxRedirects = 5;

// Only `text` is lowered, so `prefix` must already be in lower case. The size test comes first
// because std::equal reads as many characters of `text` as the prefix has.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

// "scheme://host:port" in lower case, the part that decides where custom headers may go.
std::string Origin(std::string_view url) {
    std::string s = UrlForLog(url);
    const size_t scheme = s.find("://");
    const size_t end = scheme == std::string::npos ? s.size() : std::min(s.find('/', scheme + 3), s.size());
    s.resize(end);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The explicit length 3 keeps the NUL in the search set; as a plain C string the set would end
// after "\r\n".
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// Appends to `out`, so successive calls build one bundle.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Keeps the last line of one file apart from the first line of the next when a file has no
    // final newline.
    out += '\n';
    return !in.bad();
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("HTTP: libcurl could not be initialised");
    });
}

// request_ is declared before url_ and method_, so both are read from the member already filled,
// not from the moved-from parameter.
Transfer::Transfer(HttpRequest request) : request_(std::move(request)), url_(request_.url), method_(request_.method) {
    EnsureCurlReady();
}

// The handle goes first because it still points at the header list. It must be out of its multi
// handle by now.
Transfer::~Transfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

bool Transfer::Start() {
    const bool https = StartsWithNoCase(url_, "https://");
    if (!https && !StartsWithNoCase(url_, "http://")) {
        Fail(HttpOutcome::ConnectionError, "request not sent: only http and https addresses are supported");
        return false;
    }
    for (const auto& [name, value] : request_.headers) {
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreakOrNul(name) || HasLineBreakOrNul(value)) {
            Fail(HttpOutcome::ConnectionError, "request not sent: the header \"" + name + "\" is malformed");
            return false;
        }
    }
    double seconds = request_.timeoutSeconds;
    // Written as !(seconds > 0) so that NaN is caught too; infinity is left to isfinite.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("HTTP: " + Describe() + ": time-out not above 0, using the default of 10 s");
        seconds = HttpRequest::kDefaultTimeoutSeconds;
    }
    // One deadline covers the whole chain of redirects. The cap of 1e7 s keeps the conversion to
    // int64_t in range; 2.5 s becomes 2500 ms, and anything below 1 ms becomes 0, which SetUpStep
    // reports as timed out.
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(static_cast<int64_t>(std::min(seconds, 1e7) * 1000.0));
    if (method_ == HttpMethod::Post) payload_ = request_.body ? *request_.body : EncodeForm(request_.form);
    if (!request_.extraCaFile.empty()) {
        // The system roots stay trusted; the extra file only adds anchors.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        // A CA blob takes the place of libcurl's default bundle file, so the text of that bundle
        // is put in front of the extra one.
        if (info && info->cainfo) ReadFile(info->cainfo, caBundle_);
        if (!ReadFile(request_.extraCaFile, caBundle_)) {
            Fail(HttpOutcome::ConnectionError, "request not sent: the extra CA file cannot be read");
            return false;
        }
    }
    sawHttps_ = https;
    easy_ = curl_easy_init();
    if (!easy_) {
        Fail(HttpOutcome::ConnectionError, "request not sent: no transfer handle");
        return false;
    }
    return SetUpStep();
}

std::chrono::milliseconds Transfer::Remaining() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
}

// Runs once per step, for the first address and again after each accepted redirect, and rebuilds
// every option because the reset drops them all.
bool Transfer::SetUpStep() {
    const auto remaining = Remaining();
    if (remaining.count() <= 0) {
        Fail(HttpOutcome::ConnectionError, "timed out", true);
        return false;
    }
    // Reset before freeing the list, so the handle no longer refers to it. The reset keeps open
    // connections, which a redirect to the same host can reuse.
    curl_easy_reset(easy_);
    curl_slist_free_all(headers_);
    headers_ = curl_slist_append(nullptr, "Expect:");  // no 100-continue round trip for larger bodies
    if (method_ == HttpMethod::Post) {
        std::string type = request_.body ? request_.contentType : "application/x-www-form-urlencoded";
        // A line break in the type would start another header line, so such a value is replaced,
        // as an empty one is.
        if (type.empty() || HasLineBreakOrNul(type)) type = "application/octet-stream";
        headers_ = curl_slist_append(headers_, ("Content-Type: " + type).c_str());
    }
    if (sendHeaders_)
        for (const auto& [name, value] : request_.headers)
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());

    // Cleared for each step: Finish takes an empty text to mean that libcurl gave no details, and
    // the body of a redirect answer must not count towards the next one.
    errorText_[0] = '\0';
    received_.clear();
    tooLarge_ = false;
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, to check every step
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running at a time-out, a cancel or an abort is left to finish on its
    // own thread (which then frees itself) instead of being waited for: otherwise the time-out
    // lasts as long as the system's lookup, and a polled request freezes the frame loop.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    // Only what is left of the deadline: with 10 s in all and 4 s spent on the first step, the
    // second gets about 6 s.
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // Lets the code driving the multi handle get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!caBundle_.empty()) {
        // NOCOPY makes libcurl read straight from caBundle_, which must stay unchanged while the
        // handle is in use.
        curl_blob blob{caBundle_.data(), caBundle_.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (method_ == HttpMethod::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets the body contain NUL bytes. libcurl does not copy the data, so
        // payload_ has to outlive the step.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload_.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, payload_.data());
    } else {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Reaching the limit exactly is allowed: with a limit of 1000 and 900 received, 100 more bytes
    // pass and 101 end the transfer.
    if (t->received_.size() + n > t->request_.maxBodyBytes) {
        t->tooLarge_ = true;
        return 0;  // ends the transfer with a write error
    }
    t->received_.append(data, n);
    return n;
}

bool Transfer::Finish(CURLcode code) {
    long status = 0;
    // Stays 0 when no answer arrived, for example after a failed connection.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    result_.status = static_cast<int>(status);
    if (code == CURLE_OK) {
        char* location = nullptr;
        // libcurl gives the target as an absolute address, even for a relative Location. A
        // redirect status without a target falls through and is handled as a final answer.
        if (IsRedirectStatus(status) && curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
            location)
            return FollowRedirect(location, status);
        // Moved before the status is judged, so the body of a 4xx or 5xx answer reaches the caller
        // as well.
        result_.body = std::move(received_);
        if (status >= 400) {
            Fail(HttpOutcome::ProtocolError, "HTTP " + std::to_string(status) + " " + std::string(HttpStatusText(int(status))));
        } else {
            result_.outcome = HttpOutcome::Success;
            result_.error.clear();
        }
        return false;
    }
    std::string text = errorText_[0] ? std::string(errorText_) : std::string(curl_easy_strerror(code));
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            Fail(HttpOutcome::ConnectionError, "timed out: " + text, true);
            break;
        // OnBody refusing data arrives here as a write error; tooLarge_ tells that case from other
        // write failures.
        case CURLE_WRITE_ERROR:
            Fail(HttpOutcome::DataProcessingError,
                 tooLarge_ ? "the answer is larger than " + std::to_string(request_.maxBodyBytes) + " bytes" : text);
            break;
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_OUT_OF_MEMORY:
            Fail(HttpOutcome::DataProcessingError, text);
            break;
        default:
            Fail(HttpOutcome::ConnectionError, text);
            break;
    }
    return false;
}

bool Transfer::FollowRedirect(const char* location, long status) {
    // Copied because the string belongs to the easy handle, which SetUpStep resets.
    const std::string next = location;
    const bool nextHttps = StartsWithNoCase(next, "https://");
    // Five redirects are followed, taking redirects_ from 0 to 5; the sixth is refused.
    if (redirects_ >= kMaxRedirects) {
        Fail(HttpOutcome::ProtocolError, "more than " + std::to_string(kMaxRedirects) + " redirects");
        return false;
    }
    if (!nextHttps && !StartsWithNoCase(next, "http://")) {
        Fail(HttpOutcome::ConnectionError, "redirect to an unsupported address refused");
        return false;
    }
    // A chain may climb from http to https but not come back down.
    if (sawHttps_ && !nextHttps) {
        Fail(HttpOutcome::ConnectionError, "redirect from https to http refused: " + UrlForLog(next));
        return false;
    }
    bool allowed = true;
    if (request_.allowRedirect &&
        !CallLogged("HTTP redirect rule", [&] { allowed = request_.allowRedirect(url_, next, static_cast<int>(status)); }))
        allowed = false;  // a rule that throws refuses the step
    if (!allowed) {
        Fail(HttpOutcome::ConnectionError, "redirect refused by the request's rule: " + UrlForLog(next));
        return false;
    }
    // Nothing sets the flag again, so a chain that leaves the origin and returns still goes on
    // without the custom headers.
    if (Origin(next) != Origin(url_)) sendHeaders_ = false;
    // 303 continues as GET, and so does a POST answered with 301 or 302. 307 and 308 keep the
    // method, and payload_ is sent again.
    if (status == 303 || ((status == 301 || status == 302) && method_ == HttpMethod::Post)) method_ = HttpMethod::Get;
    url_ = next;
    sawHttps_ = sawHttps_ || nextHttps;
    ++redirects_;
    // May still fail when the deadline has passed; Finish hands the false on as a final result.
    return SetUpStep();
}

void Transfer::Cancel(std::string why) { Fail(HttpOutcome::Cancelled, std::move(why)); }

// Leaves status and body alone, so a protocol error keeps what Finish stored there.
void Transfer::Fail(HttpOutcome outcome, std::string error, bool timedOut) {
    result_.outcome = outcome;
    result_.error = std::move(error);
    result_.timedOut = timedOut;
}

std::string Transfer::Describe() const {
    // Uses the original method and address, so the log name stays the same after redirects.
    return std::string(request_.method == HttpMethod::Post ? "POST " : "GET ") + UrlForLog(request_.url);
}

void Transfer::LogIfFailed() const {
    if (result_.outcome == HttpOutcome::Success || result_.outcome == HttpOutcome::Cancelled) return;
    Log::Warning("HTTP " + Describe() + " failed: " + ToString(result_.outcome) + " (" + result_.error + ")");
}

}  // namespace eng::detail
