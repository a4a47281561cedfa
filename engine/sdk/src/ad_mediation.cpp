/*
 * Maps ad formats and banner positions to the fixed names that call records and ad information
 * carry, and widens a full-screen format to the general ad format so that both enums share one
 * table of names.
 */
#include "engine/sdk/ad_mediation.hpp"

namespace eng::sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Banner: return "Banner";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label, a compiler can warn when a new enumerator has no case.
    return "Unknown";
}

AdFormat ToAdFormat(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::Interstitial: return AdFormat::Interstitial;
        case FullScreenFormat::Rewarded: return AdFormat::Rewarded;
        case FullScreenFormat::AppOpen: return AdFormat::AppOpen;
    }
    // An out-of-range value becomes Interstitial, so the overload below names it "Interstitial",
    // not "Unknown".
    return AdFormat::Interstitial;
}

const char* AdFormatName(FullScreenFormat format) { return AdFormatName(ToAdFormat(format)); }

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::CenterLeft: return "CenterLeft";
        case BannerPosition::Centered: return "Centered";
        case BannerPosition::CenterRight: return "CenterRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    return "Unknown";
}

}  // namespace eng::sdk
