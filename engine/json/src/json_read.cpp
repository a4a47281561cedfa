// Settings, the read context, member lookup and the scalar readers behind the traits.

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"

namespace eng {

// Built on the first call and shared afterwards, so the returned reference stays valid for later
// callers.
const JsonSettings& JsonSettings::Default() {
    static const JsonSettings settings{};
    return settings;
}

// Only the address of `types` is kept, so the registry must outlive these settings and every copy
// made of them.
JsonSettings JsonSettings::Sdk(const JsonTypeRegistry& types) {
    JsonSettings s;
    s.strict = true;
    s.matchNamesIgnoringCase = true;
    s.dateFormat = JsonDateFormat::IsoWithOffset;
    s.types = &types;
    return s;
}

// Counts every problem but builds text for the first one only, so a value with thousands of bad
// elements costs little more than an increment for each.
void JsonReadContext::Problem(std::string_view reason) {
    if (problems_++ > 0) return;
    std::string path;
    for (const Step& step : path_) {
        if (step.isIndex) {
            path += '[' + std::to_string(step.index) + ']';
        } else {
            // Steps "rewards", index 2, "id" become "rewards[2].id": a dot goes before a name only
            // when something precedes it, and never before an index.
            if (!path.empty()) path += '.';
            path += step.name;
        }
    }
    first_ = path.empty() ? std::string(reason) : path + ": " + std::string(reason);
}

namespace json_detail {
namespace {

// Folds A to Z only and ignores the locale; bytes of non-ASCII UTF-8 letters must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The whole text must be the number: "12" passes, while "12a", " 12", "+12" and the empty text
// fail. `out` may already be changed on failure ("12a" stores 12), so callers use it only after
// true.
template <class N>
bool ParsePlain(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && stop == end;
}

void RangeProblem(JsonReadContext& ctx) { ctx.Problem("integer out of range"); }

// The last chance of an integer: a text holding one. Anything else is of the wrong kind.
template <class N>
bool ReadIntegerText(const Json& in, N& out, JsonReadContext& ctx) {
    if (in.is_string() && ParsePlain(in.get_ref<const std::string&>(), out)) return true;
    KindProblem(ctx, "an integer", in);
    return false;
}

// A float with no fraction as a 64-bit signed value; false for fractions, NaN and |d| >= 2^63.
bool WholeDouble(const Json& in, int64_t& out, JsonReadContext& ctx) {
    const double d = in.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) {
        ctx.Problem("expected an integer, got a fraction");
        return false;
    }
    // 2^63 is exact as a double but INT64_MAX is not, so the upper bound is exclusive and the
    // lower one inclusive. The test must precede the cast, which is undefined for values outside
    // the range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        RangeProblem(ctx);
        return false;
    }
    out = static_cast<int64_t>(d);
    return true;
}

// Signed minutes of an offset: "+05:30" gives 330 and "-03:00" gives -180. `minutes` is set only
// on success.
bool ParseOffset(std::string_view text, int& minutes) {
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
    int h = 0;
    int m = 0;
    if (std::from_chars(text.data() + 1, text.data() + 3, h).ptr != text.data() + 3) return false;
    if (std::from_chars(text.data() + 4, text.data() + 6, m).ptr != text.data() + 6) return false;
    if (h > 14 || m > 59) return false;
    minutes = (text[0] == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

// "yyyy-MM-dd HH:mm:ss+hh:mm" as the instant it names.
std::optional<DateTime> ParseIsoWithOffset(std::string_view text) {
    // 25 characters are 19 of date and time plus 6 of offset; the fixed length also keeps the
    // indexing below in bounds.
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int parts[6] = {};
    const size_t starts[6] = {0, 5, 8, 11, 14, 17};
    const size_t lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const char* first = text.data() + starts[i];
        const char* last = first + lengths[i];
        // Requiring the stop at `last` refuses short fields such as "7 ". The sign test is needed
        // because from_chars takes a minus, which would let "-024" pass as a year.
        if (std::from_chars(first, last, parts[i]).ptr != last || *first == '-' || *first == '+') return std::nullopt;
    }
    int offsetMinutes = 0;
    if (!ParseOffset(text.substr(19), offsetMinutes)) return std::nullopt;
    const auto wall = DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0,
                                          DateTimeKind::Utc);
    if (!wall) return std::nullopt;
    // Wall time minus offset is UTC: 12:00:00+02:00 becomes 10:00:00. The product is formed in 64
    // bits because ticks per minute times minutes can exceed an int.
    const DateTime utc = wall->AddTicks(-int64_t{offsetMinutes} * TimeSpan::TicksPerMinute);
    return offsetMinutes == 0 ? utc : utc.ToLocalTime();
}

}  // namespace

