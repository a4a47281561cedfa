#pragma once
/// The HTTP client: blocking calls for worker threads, polled requests for the main thread.
///
/// Blocking: `Send` runs a request on the calling thread and returns its result. Any number
/// of threads may call it at once on one client. `AbortAll` (process-wide, for shutdown)
/// makes every blocking call in flight return Cancelled at once, and every later request
/// too, until `ResumeAfterAbort`.
///
/// Polled: `SendAsync` (main thread) starts a request and returns a handle at once. The client
/// moves its requests forward in `Poll`, which `Attach` registers at the engine's
/// FramePhase::EarlyUpdate, once a frame; results are delivered there, on the main thread
/// inside the frame loop: the handle turns done, its completion callbacks run, and its task
/// completes (a routine can `co_await handle.AsTask()`). Even a request that fails before
/// it is sent is delivered in the next poll, never inside SendAsync.
///
/// Cancelling a handle (main thread) stops its transfer at once: the handle is done with a
/// Cancelled result, its callbacks are dropped and never run, and its task completes with
/// that result in the next poll. A callback registered with an owner is also dropped when the
/// owner is gone by the time the result arrives. Destroying the client cancels every request
/// it still has; a callback that destroys the client stops the delivery of the rest.
///
/// Log lines name the method and the URL without query or user information; bodies, header
/// values and query texts are never logged.

#include <functional>
#include <memory>

#include "engine/http/http_request.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/task.hpp"

namespace eng {

namespace detail {
struct AsyncRequest;
struct AsyncClient;
}  // namespace detail

/// A polled request; copies refer to the same request. An empty handle is never done.
class HttpHandle {
public:
    HttpHandle() = default;

    /// True for a handle returned by SendAsync.
    bool IsValid() const noexcept { return state_ != nullptr; }
    /// True once the result was delivered, or once the request was cancelled.
    bool IsDone() const noexcept;
    /// The result; meaningful once IsDone() (before that, a ConnectionError reading "not finished").
    const HttpResult& Result() const noexcept;
    /// Cancels the request (main thread): done at once with Cancelled; callbacks never run.
    void Cancel();
    /// Runs `fn` with the result on delivery (at once when already delivered; never after Cancel).
    void OnComplete(std::function<void(const HttpResult&)> fn);
    /// As OnComplete, but also skipped when `owner` (a node or component) is gone on delivery.
    void OnComplete(const Object& owner, std::function<void(const HttpResult&)> fn);
    /// A task that completes with the result (Cancelled included) inside the frame loop.
    Task<HttpResult> AsTask() const;

private:
    friend struct detail::AsyncClient;
    explicit HttpHandle(std::shared_ptr<detail::AsyncRequest> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::AsyncRequest> state_;
};

class HttpClient {
public:
    /// A client that is not attached to an engine (call Poll yourself, or Attach).
    HttpClient();
    /// Cancels every polled request still in flight; blocking calls on other threads are not affected.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Runs `request` on the calling thread and returns its result. Thread-safe.
    HttpResult Send(const HttpRequest& request) const;

    /// Starts `request` (main thread) and returns its handle.
    HttpHandle SendAsync(const HttpRequest& request);
    /// SendAsync(request).AsTask().
    Task<HttpResult> SendTask(const HttpRequest& request);
    /// Moves polled requests forward and delivers finished ones (main thread, never blocks).
    void Poll();
    /// Registers Poll at `engine`'s FramePhase::EarlyUpdate; returns the hook id. The hook does
    /// nothing once this client is gone (remove it with Engine::RemoveFrameHook to drop it).
    HookId Attach(Engine& engine);
    /// Polled requests not yet delivered.
    size_t PendingCount() const noexcept;

    /// Process-wide: ends every request in flight as Cancelled as soon as possible, and makes
    /// later requests end as Cancelled without being sent. For shutdown.
    static void AbortAll();
    /// Process-wide: lets requests run again after AbortAll (tests, or a restarted service).
    static void ResumeAfterAbort();
    /// True between AbortAll and ResumeAfterAbort.
    static bool Aborting() noexcept;

private:
    std::shared_ptr<detail::AsyncClient> async_;
};

}  // namespace eng
