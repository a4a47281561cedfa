/*
 * Gives each kind of parameter value its text form, choosing the rule at compile time for the type
 * the variant holds.
 */
#include "ads_analytics/analytics/analytics_parameter.hpp"

#include <charconv>
#include <type_traits>

namespace {

// to_chars ignores the locale and writes the shortest digits that read back to the same value, so
// 0.1f becomes "0.1".
template <class T>
std::string ShortestText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsParameter::ValueType& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else return ShortestText(v);
        },
        value);
}
