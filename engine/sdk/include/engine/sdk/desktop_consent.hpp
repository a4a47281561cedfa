#pragma once
/// Consent SDK for desktop runs: no consent is required. Until the first `Update` completes
/// the state is unknown and ads may not be requested; from then on ads may be requested and
/// neither form is required. The privacy-options form "shows" as one log line.

#include <chrono>

#include "engine/sdk/consent_stand_in.hpp"

namespace eng::sdk {

class DesktopConsent final : public ConsentStandIn {
public:
    /// `delay`: time from a call to its completion.
    explicit DesktopConsent(std::chrono::milliseconds delay = std::chrono::milliseconds(100))
        : ConsentStandIn(callbacks_), delay_(delay) {}

protected:
    ConsentStep AnswerUpdate(const ConsentRequestParameters& params) override;
    ConsentStep AnswerConsentForm() override { return ConsentStep::Ok(); }
    ConsentStep AnswerPrivacyOptionsForm() override;
    Ms AnswerDelay() override { return delay_; }

private:
    const Ms delay_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
