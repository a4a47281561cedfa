#pragma once
/// Analytics SDK for desktop runs: the dependency check answers Available after a short delay
/// and every event is written to the engine log as "Analytics event: <name> k=v ...". The user
/// id is not written to the log.

#include <chrono>

#include "engine/sdk/analytics_stand_in.hpp"

namespace eng::sdk {

class DesktopAnalytics final : public AnalyticsStandIn {
public:
    /// `delay`: time from `CheckDependencies` to its answer.
    explicit DesktopAnalytics(std::chrono::milliseconds delay = std::chrono::milliseconds(50))
        : AnalyticsStandIn(callbacks_), delay_(delay) {}

protected:
    DependencyStatus AnswerDependencyCheck() override { return DependencyStatus::Available; }
    Ms AnswerDelay() override { return delay_; }
    void OnEventLogged(const AnalyticsEvent& event) override;

private:
    const Ms delay_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
