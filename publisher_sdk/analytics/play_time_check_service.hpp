#pragma once
// Play time: the process's session id, the lifetime play time and the session record of each
// stretch of play, sent at every game stop by a single post on a thread of its own.
//
// A stretch runs from the process start, or from the last continue, to the next stop. The
// session threads are kept in a registry, never detached; finished ones are joined at the next
// stop. At the quit, and again when the process exits, JoinSenders waits for them with a bound
// and aborts the HTTP transfers still running when the bound passes, so that no sender is still
// inside the HTTP client while the process ends.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Vesmar::VesmarAnalytics {

class PlayTimeCheckService {
public:
    /// How long the quit waits for the session post before aborting it.
    static constexpr std::chrono::milliseconds kQuitBound{2000};
    /// Unix seconds of the service's start (nothing reads it).
    static inline std::atomic<int64_t> SessionStartTime{0};

    /// Start-up hook after the first scene loads: starts the stretch and subscribes to the
    /// host's stop (SaveTotalTime) and continue events.
    static void Init();
    /// The process's session id (8-4-4-4-12 lower-case hex), made on first use.
    static std::string SessionUid();
    /// Seconds since the start of the current stretch.
    static int64_t CurrentSessionTime();
    /// Stored lifetime play time + CurrentSessionTime().
    static int64_t SessionsSum();
    /// Reports the current stretch (main thread, at a game stop).
    static void SaveTotalTime();

    /// Waits up to `bound` for every session thread, then aborts the transfers of those still
    /// running and joins them; true when all had ended within the bound.
    static bool JoinSenders(std::chrono::milliseconds bound = std::chrono::seconds(2));
    /// Number of session threads not joined yet.
    static size_t SenderCount();

    /// Joins the senders and forgets every value (tests).
    static void ResetForTests();

private:
    static inline std::atomic<int64_t> _lastPause{0};
};

}  // namespace Vesmar::VesmarAnalytics
