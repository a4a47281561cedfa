/*
 * Produces readable text for dependency states and analytics parameter values, for use in logs and
 * call records.
 */
#include "engine/sdk/analytics.hpp"

#include "arg_text.hpp"

namespace eng::sdk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::Missing: return "Missing";
        case DependencyStatus::UpdateRequired: return "UpdateRequired";
        case DependencyStatus::Disabled: return "Disabled";
        case DependencyStatus::Other: return "Other";
    }
    // Reached only when the value matches no enumerator, such as an out-of-range integer cast to
    // the enum.
    return "Unknown";
}

std::string AnalyticsValueText(const AnalyticsValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return detail::Text(*i);
    return detail::Text(std::get<double>(value));
}

}  // namespace eng::sdk
