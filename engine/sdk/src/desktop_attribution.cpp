/*
 * Supplies the desktop's attribution answers: a random install id and a fixed organic conversion,
 * with events and revenue written to the log.
 */
#include "engine/sdk/desktop_attribution.hpp"

#include <cstdio>
#include <random>

#include "arg_text.hpp"
#include "engine/core/log.hpp"

namespace eng::sdk {

std::string DesktopAttribution::AnswerInstallId() {
    std::random_device rd;
    // Two draws fill the upper and lower halves. The cast widens the first before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    const unsigned long long bits = (static_cast<unsigned long long>(rd()) << 32) ^ rd();
    // Holds 16 zero-padded digits and the terminator; bits of 0x2a give
    // "desktop-000000000000002a".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", bits);
    return std::string("desktop-") + hex;
}

ConversionOutcome DesktopAttribution::AnswerConversion() {
    return ConversionOutcome::Success(R"({"af_status":"Organic","is_first_launch":true})");
}

void DesktopAttribution::OnEventSent(const AttributionEvent& event) {
    std::string line = "Attribution event: " + event.name;
    for (const auto& [k, v] : event.values) line += " " + k + "=" + v;
    Log::Info(line);
}

void DesktopAttribution::OnAdRevenue(const AdRevenueReport& report) {
    Log::Info("Attribution ad revenue: " + report.network + " " + detail::Text(report.revenue) + " " + report.currency);
}

}  // namespace eng::sdk
