#pragma once
// The base of the analytics records: the creation time, the key map of the record's fields and
// Send, which hands the record to the log queue.
//
// A record is a shared object (std::make_shared): Send queues the record itself, and a record
// not owned by a shared_ptr is refused with an error. Its parameterless constructor makes a
// blank record with no side effect, which is how stored records are read back.

#include <memory>

#include "publisher_sdk/analytics/idata_log.hpp"

namespace Vesmar::VesmarAnalytics {

class PlainLog : public IDataLog, public std::enable_shared_from_this<PlainLog> {
public:
    /// Unix milliseconds (UTC) at construction; never a key.
    int64_t clientCreateDate = 0;

    /// clientCreateDate.
    int64_t CreatedTime() const override { return clientCreateDate; }
    /// The key map of the record's fields, base fields first.
    KeyMap ToDictionary() const override;
    /// Queues the record (LogSendService::Enqueue).
    virtual void Send();

    using JsonRecordType = PlainLog;
    static constexpr std::string_view JsonTypeName() { return "PlainLog"; }
    static constexpr auto KeyFields() {
        return std::make_tuple(VKey("clientCreateDate", &PlainLog::clientCreateDate, kIgnore));
    }
    static constexpr auto JsonFields() { return StoredFields(KeyFields()); }

protected:
    /// A record created now (reading a stored record back then sets the stored time).
    PlainLog();
    /// Adds the keys of this class's fields (each record class adds its own after its base's).
    virtual void PutOwnKeys(KeyMap& map) const { PutKeys(map, *this, KeyFields()); }
};

}  // namespace Vesmar::VesmarAnalytics
