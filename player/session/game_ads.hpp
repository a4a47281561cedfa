#pragma once
// GameAds: what the game's screens, popups and session ask of the ads facade, which sits in a
// higher layer and installs these hooks at start-up. Until then no ad is ready: an
// interstitial request finishes at once, a rewarded request fails and a load asks nothing.

#include <functional>
#include <string>

class GameAds {
public:
    using Action = std::function<void()>;
    using EndRequest = std::function<void(bool shown)>;

    /// Shows an interstitial at `placement`; `finishEvent` runs once when it ends, whatever its
    /// result, also when none was shown.
    static std::function<void(Action finishEvent, const std::string& placement, EndRequest onEnd)> showInterAds;
    /// Shows a rewarded video at `placement`; exactly one handler runs: `finishEvent` when it was
    /// watched, `skippedEvent` when it was closed early, `failedEvent` otherwise (none ready, none
    /// shown, watched too briefly).
    static std::function<void(Action finishEvent, Action skippedEvent, Action failedEvent, const std::string& placement,
                              EndRequest onEnd)>
        showVideoAds;
    /// True when a rewarded video may be shown at `placement`.
    static std::function<bool(const std::string& placement)> isCanShowVideo;
    /// True when an interstitial is loaded and may be shown.
    static std::function<bool()> isInterAdReady;
    /// Starts loading an interstitial.
    static std::function<void()> loadInterAd;
    /// Shows the banner, or destroys it.
    static std::function<void(bool show)> setBanner;

    static void ShowInterAds(Action finishEvent, const std::string& placement, EndRequest onEnd = {});
    static void ShowVideoAds(Action finishEvent, Action skippedEvent, Action failedEvent,
                             const std::string& placement, EndRequest onEnd = {});
    static bool IsCanShowVideo(const std::string& placement);
    static bool IsInterAdReady();
    static void LoadInterAd();
    static void SetBanner(bool show);

    /// Removes the installed hooks.
    static void ResetForTests();
};
