/*
 * Simulates a consent service around one stored ConsentState. Derived classes answer an update or
 * a form with a step, and Complete posts that step to the callback thread, where a successful one
 * may replace the state before the caller's callback runs. Queries read the current state at once,
 * so they show the old values until a pending step has completed. The last update parameters and
 * the call log are kept for inspection.
 */
#include "engine/sdk/consent_stand_in.hpp"

#include <mutex>

#include "arg_text.hpp"

namespace eng::sdk {

struct ConsentStandIn::Core {
    std::mutex mutex;
    ConsentState state;
    std::optional<ConsentRequestParameters> lastParameters;
    CallLog calls;
    CallbackThread& thread;  // the concrete stand-in's, which stops it before this goes

    explicit Core(CallbackThread& delivery) : thread(delivery) {}

    ConsentState State() {
        std::lock_guard lock(mutex);
        return state;
    }

    /// Completes a step: the state changes (on success) just before `onDone` runs.
    void Complete(ConsentStep step, ConsentDone onDone, Ms delay) {
        // The callback captures this, so the callback thread must be stopped before Core is
        // destroyed.
        thread.Post(
            [this, step = std::move(step), onDone = std::move(onDone)] {
                // With an error, or with no new state in the step, the stored state stays
                // unchanged.
                if (!step.error && step.after) {
                    // The lock is limited to this block, so onDone can call CanRequestAds() and
                    // already see the new state.
                    std::lock_guard lock(mutex);
                    state = *step.after;
                }
                if (onDone) onDone(step.error);
            },
            delay);
    }
};

ConsentStandIn::ConsentStandIn(CallbackThread& callbacks, ConsentState initial)
    : core_(std::make_unique<Core>(callbacks)) { core_->state = initial; }
ConsentStandIn::~ConsentStandIn() = default;

void ConsentStandIn::Update(const ConsentRequestParameters& params, ConsentDone onDone) {
    std::string geography, devices;
    // Without debug settings, geography and devices are both recorded as empty strings.
    if (params.debugSettings) {
        geography = DebugGeographyName(params.debugSettings->geography);
        // Joins the ids with commas and no trailing one: "a" and "b" become "a,b".
        for (const auto& id : params.debugSettings->testDeviceHashedIds) devices += (devices.empty() ? "" : ",") + id;
    }
    core_->calls.Record("Update", {detail::Text(params.tagForUnderAgeOfConsent), geography, devices});
    {
        std::lock_guard lock(core_->mutex);
        // Stored at the time of the call, so LastParameters() shows the request even if the update
        // later fails.
        core_->lastParameters = params;
    }
    core_->Complete(AnswerUpdate(params), std::move(onDone), AnswerDelay());
}

bool ConsentStandIn::CanRequestAds() {
    core_->calls.Record("CanRequestAds");
    return core_->State().canRequestAds;
}

ConsentStatus ConsentStandIn::GetConsentStatus() {
    core_->calls.Record("GetConsentStatus");
    return core_->State().status;
}

PrivacyOptionsRequirementStatus ConsentStandIn::GetPrivacyOptionsRequirementStatus() {
    core_->calls.Record("GetPrivacyOptionsRequirementStatus");
    return core_->State().privacyOptions;
}

void ConsentStandIn::LoadAndShowConsentFormIfRequired(ConsentDone onDone) {
    core_->calls.Record("LoadAndShowConsentFormIfRequired");
    // The status is read when the call is made, not when the step completes. If it is not
    // Required, no form is asked for, but onDone is still posted with the result of an Ok step.
    ConsentStep step = core_->State().status == ConsentStatus::Required ? AnswerConsentForm() : ConsentStep::Ok();
    core_->Complete(std::move(step), std::move(onDone), AnswerDelay());
}

void ConsentStandIn::ShowPrivacyOptionsForm(ConsentDone onDone) {
    core_->calls.Record("ShowPrivacyOptionsForm");
    core_->Complete(AnswerPrivacyOptionsForm(), std::move(onDone), AnswerDelay());
}

const CallLog& ConsentStandIn::Calls() const { return core_->calls; }

std::optional<ConsentRequestParameters> ConsentStandIn::LastParameters() const {
    std::lock_guard lock(core_->mutex);
    return core_->lastParameters;
}

bool ConsentStandIn::WaitIdle(std::chrono::milliseconds timeout) { return core_->thread.WaitIdle(timeout); }

// Takes effect immediately and without a callback, but a step already posted can still overwrite
// it when it completes.
void ConsentStandIn::SetConsentState(ConsentState state) {
    std::lock_guard lock(core_->mutex);
    core_->state = state;
}

}  // namespace eng::sdk
