// Parsing, dumping and the lenient value accessors.

#include "engine/json/json_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace eng {
namespace {

// Depth of the deepest array or object, counted on the raw text (strings skipped), so that a
// hostile text cannot make the recursive parts of the library overflow the stack.
size_t NestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The library's reason without the "last read" excerpt, which would repeat input text.
std::string ParseReason(std::string what, size_t byte) {
    const auto cut = what.find("; last read");
    if (cut != std::string::npos) what.resize(cut);
    const auto colon = what.find(": ");
    return (colon == std::string::npos ? what : what.substr(colon + 2)) + " at byte " + std::to_string(byte);
}

// Builds the parsed value as the library's own parser does (a repeated member name keeps its
// first place and takes its last value), but finds repeated names through a hash index once
// an object has grown: ordered objects search their members one by one, so the library's
// parser spends n * n steps on an object of n members, and a few megabytes of hostile text
// would stall the frame for minutes.
class OrderedBuilder {
public:
    explicit OrderedBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(size_t) { return Open(Json::value_t::object); }
    bool start_array(size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name) {
        Level& level = open_.back();
        auto& members = level.value->get_ref<Json::object_t&>();
        size_t at = Find(level, members, name);
        if (at == kNone) {
            at = members.size();
            if (!level.index.empty()) level.index.emplace(name, at);
            members.emplace_back(std::move(name), nullptr);
        }
        slot_ = &(members.begin() + static_cast<ptrdiff_t>(at))->second;
        return true;
    }

    bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        error_ = ParseReason(e.what(), byte);
        return false;
    }

    /// Why the text did not parse.
    const std::string& Error() const { return error_; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr size_t kIndexFrom = 16;  // members searched one by one below this

    struct Level {
        Json* value;
        std::unordered_map<std::string, size_t> index;  // built once the object is large
    };

    // The place of member `name` in the open object, or kNone.
    static size_t Find(Level& level, const Json::object_t& members, const std::string& name) {
        if (level.index.empty() && members.size() >= kIndexFrom) {
            size_t i = 0;
            for (const auto& member : members) level.index.emplace(member.first, i++);
        }
        if (level.index.empty()) {
            const auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
            return it == members.end() ? kNone : static_cast<size_t>(it - members.begin());
        }
        const auto it = level.index.find(name);
        return it == level.index.end() ? kNone : it->second;
    }

    // Stores a finished value: the whole text, the next element of a list, or the member
    // named last. A container's address stays valid while it is open: nothing is added to
    // its parent until it is closed.
    template <class V>
    bool Put(V&& value) {
        Placed(std::forward<V>(value));
        return true;
    }
    template <class V>
    Json* Placed(V&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            auto& items = top.get_ref<Json::array_t&>();
            items.emplace_back(std::forward<V>(value));
            return &items.back();
        }
        *slot_ = Json(std::forward<V>(value));
        return slot_;
    }
    bool Open(Json::value_t type) {
        open_.push_back({Placed(type), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Level> open_;
    Json* slot_ = nullptr;
    std::string error_;
};

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class I>
bool ParseDecimal(std::string_view text, I& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Truncation toward zero; NaN and values out of range give the type's minimum.
template <class I>
I TruncateDouble(double d) {
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = -lo;  // 2^31 or 2^63: the first value past the maximum
    const double t = std::trunc(d);
    if (!(t >= lo && t < hi)) return std::numeric_limits<I>::min();
    return static_cast<I>(t);
}

}  // namespace

std::optional<Json> TryParseJson(std::string_view text, std::string* error) {
    if (NestingDepth(text) > kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        Json value;
        OrderedBuilder builder(value);
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return value;
        if (error) *error = builder.Error().empty() ? std::string("unreadable text") : builder.Error();
    } catch (const std::exception&) {
        if (error) *error = "unreadable text";
    }
    return std::nullopt;
}

std::optional<Json> ParseJson(std::string_view text) {
    std::string error;
    auto json = TryParseJson(text, &error);
    if (!json) Log::Warning("JSON: malformed text (" + error + ")");
    return json;
}

std::string DumpJson(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        Log::Error("JSON: could not write a value");
        return "null";
    }
}

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a float";
        case Json::value_t::string: return "text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::binary: return "binary data";
        case Json::value_t::discarded: return "nothing";
    }
    return "nothing";
}

int32_t ToInt(const Json& value, int32_t fallback) {
    if (value.is_number_unsigned()) return static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()));
    if (value.is_number_integer()) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.get<int64_t>())));
    }
    if (value.is_number_float()) return TruncateDouble<int32_t>(value.get<double>());
    int32_t parsed = 0;
    if (value.is_string() && ParseDecimal(value.get_ref<const std::string&>(), parsed)) return parsed;
    return fallback;
}

int64_t ToLong(const Json& value, int64_t fallback) {
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::min()
                                                                               : static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return TruncateDouble<int64_t>(value.get<double>());
    int64_t parsed = 0;
    if (value.is_string() && ParseDecimal(value.get_ref<const std::string&>(), parsed)) return parsed;
    return fallback;
}

bool ToBoolean(const Json& value, bool fallback) { return value.is_boolean() ? value.get<bool>() : fallback; }

}  // namespace eng
