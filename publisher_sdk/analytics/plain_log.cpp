/*
 * Stamps a record with its creation time, builds the key map from its fields and hands the record
 * itself to the send queue, which then shares its ownership.
 */
#include "publisher_sdk/analytics/plain_log.hpp"

#include "engine/core/log.hpp"
#include "publisher_sdk/analytics/log_send_service.hpp"
#include "publisher_sdk/core/vtime.hpp"

namespace Vesmar::VesmarAnalytics {

PlainLog::PlainLog() : clientCreateDate(VesmarCore::VTime::CurrentTimeMillis()) {}

KeyMap PlainLog::ToDictionary() const {
    KeyMap map;
    // A virtual call, so a derived record's keys are added here as well.
    PutOwnKeys(map);
    return map;
}

void PlainLog::Send() {
    // lock() gives null for a record no shared_ptr owns, where shared_from_this() would throw.
    std::shared_ptr<PlainLog> self = weak_from_this().lock();
    if (!self) {
        eng::Log::Error("PlainLog::Send: a record must be made with std::make_shared to be sent");
        return;
    }
    LogSendService::Instance().Enqueue(std::move(self));
}

}  // namespace Vesmar::VesmarAnalytics
