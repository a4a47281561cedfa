/*
 * Answers as if the desktop needed no consent: an update succeeds with ads allowed, and the
 * privacy form is only logged and reported as successful.
 */
#include "engine/sdk/desktop_consent.hpp"

#include "engine/core/log.hpp"

namespace eng::sdk {

ConsentStep DesktopConsent::AnswerUpdate(const ConsentRequestParameters& /*params*/) {
    return ConsentStep::Ok(
        ConsentState{true, ConsentStatus::NotRequired, PrivacyOptionsRequirementStatus::NotRequired});
}

ConsentStep DesktopConsent::AnswerPrivacyOptionsForm() {
    Log::Info("Desktop consent: privacy-options form shown and dismissed");
    return ConsentStep::Ok();
}

}  // namespace eng::sdk
