#pragma once
// The consent step before any ad is requested, over the consent SDK (eng::sdk::Services).
//
// Callback orders of one StartRequest:
// - already allowed when it starts: onCanRequestAds at once;
// - update succeeded: when allowed, onCanRequestAds then onConsentInformed(true); then the
//   consent form (when required) ends either with an error (logged; when allowed,
//   onCanRequestAds then onConsentInformed(true)) or without (onConsentInformed(status ==
//   Obtained), then, when allowed, onCanRequestAds);
// - update failed: the error is logged; when allowed, onCanRequestAds then onConsentInformed(false).
// So onCanRequestAds may run up to three times for one request.
//
// The wrapper is thread-agnostic: the SDK answers on its own thread and the actions run there;
// the caller moves its work to the main thread. The kept actions are guarded by a lock.

#include <functional>

class GoogleUMP {
public:
    /// Asks the SDK to update the consent information; keeps both actions (a later call replaces them).
    static void StartRequest(std::function<void(bool)> onConsentInformed, std::function<void()> onCanRequestAds);
    /// Whether ads may be requested now.
    static bool CanRequestAds();
    /// Shows the privacy-options form; `onDismiss` runs when it ends, with or without an error.
    static void ShowPrivacyOptionsForm(std::function<void()> onDismiss);
    /// True when the SDK requires the privacy-options entry.
    static bool IsRequirePrivacyOption();

    /// Forgets the kept actions (tests).
    static void ResetForTests();
};
