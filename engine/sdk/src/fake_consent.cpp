/*
 * Answers consent calls from a script keyed by step, so the update and the two forms each have
 * their own queue and default. The Answer methods all go through Next, which takes one outcome
 * under the same mutex that the setters use.
 */
#include "engine/sdk/fake_consent.hpp"

#include <mutex>

#include "outcome_script.hpp"

namespace eng::sdk {

struct FakeConsent::Script {
    std::mutex mutex;
    // A step with nothing queued and no default of its own answers Ok().
    detail::OutcomeScript<Step, ConsentStep> steps{ConsentStep::Ok()};
};

FakeConsent::FakeConsent() : ConsentStandIn(callbacks_), script_(std::make_unique<Script>()) {}
FakeConsent::~FakeConsent() = default;

void FakeConsent::SetDelivery(Delivery delivery) { callbacks_.SetDelivery(delivery); }

void FakeConsent::SetState(ConsentState state) { SetConsentState(state); }

void FakeConsent::Queue(Step step, ConsentStep outcome) {
    std::lock_guard lock(script_->mutex);
    script_->steps.Queue(step, std::move(outcome));
}

void FakeConsent::SetDefault(Step step, ConsentStep outcome) {
    std::lock_guard lock(script_->mutex);
    script_->steps.SetDefault(step, std::move(outcome));
}

ConsentStep FakeConsent::Next(Step step) {
    std::lock_guard lock(script_->mutex);
    return script_->steps.Next(step);
}

ConsentStep FakeConsent::AnswerUpdate(const ConsentRequestParameters& /*params*/) { return Next(Step::Update); }
ConsentStep FakeConsent::AnswerConsentForm() { return Next(Step::ConsentForm); }
ConsentStep FakeConsent::AnswerPrivacyOptionsForm() { return Next(Step::PrivacyOptionsForm); }

}  // namespace eng::sdk
