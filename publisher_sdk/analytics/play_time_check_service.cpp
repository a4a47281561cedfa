/*
 * Measures play time since the start or the last continue and posts a session record from a thread
 * of its own at each game stop. Init sets the clocks and subscribes; a stop leads through
 * SaveTotalTime to StartSender, and a continue restarts the clock and drops the cached total. The
 * session state and the list of sender threads each have their own mutex. Senders are joined when
 * a later one starts, at the quit or by the exit handler.
 */
#include "publisher_sdk/analytics/play_time_check_service.hpp"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/codec/random_bytes.hpp"
#include "engine/core/log.hpp"
#include "engine/http/http_client.hpp"
#include "publisher_sdk/analytics/log_wrapper.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vtime.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::VTime;

constexpr const char* kTotalTimeMode = "USER_TOTAL_TIME";
constexpr const char* kTotalTimeKey = "Session_Total_USER_TOTAL_TIME";

struct Sender {
    std::thread thread;
    // Shared by the thread and its list entry, because the entry may be moved out of the list
    // while the thread still runs.
    std::shared_ptr<bool> done;  // guarded by Senders::mutex
};

// The session threads not joined yet. Never destroyed: the exit handler joins them.
struct Senders {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Sender> running;
    bool exitHandlerSet = false;
};

Senders& Registry() {
    static Senders* senders = new Senders();
    return *senders;
}

struct State {
    std::mutex mutex;
    std::optional<std::string> sessionUid;
    std::optional<int64_t> sessionsSum;
    VesmarCore::VSubscription onStop;
    VesmarCore::VSubscription onContinue;
};

State& S() {
    static State* state = new State();
    return *state;
}

// Joins the senders that have finished (the caller holds the registry's lock).
void ReapFinishedLocked(Senders& senders) {
    std::erase_if(senders.running, [](Sender& sender) {
        if (!*sender.done) return false;
        // The flag was set under the lock the caller now holds, so the thread has already released
        // it and this join cannot deadlock.
        sender.thread.join();
        return true;
    });
}

void Post(std::shared_ptr<VSessionLog> record) {
    // Nothing may escape: an exception leaving a thread's function ends the process through
    // std::terminate.
    try {
        DataWrapper(*record).Send();
    } catch (...) {
        // The session post is not retried; the lifetime total is stored already.
    }
}

void StartSender(std::shared_ptr<VSessionLog> record) {
    auto& senders = Registry();
    // Held until the new entry is in the list, so even a very quick post cannot mark itself done
    // before it is listed.
    std::lock_guard lock(senders.mutex);
    ReapFinishedLocked(senders);
    if (!senders.exitHandlerSet) {
        senders.exitHandlerSet = true;
        // Registered once, with the first sender. Exit handlers run in reverse order, so static
        // objects completed before this point still exist while the threads are joined.
        std::atexit([] { PlayTimeCheckService::JoinSenders(); });
    }
    auto done = std::make_shared<bool>(false);
    std::thread thread([record = std::move(record), done] {
        Post(record);
        auto& registry = Registry();
        // Taken only after the post has ended, so a slow transfer does not block other users of
        // the registry.
        std::lock_guard finished(registry.mutex);
        *done = true;
        registry.changed.notify_all();
    });
    senders.running.push_back(Sender{std::move(thread), std::move(done)});
}

}  // namespace

void PlayTimeCheckService::Init() {
    const int64_t now = VTime::CurrentTimeSec();
    _lastPause.store(now);
    SessionStartTime.store(now);
    auto& s = S();
    s.onStop.Attach(VesmarCore::VGameObj::OnGameStop, [](const void*, const VesmarCore::VEventArgs&) { SaveTotalTime(); });
    s.onContinue.Attach(VesmarCore::VGameObj::OnGameContinue, [](const void*, const VesmarCore::VEventArgs&) {
        // Only this clock restarts; SessionStartTime keeps the time of Init.
        _lastPause.store(VTime::CurrentTimeSec());
        std::lock_guard lock(S().mutex);
        // Makes the next SessionsSum read the stored total again instead of using the one cached
        // before the stop.
        S().sessionsSum.reset();
    });
}

std::string PlayTimeCheckService::SessionUid() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Made at first use and kept across stops and continues, so all records of one process share
    // it.
    if (!s.sessionUid) s.sessionUid = eng::NewGuid();
    return *s.sessionUid;
}

// Despite its name, _lastPause holds the time of Init or of the last continue, so stopped time is
// not counted.
int64_t PlayTimeCheckService::CurrentSessionTime() { return VTime::CurrentTimeSec() - _lastPause.load(); }

int64_t PlayTimeCheckService::SessionsSum() {
    int64_t stored = 0;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (!s.sessionsSum) s.sessionsSum = VesmarCore::VDataPool::Instance().GetOrDefault<int64_t>(kTotalTimeKey, 0);
        stored = *s.sessionsSum;
    }
    // With 600 seconds stored and 45 since the last continue this gives 645. Only the stored part
    // is cached; the running part is fresh on each call.
    return stored + CurrentSessionTime();
}

void PlayTimeCheckService::SaveTotalTime() {
    const auto span = eng::TimeSpan(CurrentSessionTime() * eng::TimeSpan::TicksPerSecond);
    // The record is made on the calling thread; only its post moves to the sender.
    StartSender(std::make_shared<VSessionLog>(kTotalTimeMode, span, std::nullopt));
    // At the quit the app goes on to abort every transfer: give the post its bounded time first.
    if (!VesmarCore::VGameObj::ApplicationRunning()) JoinSenders(kQuitBound);
}

bool PlayTimeCheckService::JoinSenders(std::chrono::milliseconds bound) {
    auto& senders = Registry();
    std::vector<Sender> joining;
    bool inTime = false;
    {
        std::unique_lock lock(senders.mutex);
        // The wait releases the lock, which the senders need to mark themselves done. The
        // condition is tested first, so an empty list returns true at once.
        inTime = senders.changed.wait_for(lock, bound, [&] {
            for (const auto& sender : senders.running)
                if (!*sender.done) return false;
            return true;
        });
        // The entries are taken out so that the joins below run without the lock; joining under it
        // would deadlock with a sender still waiting to set its flag.
        joining = std::move(senders.running);
        senders.running.clear();
    }
    if (!inTime) {
        eng::Log::Warning("Session posts still running at shutdown; their transfers are aborted");
        // The joins below have no time limit of their own; aborting the transfers is what lets the
        // remaining posts end.
        eng::HttpClient::AbortAll();
    }
    for (auto& sender : joining) sender.thread.join();
    return inTime;
}

size_t PlayTimeCheckService::SenderCount() {
    auto& senders = Registry();
    std::lock_guard lock(senders.mutex);
    // Includes threads that have finished but are not joined yet.
    return senders.running.size();
}

void PlayTimeCheckService::ResetForTests() {
    // False means the transfers were aborted, so they have to be allowed again before anything
    // else can post.
    if (!JoinSenders()) eng::HttpClient::ResumeAfterAbort();
    auto& s = S();
    s.onStop.Detach();
    s.onContinue.Detach();
    std::lock_guard lock(s.mutex);
    s.sessionUid.reset();
    s.sessionsSum.reset();
    _lastPause.store(0);
    SessionStartTime.store(0);
}

}  // namespace Vesmar::VesmarAnalytics
