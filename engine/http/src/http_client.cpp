/*
 * Runs HTTP transfers on curl multi handles in two ways: Send drives a multi handle of its own in
 * a loop on the calling thread, while SendAsync adds to one that Poll moves forward on the main
 * thread. A polled request passes from `running` to `finished` to Deliver, which runs its
 * callbacks and then completes its task; a cancelled one takes the same way with its result
 * already fixed. The request lists have no lock and depend on the main thread, whereas the abort
 * flag and the set of sleeping handles are shared by all threads.
 */
#include "engine/http/http_client.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "transfer.hpp"

namespace eng {
namespace detail {
namespace {

// The process-wide abort: a flag, plus the multi handles of blocking calls that sleep in
// curl_multi_poll and must be woken to see it.
struct AbortState {
    std::atomic<bool> aborting{false};
    std::mutex mutex;
    std::set<CURLM*> sleepers;
};

AbortState& Abort() {
    static AbortState* state = new AbortState();  // never destroyed: workers may still be in Send at exit
    return *state;
}

// Keeps a multi handle in `sleepers` while Send may sleep in it. The watch must end before
// curl_multi_cleanup, because AbortAll wakes every handle in the set and would otherwise touch a
// freed one.
class AbortWatch {
public:
    explicit AbortWatch(CURLM* multi) : multi_(multi) {
        std::lock_guard lock(Abort().mutex);
        Abort().sleepers.insert(multi_);
    }
    ~AbortWatch() {
        std::lock_guard lock(Abort().mutex);
        Abort().sleepers.erase(multi_);
    }
    AbortWatch(const AbortWatch&) = delete;
    AbortWatch& operator=(const AbortWatch&) = delete;

private:
    CURLM* multi_;
};

const char* const kAbortText = "aborted for shutdown";
const char* const kShutdownText = "the HTTP client was shut down";

HttpResult CancelledResult(std::string why) {
    HttpResult r;
    r.outcome = HttpOutcome::Cancelled;
    r.error = std::move(why);
    return r;
}

}  // namespace

struct AsyncRequest {
    struct Callback {
        bool hasOwner = false;
        // An id rather than a pointer, so delivery can find out that the owner is gone without
        // touching it.
        ObjectId owner;
        std::function<void(const HttpResult&)> fn;
    };

    std::unique_ptr<Transfer> transfer;  // while the request runs
    // Weak because the client's lists own the requests; a handle may outlive the client.
    std::weak_ptr<AsyncClient> client;
    HttpResult result = [] {
        HttpResult r;
        r.error = "not finished";
        return r;
    }();
    bool done = false;       // being delivered, delivered or cancelled: the result is final
    bool cancelled = false;  // callbacks dropped for good
    bool queued = false;     // waiting in (or taken from) the delivery list
    std::vector<Callback> callbacks;
    TaskSource<HttpResult> task;
};

struct AsyncClient : std::enable_shared_from_this<AsyncClient> {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<AsyncRequest>> running;   // their easy handles are in `multi`
    std::vector<std::shared_ptr<AsyncRequest>> finished;  // waiting for the next delivery
    bool closed = false;

    AsyncClient() {
        EnsureCurlReady();
        multi = curl_multi_init();
        if (!multi) Log::Error("HTTP: no multi handle; polled requests will fail");
    }

    ~AsyncClient() {
        // curl wants the easy handles taken out before the multi handle is cleaned up.
        for (auto& r : running)
            if (r->transfer) curl_multi_remove_handle(multi, r->transfer->Easy());
        if (multi) curl_multi_cleanup(multi);
    }

    void QueueForDelivery(const std::shared_ptr<AsyncRequest>& r) {
        // Cancelling a request that already waits in `finished` comes through here again; without
        // this test it would be delivered twice.
        if (r->queued) return;
        r->queued = true;
        finished.push_back(r);
    }

    // Moves a request out of the multi into the delivery list with its final result.
    void Retire(const std::shared_ptr<AsyncRequest>& r) {
        running.erase(std::remove(running.begin(), running.end(), r), running.end());
        if (r->transfer) {
            curl_multi_remove_handle(multi, r->transfer->Easy());
            // A cancelled request keeps the result that Cancel wrote, and its broken-off transfer
            // is not logged as a failure.
            if (!r->cancelled) {
                r->transfer->LogIfFailed();
                r->result = r->transfer->Result();
            }
            r->transfer.reset();
        }
        QueueForDelivery(r);
    }

    HttpHandle Start(const HttpRequest& request);

    void Cancel(const std::shared_ptr<AsyncRequest>& r, std::string why) {
        if (r->done) return;
        // These fields are set before Retire, which would otherwise overwrite the result with the
        // transfer's. The task is not completed here but in Deliver.
        r->cancelled = true;
        r->done = true;
        r->callbacks.clear();
        r->result = CancelledResult(std::move(why));
        Retire(r);
    }

