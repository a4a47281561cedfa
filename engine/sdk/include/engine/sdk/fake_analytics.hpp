#pragma once
/// Scriptable analytics SDK for tests: the dependency check answers the status the test set
/// (Available by default) on the fake's callback thread, unless delivery is switched to inline.
/// Events, the user id and the user properties are kept for inspection.

#include <atomic>

#include "engine/sdk/analytics_stand_in.hpp"

namespace eng::sdk {

class FakeAnalytics final : public AnalyticsStandIn {
public:
    FakeAnalytics() : AnalyticsStandIn(callbacks_) {}

    /// Where callbacks run from now on (default: the fake's callback thread).
    void SetDelivery(Delivery delivery) { callbacks_.SetDelivery(delivery); }
    /// The status later dependency checks answer.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }

protected:
    DependencyStatus AnswerDependencyCheck() override { return status_; }

private:
    std::atomic<DependencyStatus> status_{DependencyStatus::Available};
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
