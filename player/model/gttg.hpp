#pragma once
// GTTG: a value that refills itself with time, such as the energy "TheLuc". Each whole cycle
// since `LastUpdate` adds one unit up to `MaxVal`; the part of a cycle already elapsed carries
// over, and the cycle start keeps moving while the value is full.
//
//     GTTG energy{"TheLuc", 0, 3, 5, start};
//     energy.UpdateByTime(start.AddSeconds(1500), 720);   // 2 cycles: Val 5, LastUpdate +1440 s

#include <cstdint>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"

struct GTTG {
    /// Name of its time-based value configuration, such as "TheLuc".
    std::string Name;
    int64_t GID = 0;
    /// Current amount (a grant may take it above `MaxVal`).
    int32_t Val = 0;
    /// Refill ceiling.
    int32_t MaxVal = 0;
    /// Start of the current refill cycle (UTC).
    eng::DateTime LastUpdate;

    /// True when `Val` is at least `MaxVal`.
    bool IsFull() const { return Val >= MaxVal; }

    /// Adds one unit per whole cycle of `cycleInSeconds` from `LastUpdate` to `timeUpdate` (up
    /// to `MaxVal`, only while below it) and moves `LastUpdate` on by those whole cycles. A
    /// `timeUpdate` earlier by whole cycles (a clock set back) lowers a value below its ceiling
    /// by that many units, never under 0, and leaves `LastUpdate` where it is. A cycle of 0 or
    /// less means no regeneration: nothing changes.
    void UpdateByTime(const eng::DateTime& timeUpdate, int32_t cycleInSeconds);

    /// The refill cycle of a rate: 3600 / `regenPerHour` seconds (integer division) for a rate
    /// of 1..3600 per hour, else 0, which UpdateByTime treats as no regeneration.
    static int32_t CycleInSeconds(int32_t regenPerHour);

    ZG_JSON_FIELDS(GTTG, Name, GID, Val, MaxVal, LastUpdate)
};