    void Poll() {
        if (Abort().aborting.load()) {
            // A copy, because Cancel erases from `running` during the loop.
            auto all = running;
            for (auto& r : all) Cancel(r, kAbortText);
        }
        if (!running.empty() && multi) {
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                // Both values are copied out now: the message does not survive
                // curl_multi_remove_handle.
                CURL* easy = m->easy_handle;
                const CURLcode code = m->data.result;
                auto it = std::find_if(running.begin(), running.end(),
                                       [&](const auto& r) { return r->transfer && r->transfer->Easy() == easy; });
                if (it == running.end()) continue;
                auto r = *it;
                curl_multi_remove_handle(multi, easy);
                // When Finish returns true, the same easy handle goes back in for another round
                // and the request stays in `running`.
                if (r->transfer->Finish(code) && curl_multi_add_handle(multi, easy) == CURLM_OK) continue;
                r->transfer->LogIfFailed();
                r->result = r->transfer->Result();
                r->transfer.reset();
                running.erase(std::find(running.begin(), running.end(), r));
                QueueForDelivery(r);
            }
        }
        // Taken out of the member because callbacks may start or cancel requests. With A and B in
        // the batch, a request that A's callback starts and that fails at once lands in `finished`
        // for the next poll. If that callback cancels B, B is still marked queued, so it is not
        // listed again, and its turn here completes its task with the Cancelled result.
        auto batch = std::move(finished);
        finished.clear();
        for (auto& r : batch) {
            if (closed && !r->done) {  // the client was destroyed by an earlier callback
                r->cancelled = true;
                r->result = CancelledResult(kShutdownText);
            }
            Deliver(*r);
        }
    }

    void Deliver(AsyncRequest& r) {
        // Set before the callbacks run, so a Cancel from inside one does nothing and an OnComplete
        // from inside one runs its function at once.
        r.done = true;
        r.queued = false;
        auto callbacks = std::move(r.callbacks);
        r.callbacks.clear();
        if (!r.cancelled) {
            for (auto& cb : callbacks) {
                // A callback has destroyed the client: the remaining callbacks are skipped, but
                // the task below still gets the real result.
                if (closed) break;
                if (cb.hasOwner && !ObjectRegistry::Resolve(cb.owner)) continue;
                RunCallback(cb.fn, r.result);
            }
        }
        // Reached for cancelled requests too, so a routine waiting on the task is resumed.
        r.task.SetValue(r.result);
    }

    static void RunCallback(const std::function<void(const HttpResult&)>& fn, const HttpResult& result) {
        CallLogged("HTTP completion callback", [&] { fn(result); });
    }

    void Shutdown() {
        // Set first, so that Deliver and a Poll further up the call stack see it. No later poll
        // can be counted on, so everything listed is delivered right here.
        closed = true;
        auto all = running;
        for (auto& r : all) Cancel(r, kShutdownText);
        auto pending = std::move(finished);
        finished.clear();
        for (auto& r : pending) {
            // The transfer had ended but nobody had been told, so its real result gives way to
            // Cancelled.
            if (!r->done) {
                r->cancelled = true;
                r->result = CancelledResult(kShutdownText);
            }
            Deliver(*r);
        }
    }
};

HttpHandle AsyncClient::Start(const HttpRequest& request) {
    auto r = std::make_shared<AsyncRequest>();
    r->client = weak_from_this();
    if (!MainThread::Check("HttpClient::SendAsync")) {
        r->result.error = "request not sent: SendAsync belongs to the main thread";
        r->done = r->cancelled = true;
        return HttpHandle(r);
    }
    r->transfer = std::make_unique<Transfer>(request);
    // Every branch but the last leaves the request in `finished`, where PendingCount counts it.
    if (closed || Abort().aborting.load()) {
        Cancel(r, closed ? kShutdownText : kAbortText);
    } else if (!r->transfer->Start() || !multi) {
        Retire(r);
    } else if (curl_multi_add_handle(multi, r->transfer->Easy()) != CURLM_OK) {
        r->result.error = "request not sent: the transfer could not be queued";
        r->transfer.reset();
        QueueForDelivery(r);
    } else {
        running.push_back(r);
    }
    return HttpHandle(r);
}

}  // namespace detail

// ---- HttpHandle ----

bool HttpHandle::IsDone() const noexcept { return state_ && state_->done; }

const HttpResult& HttpHandle::Result() const noexcept {
    // Static because a reference is returned. An empty handle thus reads as Cancelled although
    // IsDone stays false.
    static const HttpResult empty = detail::CancelledResult("empty handle");
    return state_ ? state_->result : empty;
}

void HttpHandle::Cancel() {
    if (!state_ || !MainThread::Check("HttpHandle::Cancel")) return;
    // Without a client there is no list or multi handle to update, so the request's own fields are
    // changed directly.
    if (auto client = state_->client.lock()) {
        client->Cancel(state_, "cancelled");
    } else if (!state_->done) {
        state_->cancelled = state_->done = true;
        state_->callbacks.clear();
        state_->result = detail::CancelledResult("cancelled");
    }
}

