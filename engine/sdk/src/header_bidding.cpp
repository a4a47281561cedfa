/*
 * Turns an MRAID policy into text, with "Unknown" for unlisted values.
 */
#include "engine/sdk/header_bidding.hpp"

namespace eng::sdk {

const char* MraidPolicyName(MraidPolicy policy) {
    switch (policy) {
        case MraidPolicy::Default: return "Default";
        case MraidPolicy::Custom: return "Custom";
    }
    return "Unknown";
}

}  // namespace eng::sdk
