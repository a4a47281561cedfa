/*
 * Flattens a JSON object of conversion data into a map of strings.
 */
#include "engine/sdk/attribution.hpp"

#include <nlohmann/json.hpp>

namespace eng::sdk {

std::optional<StringMap> ConversionJsonToMap(std::string_view json) {
    auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;  // also a parse error (discarded value)
    StringMap out;
    // Given {"a":"x","b":null,"c":true,"d":[1,2]}, the map holds a as x, b as an empty string, c
    // as true and d as [1,2].
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            out[key] = value.get<std::string>();
        else if (value.is_null())
            out[key] = "";
        else
            out[key] = value.dump();
    }
    return out;
}

}  // namespace eng::sdk
