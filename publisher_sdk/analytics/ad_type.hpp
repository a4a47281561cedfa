#pragma once
// The ad kinds the SDK counts and reports; written as their integers.

#include <cstdint>
#include <string>

namespace Vesmar::VesmarAnalytics {

enum class AdType : int32_t { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

/// The enumerator's name ("Reward"), or its decimal value for one outside the list.
inline std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Reward: return "Reward";
        case AdType::AppOpen: return "AppOpen";
        case AdType::Native: return "Native";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Vesmar::VesmarAnalytics
