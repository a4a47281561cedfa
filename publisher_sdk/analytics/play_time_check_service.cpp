#include "publisher_sdk/analytics/play_time_check_service.hpp"

#include "engine/core/log.hpp"

namespace Vesmar::VesmarAnalytics {

void PlayTimeCheckService::Init() { NOT_YET_BUILT("PlayTimeCheckService::Init"); }

}  // namespace Vesmar::VesmarAnalytics
