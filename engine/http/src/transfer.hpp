#pragma once
// One request carried through libcurl: the easy handle, its options for each redirect step,
// and the sorting of what came back into an HttpResult. Driven by a multi handle, either the
// client's own (polled each frame) or a private one of a blocking call.

#include <curl/curl.h>

#include <chrono>
#include <string>

#include "engine/http/http_request.hpp"

namespace eng::detail {

/// Initialises libcurl once per process (safe from any thread).
void EnsureCurlReady();

class Transfer {
public:
    explicit Transfer(HttpRequest request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Sets up the first step; false when the request cannot be sent (the result is final then).
    bool Start();
    /// The easy handle to add to a multi handle.
    CURL* Easy() const noexcept { return easy_; }
    /// Takes the end of a step (the handle is out of its multi). True when a redirect step was
    /// set up and the handle must be added again; false when the result is final.
    bool Finish(CURLcode code);
    /// Ends the request as cancelled (the handle is out of its multi).
    void Cancel(std::string why);
    /// The result; final once Start or Finish returned false, or after Cancel.
    const HttpResult& Result() const noexcept { return result_; }
    /// "POST https://host/path" for log lines (no query, no user information).
    std::string Describe() const;
    /// Logs a warning naming the request and what went wrong, unless it succeeded or was cancelled.
    void LogIfFailed() const;

private:
    bool SetUpStep();
    void Fail(HttpOutcome outcome, std::string error, bool timedOut = false);
    bool FollowRedirect(const char* location, long status);
    std::chrono::milliseconds Remaining() const;
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    HttpRequest request_;
    std::string url_;
    HttpMethod method_;
    bool sendHeaders_ = true;     // custom headers, dropped once a redirect leaves the origin
    bool sawHttps_ = false;
    int redirects_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::string payload_;
    std::string caBundle_;
    curl_slist* headers_ = nullptr;
    CURL* easy_ = nullptr;
    std::string received_;
    bool tooLarge_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
    HttpResult result_;
};

}  // namespace eng::detail
