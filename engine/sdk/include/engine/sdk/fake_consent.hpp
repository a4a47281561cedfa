#pragma once
/// Scriptable consent SDK for tests. It starts in the unknown state (ads may not be requested);
/// a test sets the state, and queues how each step ends (by default every step succeeds and
/// leaves the state as it is). Completions come on the fake's callback thread unless delivery
/// is switched to inline.

#include <memory>

#include "engine/sdk/consent_stand_in.hpp"

namespace eng::sdk {

class FakeConsent final : public ConsentStandIn {
public:
    /// The steps a test scripts.
    enum class Step { Update, ConsentForm, PrivacyOptionsForm };

    FakeConsent();
    ~FakeConsent() override;

    /// Where callbacks run from now on (default: the fake's callback thread).
    void SetDelivery(Delivery delivery);
    /// Replaces what the getters answer, at once.
    void SetState(ConsentState state);
    /// The next `step` ends as `outcome` (queued, one-shot).
    void Queue(Step step, ConsentStep outcome);
    /// How `step` ends once its queue is empty.
    void SetDefault(Step step, ConsentStep outcome);

protected:
    ConsentStep AnswerUpdate(const ConsentRequestParameters& params) override;
    ConsentStep AnswerConsentForm() override;
    ConsentStep AnswerPrivacyOptionsForm() override;

private:
    ConsentStep Next(Step step);
    struct Script;
    std::unique_ptr<Script> script_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