// `object` must be a JSON object, and the result points into it. The exact pass runs over all
// members first, so looking up "id" in {"ID":1,"id":2} finds 2 even when case is ignored.
const Json* FindMember(const Json& object, std::string_view name, const JsonSettings& settings) {
    const auto& members = object.get_ref<const Json::object_t&>();
    for (const auto& [key, value] : members) {
        if (key == name) return &value;
    }
    if (settings.matchNamesIgnoringCase) {
        for (const auto& [key, value] : members) {
            if (EqualsIgnoringCase(key, name)) return &value;
        }
    }
    return nullptr;
}

void KindProblem(JsonReadContext& ctx, std::string_view expected, const Json& got) {
    ctx.Problem("expected " + std::string(expected) + ", got " + std::string(JsonKindName(got)));
}

// `out` is written only on success, and each failing path has reported its problem before
// returning false.
bool ReadSigned(const Json& in, int64_t min, int64_t max, int64_t& out, JsonReadContext& ctx) {
    int64_t v = 0;
    // Must come first: is_number_integer is true for unsigned values as well.
    if (in.is_number_unsigned()) {
        const uint64_t u = in.get<uint64_t>();
        // Compared as unsigned before the cast, so 2^63 cannot turn negative. A negative `max` is
        // handled apart because its own cast would give a huge limit.
        if (max < 0 || u > static_cast<uint64_t>(max)) {
            RangeProblem(ctx);
            return false;
        }
        v = static_cast<int64_t>(u);
    } else if (in.is_number_integer()) {
        v = in.get<int64_t>();
    } else if (in.is_number_float()) {
        if (!WholeDouble(in, v, ctx)) return false;
    } else if (!ReadIntegerText(in, v, ctx)) {
        return false;
    }
    // Catches what the unsigned branch did not check: with limits -128 to 127, the values -200,
    // 200.0 and "200" are refused here.
    if (v < min || v > max) {
        RangeProblem(ctx);
        return false;
    }
    out = v;
    return true;
}

// Integers and texts may use the full 64 bits, up to 18446744073709551615; floats pass through a
// signed value and so must be below 2^63.
bool ReadUnsigned(const Json& in, uint64_t max, uint64_t& out, JsonReadContext& ctx) {
    uint64_t v = 0;
    if (in.is_number_unsigned()) {
        v = in.get<uint64_t>();
    } else if (in.is_number_integer() || in.is_number_float()) {
        int64_t s = 0;
        if (in.is_number_integer()) {
            s = in.get<int64_t>();
        } else if (!WholeDouble(in, s, ctx)) {
            return false;
        }
        // Checked before the cast, which would turn -1 into 18446744073709551615.
        if (s < 0) {
            RangeProblem(ctx);
            return false;
        }
        v = static_cast<uint64_t>(s);
    } else if (!ReadIntegerText(in, v, ctx)) {
        return false;
    }
    if (v > max) {
        RangeProblem(ctx);
        return false;
    }
    out = v;
    return true;
}

bool ReadDouble(const Json& in, double& out, JsonReadContext& ctx) {
    double v = 0;
    if (in.is_number()) {
        v = in.get<double>();
    } else if (!in.is_string() || !ParsePlain(in.get_ref<const std::string&>(), v)) {
        KindProblem(ctx, "a number", in);
        return false;
    }
    // Needed for texts above all: from_chars accepts "inf" and "nan" as doubles.
    if (!std::isfinite(v)) {
        ctx.Problem("expected a finite number");
        return false;
    }
    out = v;
    return true;
}