void HttpHandle::OnComplete(std::function<void(const HttpResult&)> fn) {
    if (!state_ || !fn || !MainThread::Check("HttpHandle::OnComplete") || state_->cancelled) return;
    if (state_->done)  // delivered, or being delivered by a callback of this request
        detail::AsyncClient::RunCallback(fn, state_->result);
    else
        state_->callbacks.push_back({false, {}, std::move(fn)});
}

void HttpHandle::OnComplete(const Object& owner, std::function<void(const HttpResult&)> fn) {
    if (!state_ || !fn || !MainThread::Check("HttpHandle::OnComplete") || state_->cancelled) return;
    // No owner lookup is needed here, since the caller has just passed the living object.
    if (state_->done)  // delivered, or being delivered by a callback of this request
        detail::AsyncClient::RunCallback(fn, state_->result);
    else
        state_->callbacks.push_back({true, owner.Id(), std::move(fn)});
}

Task<HttpResult> HttpHandle::AsTask() const {
    // An empty handle gives a task that already holds the "empty handle" result, so awaiting it
    // does not hang.
    if (!state_) return Task<HttpResult>::FromValue(Result());
    return state_->task.GetTask();
}

// ---- HttpClient ----

HttpClient::HttpClient() : async_(std::make_shared<detail::AsyncClient>()) {}

// Called explicitly because a Poll in progress may keep the AsyncClient alive beyond this
// destructor.
HttpClient::~HttpClient() { async_->Shutdown(); }

HttpResult HttpClient::Send(const HttpRequest& request) const {
    detail::Transfer transfer(request);
    if (Aborting()) {
        transfer.Cancel(detail::kAbortText);
        return transfer.Result();
    }
    if (!transfer.Start()) {
        transfer.LogIfFailed();
        return transfer.Result();
    }
    CURLM* multi = curl_multi_init();
    if (!multi || curl_multi_add_handle(multi, transfer.Easy()) != CURLM_OK) {
        if (multi) curl_multi_cleanup(multi);
        HttpResult failed;
        failed.error = "request not sent: no multi handle";
        return failed;
    }
    {
        // Registered before the flag is tested in the loop. If AbortAll went through the set
        // earlier, the flag is already up and the test sees it; if it comes later, it finds this
        // handle and the wakeup ends the current or next curl_multi_poll.
        detail::AbortWatch watch(multi);
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            bool done = false;
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                const CURLcode code = m->data.result;
                curl_multi_remove_handle(multi, transfer.Easy());
                if (transfer.Finish(code) && curl_multi_add_handle(multi, transfer.Easy()) == CURLM_OK) continue;
                done = true;
            }
            // Tested before the abort flag, so a transfer that has just ended keeps its real
            // result.
            if (done) break;
            if (Aborting()) {
                curl_multi_remove_handle(multi, transfer.Easy());
                transfer.Cancel(detail::kAbortText);
                break;
            }
            // Sleeps until there is socket activity, a curl timer or a wakeup, for at most 1000
            // ms, so the abort flag is looked at again about every second at the latest.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    curl_multi_cleanup(multi);
    transfer.LogIfFailed();
    return transfer.Result();
}

HttpHandle HttpClient::SendAsync(const HttpRequest& request) { return async_->Start(request); }

Task<HttpResult> HttpClient::SendTask(const HttpRequest& request) { return SendAsync(request).AsTask(); }

void HttpClient::Poll() {
    if (!MainThread::Check("HttpClient::Poll")) return;
    auto keep = async_;  // a callback may destroy this client
    keep->Poll();
}

HookId HttpClient::Attach(Engine& engine) {
    // The hook does not own the client, yet the lock keeps it alive through a Poll whose callback
    // destroys the HttpClient.
    std::weak_ptr<detail::AsyncClient> weak = async_;
    return engine.AddFrameHook(FramePhase::EarlyUpdate, [weak] {
        if (auto client = weak.lock()) client->Poll();
    });
}

// Requests in the batch Poll is delivering are in neither list, so a callback asking here does not
// see them counted.
size_t HttpClient::PendingCount() const noexcept { return async_->running.size() + async_->finished.size(); }

void HttpClient::AbortAll() {
    auto& abort = detail::Abort();
    // The flag goes up before the wakeups, so a woken Send finds it set. A repeated call logs
    // nothing but wakes the sleepers again.
    if (!abort.aborting.exchange(true)) Log::Info("HTTP: aborting every request for shutdown");
    std::lock_guard lock(abort.mutex);
    for (CURLM* multi : abort.sleepers) curl_multi_wakeup(multi);
}

// Requests notice an abort only when they look at the flag, so one that has not looked by now
// simply carries on.
void HttpClient::ResumeAfterAbort() { detail::Abort().aborting = false; }

bool HttpClient::Aborting() noexcept { return detail::Abort().aborting.load(); }

}  // namespace eng
