/*
 * Runs a consent request as a chain of SDK callbacks: StartRequest stores the caller's two actions
 * and asks for an update, the update's callback asks for the form, and the form's callback reports
 * the outcome. Each callback copies the stored actions as it begins, so a newer StartRequest
 * redirects the callbacks still to come but not one already running. The privacy-options form
 * stands apart, with its dismiss action held in its own closure.
 */
#include "ads_analytics/consent/google_ump.hpp"

#include <mutex>
#include <optional>
#include <string>

#include "ads_analytics/consent/google_ump_debug_setting.hpp"
#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/sdk/services.hpp"

namespace {

using eng::sdk::ConsentError;

struct Handlers {
    std::function<void(bool)> onConsentInformed;
    std::function<void()> onCanRequestAds;
};

std::mutex& HandlersMutex() {
    static std::mutex mutex;
    return mutex;
}

Handlers& Kept() {
    static Handlers handlers;
    return handlers;
}

// Copies under the lock so that the actions run without it; an action that called StartRequest
// would otherwise lock the same mutex twice.
Handlers Snapshot() {
    std::lock_guard lock(HandlersMutex());
    return Kept();
}

void CanRequest(const Handlers& h) {
    if (h.onCanRequestAds) eng::CallLogged("GoogleUMP onCanRequestAds", [&] { h.onCanRequestAds(); });
}

void Informed(const Handlers& h, bool consent) {
    if (h.onConsentInformed) eng::CallLogged("GoogleUMP onConsentInformed", [&] { h.onConsentInformed(consent); });
}

eng::sdk::ConsentRequestParameters BuildParameters() {
    eng::sdk::ConsentRequestParameters params;
    const auto debug = GoogleUMPDebugSetting::Load();
    // Debug settings need both a geography other than Disabled and at least one device. With an
    // empty device list the parameters stay at their defaults.
    if (debug && debug->debugGeography != eng::sdk::DebugGeography::Disabled && !debug->debugDevices.empty()) {
        params.tagForUnderAgeOfConsent = false;
        params.debugSettings = eng::sdk::ConsentDebugSettings{debug->debugGeography, debug->debugDevices};
    }
    return params;
}

// A failed step: the error is logged; ads that may be requested start anyway.
void OnStepError(const Handlers& h, eng::sdk::Consent& sdk, const ConsentError& error, bool informed) {
    eng::Log::Error(error.message);
    // Without permission neither action runs, and the log is the only trace of the failed step.
    if (!sdk.CanRequestAds()) return;
    CanRequest(h);
    Informed(h, informed);
}

void OnConsentFormDone(const std::optional<ConsentError>& error) {
    const Handlers h = Snapshot();
    auto sdk = eng::sdk::Services::GetConsent();
    if (error) return OnStepError(h, *sdk, *error, true);
    // The report follows the status and not the permission, so the caller can hear false here and
    // still get onCanRequestAds next.
    Informed(h, sdk->GetConsentStatus() == eng::sdk::ConsentStatus::Obtained);
    if (sdk->CanRequestAds()) CanRequest(h);
}

void OnConsentInfoUpdated(const std::optional<ConsentError>& error) {
    const Handlers h = Snapshot();
    auto sdk = eng::sdk::Services::GetConsent();
    if (error) return OnStepError(h, *sdk, *error, false);
    if (sdk->CanRequestAds()) {
        CanRequest(h);
        Informed(h, true);
    }
    // Asked even when ads are already allowed, so the end of the form can run both actions again.
    sdk->LoadAndShowConsentFormIfRequired(OnConsentFormDone);
}

}  // namespace

void GoogleUMP::StartRequest(std::function<void(bool)> onConsentInformed, std::function<void()> onCanRequestAds) {
    const auto params = BuildParameters();
    {
        std::lock_guard lock(HandlersMutex());
        // Stored before Update is called, because its callback fetches the actions from here,
        // possibly on another thread.
        Kept() = Handlers{std::move(onConsentInformed), std::move(onCanRequestAds)};
    }
    auto sdk = eng::sdk::Services::GetConsent();
    if (sdk->CanRequestAds()) CanRequest(Snapshot());
    sdk->Update(params, OnConsentInfoUpdated);
}

bool GoogleUMP::CanRequestAds() { return eng::sdk::Services::GetConsent()->CanRequestAds(); }

void GoogleUMP::ShowPrivacyOptionsForm(std::function<void()> onDismiss) {
    eng::sdk::Services::GetConsent()->ShowPrivacyOptionsForm(
        [onDismiss = std::move(onDismiss)](const std::optional<ConsentError>& error) {
            if (error) eng::Log::Error("Error showing privacy options form with error: " + error->message);
            if (onDismiss) eng::CallLogged("GoogleUMP onDismiss", [&] { onDismiss(); });
        });
}

bool GoogleUMP::IsRequirePrivacyOption() {
    return eng::sdk::Services::GetConsent()->GetPrivacyOptionsRequirementStatus() ==
           eng::sdk::PrivacyOptionsRequirementStatus::Required;
}

void GoogleUMP::ResetForTests() {
    std::lock_guard lock(HandlersMutex());
    Kept() = Handlers{};
}
