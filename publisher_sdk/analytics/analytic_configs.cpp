#include "publisher_sdk/analytics/analytic_configs.hpp"

#include "engine/core/log.hpp"

namespace Vesmar::VesmarAnalytics {

void AnalyticConfigs::AssignEvent() { NOT_YET_BUILT("AnalyticConfigs::AssignEvent"); }

}  // namespace Vesmar::VesmarAnalytics
