#pragma once
// The process-wide analytics queue: records queue up from any thread, a repeating worker
// action posts the whole queue as one batch every 15 s (counted from the end of the previous
// flush), and the queue waits in the data pool ("Request_Queue") while the game is stopped.
//
// The service is made by the first record sent in a process; it then takes back a list an
// earlier run stored. A flush sends a snapshot without taking it out of the queue and, once the
// reply is accepted, removes exactly the records it sent: records queued meanwhile stay, and one
// that the cap or a stop already took out is not removed again. A stop during a flush may
// therefore send its records twice (each carries its uuid). The queue holds at most 101 records
// (cap 100, the oldest dropped first).

#include <memory>
#include <vector>

#include "publisher_sdk/analytics/idata_log.hpp"
#include "publisher_sdk/core/repeat_action.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/core/vqueue.hpp"
#include "publisher_sdk/core/vsingleton.hpp"

namespace Vesmar::VesmarAnalytics {

/// The capped record queue, with removal of sent records by identity.
class LogQueue : public VesmarCore::VLimitQueue<std::shared_ptr<IDataLog>> {
public:
    using VLimitQueue::VLimitQueue;
    /// Removes each of `sent` still queued; returns how many were removed.
    size_t RemoveSent(const std::vector<std::shared_ptr<IDataLog>>& sent);
};

class LogSendService : public VesmarCore::VSingleton<LogSendService> {
public:
    /// The data-pool key of the stored queue.
    static constexpr const char* kRequestQueue = "Request_Queue";
    /// The queue's cap.
    static constexpr int32_t kMaxSize = 100;

    /// Makes the queue and the flush, takes back a stored list and subscribes to stops and continues.
    LogSendService();
    /// Lets go of the stop and continue events.
    ~LogSendService();

    /// Queues one record (any thread).
    void Enqueue(std::shared_ptr<IDataLog> wrapper);
    /// One flush (a worker).
    void FlushQueue();
    /// Drains the queue into the data pool (game stop, main thread).
    void SaveRequest();
    /// Appends the stored list, once, and stores null in its place (creation and game continue).
    void LoadRequests();

    /// The queue.
    LogQueue& WaitingQueue() { return waitingQueue; }

private:
    LogQueue waitingQueue{kMaxSize};
    std::shared_ptr<VesmarCore::RepeatAction> flushing;
    VesmarCore::VSubscription onStop_;
    VesmarCore::VSubscription onContinue_;
};

}  // namespace Vesmar::VesmarAnalytics
