#pragma once
/// The consent-management SDK: it keeps the user's consent choice, updates the consent
/// information, shows the consent form when one is required and the privacy-options form, and
/// says whether ads may be requested.
///
/// `Update`, `LoadAndShowConsentFormIfRequired` and `ShowPrivacyOptionsForm` complete on the
/// SDK's callback thread with an optional error. A step that succeeds may change what the
/// getters answer; the change is visible from the moment its completion runs. A step that fails
/// changes nothing. Implementations record every call in `Calls()`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/call_log.hpp"

namespace eng::sdk {

/// Where a debug build pretends the device is.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2, RegulatedUSState = 3, Other = 4 };

/// The user's consent as the SDK knows it.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

/// Whether the app must offer the privacy-options form.
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

/// Debug settings of a consent request (test devices only).
struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

/// Parameters of `Consent::Update`.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

/// An error of a consent step.
struct ConsentError {
    int code = 0;
    std::string message;

    /// Field-wise equality.
    bool operator==(const ConsentError&) const = default;
};

/// Completion of a consent step; empty on success.
using ConsentDone = std::function<void(const std::optional<ConsentError>&)>;

/// Name of a geography ("EEA", ...).
const char* DebugGeographyName(DebugGeography geography);

class Consent {
public:
    virtual ~Consent() = default;

    /// Updates the consent information with `params`.
    virtual void Update(const ConsentRequestParameters& params, ConsentDone onDone) = 0;
    /// Whether ads may be requested now.
    virtual bool CanRequestAds() = 0;
    /// The consent status now.
    virtual ConsentStatus GetConsentStatus() = 0;
    /// Whether the privacy-options form must be offered.
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() = 0;
    /// Loads and shows the consent form when the status is Required; completes at once (without
    /// error) otherwise.
    virtual void LoadAndShowConsentFormIfRequired(ConsentDone onDone) = 0;
    /// Shows the privacy-options form.
    virtual void ShowPrivacyOptionsForm(ConsentDone onDone) = 0;
    /// Every call made so far.
    virtual const CallLog& Calls() const = 0;
};

}  // namespace eng::sdk
