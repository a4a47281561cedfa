#pragma once
// The enums of the analytics records; every one is written as its integer.

#include <cstdint>

#include "publisher_sdk/analytics/ad_type.hpp"

namespace Vesmar::VesmarAnalytics {

enum class FlowType : int32_t { Source = 0, Sink = 1 };

enum class LevelStatus : int32_t { Fail = 0, Pass = 1, ReplayPass = 2, ReplayFail = 3, Skip = 4 };

}  // namespace Vesmar::VesmarAnalytics
