#pragma once
// The player's passed campaign level as the analytics reports carry it.

#include <cstdint>

/// The session's passed level, 0 without a session object or player record.
int32_t AnalyticsPassedLevel();
