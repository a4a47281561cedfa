/*
 * Moves analytics records between an in-memory queue, the collector and the data pool. Enqueue
 * adds a record; the repeating action posts a copy of the queue and takes those records out only
 * after the reply is accepted. A game stop drains the queue into the stored list, and a continue
 * or a new service appends that list again.
 */
#include "publisher_sdk/analytics/log_send_service.hpp"

#include <unordered_set>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "publisher_sdk/analytics/log_wrapper.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::JsonUtil;
using VesmarCore::VDataPool;
using VesmarCore::VGameObj;

constexpr eng::TimeSpan kFlushPeriod(0, 0, 15);

// The stored list's records in order; an element that does not read as a record is dropped
// with a warning (the rest still load).
std::vector<std::shared_ptr<IDataLog>> ReadList(const eng::Json& list) {
    std::vector<std::shared_ptr<IDataLog>> records;
    // The null that LoadRequests leaves in the pool is not an array and gives an empty list.
    if (!list.is_array()) return records;
    size_t dropped = 0;
    for (const auto& element : list) {
        std::shared_ptr<IDataLog> record;
        // An element can read without error and still leave the pointer null, so both are checked.
        if (eng::ReadJson(element, record, JsonUtil::Settings()) && record) {
            records.push_back(std::move(record));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0)
        eng::Log::Warning("Stored analytics queue: " + std::to_string(dropped) + " entries are not records and were dropped");
    return records;
}

}  // namespace

size_t LogQueue::RemoveSent(const std::vector<std::shared_ptr<IDataLog>>& sent) {
    // Records are matched by address, so two with equal contents stay distinct. `sent` keeps its
    // records alive during the call, so no address can be reused by another record.
    std::unordered_set<const IDataLog*> ids;
    for (const auto& record : sent) ids.insert(record.get());
    std::lock_guard lock(mutex_);
    return std::erase_if(items_, [&](const std::shared_ptr<IDataLog>& record) { return ids.contains(record.get()); });
}

LogSendService::LogSendService() {
    // Has to come before LoadRequests, which reads stored records back by their type tags.
    RegisterLogTypes();
    flushing = std::make_shared<VesmarCore::RepeatAction>(
        [] {
            // The action holds no pointer to the service, so a run that finds no instance does
            // nothing.
            if (HasInstance()) Instance().FlushQueue();
        },
        kFlushPeriod);
    flushing->Schedule();
    LoadRequests();
    onStop_.Attach(VGameObj::OnGameStop, [this](const void*, const VesmarCore::VEventArgs&) { SaveRequest(); });
    onContinue_.Attach(VGameObj::OnGameContinue, [this](const void*, const VesmarCore::VEventArgs&) { LoadRequests(); });
}

LogSendService::~LogSendService() {
    // Both handlers capture `this`, so they must be detached before the members go.
    onStop_.Detach();
    onContinue_.Detach();
}

void LogSendService::Enqueue(std::shared_ptr<IDataLog> wrapper) {
    if (wrapper) waitingQueue.Enqueue(std::move(wrapper));
}

void LogSendService::FlushQueue() {
    try {
        const auto snapshot = waitingQueue.ToArray();
        if (snapshot.empty()) return;
        // An unaccepted reply returns false and leaves the queue as it was, just as an exception
        // does.
        if (MessageBatch(snapshot).Send()) waitingQueue.RemoveSent(snapshot);
    } catch (...) {
        // No reply, an error status or a time-out: the same records go out at the next flush.
    }
}

void LogSendService::SaveRequest() {
    VDataPool::Instance().Save(kRequestQueue, waitingQueue.Clear());
}

void LogSendService::LoadRequests() {
    // The list is taken and replaced by null within one compute, so a second load cannot queue the
    // same records again.
    VDataPool::Instance().ComputeIfPresent<eng::Json>(kRequestQueue, [this](const eng::Json& stored) {
        waitingQueue.EnqueueAll(ReadList(stored));
        return eng::Json(nullptr);
    });
}

}  // namespace Vesmar::VesmarAnalytics
