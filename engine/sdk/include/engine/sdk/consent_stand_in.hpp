#pragma once
/// What the desktop and the fake consent SDKs share: the consent state behind the getters, the
/// call log, delivery on the callback thread, and the rule that the consent form only shows
/// while the status is Required. A subclass decides how each step ends.

#include <chrono>
#include <memory>
#include <optional>

#include "engine/sdk/callback_thread.hpp"
#include "engine/sdk/consent.hpp"

namespace eng::sdk {

/// What the getters answer.
struct ConsentState {
    bool canRequestAds = false;
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::Unknown;

    /// Field-wise equality.
    bool operator==(const ConsentState&) const = default;
};

/// How one consent step ends.
struct ConsentStep {
    std::optional<ConsentError> error;
    /// The state from the completion on (success only); none keeps the state.
    std::optional<ConsentState> after;

    /// Success, optionally moving to `state`.
    static ConsentStep Ok(std::optional<ConsentState> state = std::nullopt) { return {std::nullopt, state}; }
    /// Failure with this error; the state stays.
    static ConsentStep Fail(int code, std::string message) { return {ConsentError{code, std::move(message)}, {}}; }
};

class ConsentStandIn : public Consent {
public:
    ~ConsentStandIn() override;

    // Consent: each call is recorded first.
    void Update(const ConsentRequestParameters& params, ConsentDone onDone) final;
    bool CanRequestAds() final;
    ConsentStatus GetConsentStatus() final;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() final;
    void LoadAndShowConsentFormIfRequired(ConsentDone onDone) final;
    void ShowPrivacyOptionsForm(ConsentDone onDone) final;
    const CallLog& Calls() const final;

    /// The parameters of the last `Update`, none before it.
    std::optional<ConsentRequestParameters> LastParameters() const;
    /// Waits until every callback posted so far has run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

protected:
    using Ms = std::chrono::milliseconds;

    /// `callbacks`: the concrete stand-in's own callback thread, declared as its last member so
    /// that delivery stops before anything else of the stand-in is torn down. Only bound here.
    explicit ConsentStandIn(CallbackThread& callbacks, ConsentState initial = {});

    /// How `Update` ends.
    virtual ConsentStep AnswerUpdate(const ConsentRequestParameters& params) = 0;
    /// How the consent form ends (asked only while the status is Required).
    virtual ConsentStep AnswerConsentForm() = 0;
    /// How the privacy-options form ends.
    virtual ConsentStep AnswerPrivacyOptionsForm() = 0;
    /// Time from a call to its completion.
    virtual Ms AnswerDelay() { return Ms(0); }

    /// Replaces the state at once.
    void SetConsentState(ConsentState state);

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace eng::sdk
