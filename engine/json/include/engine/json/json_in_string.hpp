#pragma once
/// JsonInString<T>: a value stored as JSON text inside a JSON string, such as a section whose
/// member is "{\"ResetTime\":...}" rather than an object. Written as the compact text of the
/// value's JSON; read by parsing the string again. A string that does not hold JSON, or holds
/// JSON that does not read as T, does not read.

#include <string>
#include <utility>

#include "engine/json/json_traits.hpp"

namespace eng {

template <class T>
struct JsonInString {
    T value{};

    /// The held value.
    T& operator*() { return value; }
    /// The held value.
    const T& operator*() const { return value; }
    /// Member access to the held value.
    T* operator->() { return &value; }
    /// Member access to the held value.
    const T* operator->() const { return &value; }
};

template <class T>
struct JsonTraits<JsonInString<T>> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const JsonInString<T>& value, JsonWriteContext& ctx) {
        Json inner;
        JsonWriteValue(inner, value.value, ctx);
        out = DumpJson(inner);
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, JsonInString<T>& value, JsonReadContext& ctx) {
        if (!in.is_string()) {
            json_detail::KindProblem(ctx, "text holding JSON", in);
            return false;
        }
        std::string error;
        const auto inner = TryParseJson(in.get_ref<const std::string&>(), &error);
        if (!inner) {
            ctx.Problem("text does not hold JSON (" + error + ")");
            return false;
        }
        T item{};
        if (!JsonReadValue(*inner, item, ctx)) return false;
        value.value = std::move(item);
        return true;
    }
};

}  // namespace eng
