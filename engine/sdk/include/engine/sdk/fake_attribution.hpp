#pragma once
/// Scriptable attribution SDK for tests. `Start` fixes the install id the test set
/// ("fake-install-id" by default) and delivers the queued conversion outcome (by default
/// nothing); a test can also deliver conversion and app-open data itself at any time. Callbacks
/// come on the fake's callback thread unless delivery is switched to inline.

#include <memory>

#include "engine/sdk/attribution_stand_in.hpp"

namespace eng::sdk {

class FakeAttribution final : public AttributionStandIn {
public:
    FakeAttribution();
    ~FakeAttribution() override;

    /// Where callbacks run from now on (default: the fake's callback thread).
    void SetDelivery(Delivery delivery);
    /// The install id the first `Start` fixes.
    void SetInstallId(std::string id);
    /// The next `Start` delivers `outcome` (queued, one-shot).
    void QueueConversion(ConversionOutcome outcome);
    /// What starts deliver once the queue is empty.
    void SetDefaultConversion(ConversionOutcome outcome);
    /// Delivers conversion data now (to the listener of `Init`, if any).
    void DeliverConversionSuccess(std::string json);
    /// Delivers a conversion failure now.
    void DeliverConversionFailure(std::string error);
    /// Delivers app-open attribution data now.
    void DeliverAppOpen(StringMap data);
    /// Delivers an app-open attribution failure now.
    void DeliverAppOpenFailure(std::string error);

protected:
    std::string AnswerInstallId() override;
    ConversionOutcome AnswerConversion() override;

private:
    struct Script;
    std::unique_ptr<Script> script_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
