/*
 * Gives debug geography settings the names that appear in recorded calls.
 */
#include "engine/sdk/consent.hpp"

namespace eng::sdk {

const char* DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled: return "Disabled";
        case DebugGeography::EEA: return "EEA";
        case DebugGeography::NotEEA: return "NotEEA";
        case DebugGeography::RegulatedUSState: return "RegulatedUSState";
        case DebugGeography::Other: return "Other";
    }
    // Covers a value that matches none of the enumerators.
    return "Unknown";
}

}  // namespace eng::sdk
