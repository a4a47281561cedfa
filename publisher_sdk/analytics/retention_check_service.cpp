#include "publisher_sdk/analytics/retention_check_service.hpp"

#include "engine/core/log.hpp"

namespace Vesmar::VesmarAnalytics {

void RetentionCheckService::Init() { NOT_YET_BUILT("RetentionCheckService::Init"); }

}  // namespace Vesmar::VesmarAnalytics