bool FitsFloat(double value, JsonReadContext& ctx) {
    // Half a unit in the last place above the largest float: what is below rounds to it.
    constexpr double kPastFloat = 0x1.ffffffp127;
    // Strict because the bound itself is a tie that rounds to infinity. NaN fails the comparison
    // and is refused too.
    if (std::abs(value) < kPastFloat) return true;
    ctx.Problem("number out of a float's range");
    return false;
}

Json DoubleToJson(double value) {
    if (std::isfinite(value)) return Json(value);
    Log::ErrorOnce("json.non-finite", "JSON: a NaN or infinite number was written as 0 (JSON has no such number)");
    return Json(0.0);
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return DoubleToJson(static_cast<double>(value));
    // The shortest text of the float read back as a double, so 0.1f is written as 0.1.
    char buffer[32];
    // to_chars writes no terminating zero, so the text ends at `written.ptr`. 32 characters hold
    // any shortest float text.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Plain widening would give 0.10000000149011612 for 0.1f; the parse below replaces it with
    // 0.1.
    double d = value;
    std::from_chars(buffer, written.ptr, d);
    return Json(d);
}

// The format chosen here must stay in step with the one ReadDateTime expects for the same setting,
// or written values will not read back.
void WriteDateTime(Json& out, const DateTime& value, const JsonSettings& settings) {
    out = settings.dateFormat == JsonDateFormat::IsoWithOffset ? value.Format("yyyy-MM-dd HH:mm:sszzz")
                                                                : value.ToString();
}

bool ReadDateTime(const Json& in, DateTime& out, JsonReadContext& ctx) {
    const bool iso = ctx.Settings().dateFormat == JsonDateFormat::IsoWithOffset;
    const char* expected = iso ? "a date-time \"yyyy-MM-dd HH:mm:ss+hh:mm\"" : "a date-time \"MM/dd/yyyy HH:mm:ss\"";
    if (!in.is_string()) {
        KindProblem(ctx, expected, in);
        return false;
    }
    const std::string& text = in.get_ref<const std::string&>();
    const auto parsed = iso ? ParseIsoWithOffset(text) : DateTime::Parse(text);
    if (!parsed) {
        ctx.Problem(std::string("expected ") + expected);
        return false;
    }
    out = *parsed;
    return true;
}

// The key includes the runtime type, so each unregistered type is reported under its own key
// rather than hidden behind the first.
void UnregisteredTypeWritten(std::string_view base, const std::type_info& derived) {
    Log::ErrorOnce(std::string("json.unregistered.") + derived.name(),
                   "JSON: a value held as " + std::string(base) +
                       " has a runtime type with no registered type name; only its " + std::string(base) +
                       " members are written");
}

void TypeNameRefused(JsonReadContext& ctx, const Json& name) {
    if (!name.is_string()) {
        ctx.Problem("type name is not text");
        return;
    }
    std::string text = name.get_ref<const std::string&>();
    // The name comes from the input, so its share of the log line is limited to 64 bytes.
    if (text.size() > 64) text = text.substr(0, 64) + "...";
    ctx.Problem("type name \"" + text + "\" is not allowed here");
}

// Silent without a recorded problem, even when `ok` is false, so a reader that fails must call
// Problem first. With `ok` true, the problems are values that were skipped while the rest was
// read.
void ReportRead(const JsonReadContext& ctx, std::string_view typeName, bool ok) {
    if (ctx.ProblemCount() == 0) return;
    if (ok) {
        Log::Warning("JSON: reading " + std::string(typeName) + " kept the defaults of " +
                     std::to_string(ctx.ProblemCount()) + " value(s); first: " + ctx.FirstProblem());
    } else {
        Log::Warning("JSON: could not read " + std::string(typeName) + ": " + ctx.FirstProblem());
    }
}

}  // namespace json_detail
}  // namespace eng
