#pragma once
// The SDK's clock: UTC Unix milliseconds and seconds from the engine's wall clock (which tests
// replace), the invariant date text, and UTC day numbers.

#include <cstdint>
#include <string>

#include "engine/core/datetime.hpp"

namespace Vesmar::VesmarCore {

class VTime {
public:
    /// Milliseconds per day.
    static constexpr int64_t kMillisPerDay = 86'400'000;

    /// Now as UTC Unix milliseconds.
    static int64_t CurrentTimeMillis();
    /// Now as whole UTC Unix seconds.
    static int64_t CurrentTimeSec();
    /// The date of `time` as "yyyy-MM-dd" (its own calendar fields, whatever its kind).
    static std::string DateToString(const eng::DateTime& time);
    /// The UTC day number of `millis`: millis / 86,400,000 in integer division.
    static constexpr int64_t DateSinceEpoch(int64_t millis) noexcept { return millis / kMillisPerDay; }
};

}  // namespace Vesmar::VesmarCore
