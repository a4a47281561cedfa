#pragma once
// One named parameter of a game event, with its value as the game raised it.

#include <cstdint>
#include <string>
#include <variant>

struct AnalyticsParameter {
    /// Null, text, int32, int64, float, double or boolean.
    using ValueType = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

    std::string Name;
    ValueType Value;
};

/// The one text form of a value: null as "", texts as they are, integers in decimal, floats and
/// doubles in their shortest round-trip form ("0.5", "3"), booleans as "True"/"False".
std::string AnalyticsValueText(const AnalyticsParameter::ValueType& value);
