#pragma once
/// The ad-mediation SDK as the game sees it: full-screen ads (interstitial, rewarded,
/// app-open) and banners, each addressed by its ad unit id.
///
/// Flow: `Initialize` with an "initialised" callback; register the callbacks of each format
/// (`SetCallbacks`); `LoadAd` a unit and wait for loaded or load-failed; `IsAdReady`; `ShowAd`
/// with a placement, then displayed (or display-failed), revenue-paid, reward-received for
/// rewarded ads, and hidden when the ad closes. Banners are created at a position, load by
/// themselves and are shown, hidden and destroyed by unit.
///
/// Every callback runs on the SDK's own callback thread, never on the caller's thread (a fake
/// may be told to deliver inline), so game code must marshal to the main thread itself.
/// Callbacks are read when they are delivered, so callbacks set after a load still receive its
/// answer. Implementations are safe to call from any thread and record every call in `Calls()`.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/color.hpp"
#include "engine/sdk/call_log.hpp"

namespace eng::sdk {

/// Every format, for callbacks and ad information.
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };

/// The formats that load, show and close as a whole screen.
enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };

/// Where a banner sits on the screen.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

/// Facts about one ad that come with its callbacks.
struct AdInfo {
    std::string networkName;       // the network that filled the ad
    std::string adFormat;          // "Interstitial", "Rewarded", "AppOpen" or "Banner"
    std::string adUnitId;
    double revenue = 0;            // USD for this impression
    std::string revenuePrecision;  // how exact `revenue` is, for example "exact" or "estimated"
    std::string placement;         // what the game passed to ShowAd; empty for loads

    /// Field-wise equality.
    bool operator==(const AdInfo&) const = default;
};

/// An error of a load, a display or the consent dialog.
struct AdError {
    int code = 0;
    std::string message;

    /// Field-wise equality.
    bool operator==(const AdError&) const = default;
};

/// What a rewarded ad grants.
struct AdReward {
    std::string label;
    int amount = 0;

    /// Field-wise equality.
    bool operator==(const AdReward&) const = default;
};

/// The callbacks of one format. Any may be empty. Each receives the ad unit id first.
struct AdCallbacks {
    std::function<void(const std::string& unit, const AdInfo&)> onLoaded;
    std::function<void(const std::string& unit, const AdError&)> onLoadFailed;
    std::function<void(const std::string& unit, const AdError&, const AdInfo&)> onDisplayFailed;
    std::function<void(const std::string& unit, const AdInfo&)> onDisplayed;
    std::function<void(const std::string& unit, const AdInfo&)> onClicked;
    std::function<void(const std::string& unit, const AdInfo&)> onHidden;
    std::function<void(const std::string& unit, const AdInfo&)> onRevenuePaid;
    /// Rewarded ads only.
    std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> onRewardReceived;
};

/// Completion of the consent dialog for existing users; the error is empty on success.
using ConsentDialogDone = std::function<void(const std::optional<AdError>&)>;

/// Error codes the stand-ins use.
inline constexpr int kAdErrorNotReady = -1;     // ShowAd without a loaded ad
inline constexpr int kAdErrorNoFill = 204;      // a load that found no ad
inline constexpr int kAdErrorNotStarted = -2;   // a call before Initialize

/// Name of a format as it appears in `AdInfo::adFormat` and in the call log.
const char* AdFormatName(AdFormat format);
/// Name of a full-screen format (same names as `AdFormatName`).
const char* AdFormatName(FullScreenFormat format);
/// The `AdFormat` of a full-screen format.
AdFormat ToAdFormat(FullScreenFormat format);
/// Name of a banner position ("BottomCenter", ...).
const char* BannerPositionName(BannerPosition position);

class AdMediation {
public:
    virtual ~AdMediation() = default;

    /// Starts the SDK; `onInitialised` runs once on the callback thread when it is ready.
    virtual void Initialize(std::function<void()> onInitialised) = 0;
    /// Replaces the callbacks of one format.
    virtual void SetCallbacks(AdFormat format, AdCallbacks callbacks) = 0;

    /// Starts loading an ad for `unit`; loaded or load-failed follows.
    virtual void LoadAd(FullScreenFormat format, const std::string& unit) = 0;
    /// True while `unit` holds a loaded ad that has not been shown.
    virtual bool IsAdReady(FullScreenFormat format, const std::string& unit) = 0;
    /// Shows the loaded ad of `unit`, tagged with `placement`; without one, display-failed
    /// follows with `kAdErrorNotReady`.
    virtual void ShowAd(FullScreenFormat format, const std::string& unit, const std::string& placement) = 0;

    /// Creates the banner of `unit` at `position`; it starts loading at once, hidden.
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    /// Colour drawn behind the banner.
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    /// A local extra parameter handed to the networks with the banner's next load.
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    /// Shows the banner of `unit`.
    virtual void ShowBanner(const std::string& unit) = 0;
    /// Hides the banner of `unit`.
    virtual void HideBanner(const std::string& unit) = 0;
    /// Destroys the banner of `unit`; a load still under way is dropped.
    virtual void DestroyBanner(const std::string& unit) = 0;

    /// Whether the device counts as a tablet (it decides the banner size).
    virtual bool IsTablet() = 0;
    /// Shows the consent dialog for a user who already went through the first consent step.
    virtual void ShowConsentDialogForExistingUser(ConsentDialogDone onDone) = 0;

    /// Every call made so far.
    virtual const CallLog& Calls() const = 0;
};

}  // namespace eng::sdk
