#pragma once
// The SDK's one JSON dialect, used for its data file, the configuration request and reply and
// the analytics payloads: the engine's SDK settings (strict reads, member names matched exactly
// and then ignoring case, unknown members skipped, missing ones keeping their defaults, nulls
// written, enums as integers, date-times as "yyyy-MM-dd HH:mm:sszzz") with one process-wide
// whitelist of type names.
//
// A "$type" member is written only where a value's runtime type differs from the declared base
// it is held through, and honoured on reading only for names registered for that base here
// (the SDK's own record types); any other name makes the read fail. Register every type at
// start-up, before the first read or write: afterwards the registry is only read, by any thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/json.hpp"
#include "publisher_sdk/core/vsdk_exception.hpp"

namespace Vesmar::VesmarCore {

/// A text that did not read as the requested type.
class JsonUtilException : public VSdkException {
public:
    using VSdkException::VSdkException;
};

class JsonUtil {
public:
    /// The type-name whitelist of the dialect.
    static eng::JsonTypeRegistry& Types();
    /// The dialect's settings.
    static const eng::JsonSettings& Settings();

    /// Allows `name` for `Derived` wherever a `Base` is held by pointer (false when taken).
    template <class Base, class Derived>
    static bool RegisterType(std::string name) {
        return Types().Register<Base, Derived>(std::move(name));
    }

    /// The compact JSON text of `value`.
    template <class T>
    static std::string ToJson(const T& value) {
        return eng::ToJsonText(value, Settings());
    }
    /// `json` read as T; throws JsonUtilException for malformed text or text that does not read as T.
    template <class T>
    static T FromJson(std::string_view json) {
        auto value = TryFromJson<T>(json);
        if (!value) throw JsonUtilException("JSON text does not read as the requested type");
        return std::move(*value);
    }
    /// `json` read as T, or none.
    template <class T>
    static std::optional<T> TryFromJson(std::string_view json) {
        return eng::FromJsonText<T>(json, Settings());
    }
};

}  // namespace Vesmar::VesmarCore
