/*
 * Writes each event to the engine log as one line, such as "Analytics event: win level=3
 * mode=hard".
 */
#include "engine/sdk/desktop_analytics.hpp"

#include "engine/core/log.hpp"

namespace eng::sdk {

void DesktopAnalytics::OnEventLogged(const AnalyticsEvent& event) {
    std::string line = "Analytics event: " + event.name;
    for (const auto& p : event.parameters) line += " " + p.name + "=" + AnalyticsValueText(p.value);
    Log::Info(line);
}

}  // namespace eng::sdk
