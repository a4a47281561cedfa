#pragma once
/// Attribution SDK for desktop runs: an organic install. The first `Start` fixes a random
/// install id ("desktop-" and 16 hex digits) and every start delivers the conversion data
/// {"af_status":"Organic","is_first_launch":true} after a short delay. Events and revenue
/// reports are written to the engine log.

#include <chrono>

#include "engine/sdk/attribution_stand_in.hpp"

namespace eng::sdk {

class DesktopAttribution final : public AttributionStandIn {
public:
    /// `delay`: time from `Start` to the conversion data.
    explicit DesktopAttribution(std::chrono::milliseconds delay = std::chrono::milliseconds(100))
        : AttributionStandIn(callbacks_), delay_(delay) {}

protected:
    std::string AnswerInstallId() override;
    ConversionOutcome AnswerConversion() override;
    Ms AnswerDelay() override { return delay_; }
    void OnEventSent(const AttributionEvent& event) override;
    void OnAdRevenue(const AdRevenueReport& report) override;

private:
    const Ms delay_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
