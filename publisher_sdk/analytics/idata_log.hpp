#pragma once
// An analytics record: its creation time, its event name and its key map.

#include <cstdint>
#include <string>

#include "publisher_sdk/analytics/vkey.hpp"

namespace Vesmar::VesmarAnalytics {

class IDataLog {
public:
    virtual ~IDataLog() = default;
    /// Unix milliseconds (UTC) of the record's creation.
    virtual int64_t CreatedTime() const = 0;
    /// The event name.
    virtual std::string Event() const = 0;
    /// The key map sent to the server.
    virtual KeyMap ToDictionary() const = 0;

    /// Stored records are written with the type tag of their class (see RegisterLogTypes).
    ZG_JSON_TABLE(IDataLog)
};

}  // namespace Vesmar::VesmarAnalytics
