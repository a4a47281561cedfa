// Composite formatter: placeholder parsing, decimal rounding, standard and custom number specifiers.

#include "engine/core/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"

namespace eng {

namespace {

constexpr int kMaxPrecision = 100;  // keeps "F999999" from allocating without bound

// A decimal number 0.d1d2d3... x 10^exponent; no leading or trailing zeros in `digits`,
// and empty digits for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }

    // Drops trailing zeros only, so the code that fills `digits` must leave no leading ones. The
    // exponent stays put because the digits sit after the point: "1200" with exponent 4 becomes
    // "12" with exponent 4.
    void Normalise() {
        const size_t last = digits.find_last_not_of('0');
        digits.resize(last == std::string::npos ? 0 : last + 1);
        if (digits.empty()) exponent = 0;
    }

    // Keeps `keep` leading digits, rounding the rest half away from zero.
    void KeepDigits(int keep) {
        // A negative count means the value is under a tenth of a unit at the rounding position, so
        // it becomes zero. A count of 0 can still round up: 0.006 to two decimals has digits "6"
        // and exponent -2, and the '6' carries into a new digit, giving 0.01.
        if (keep < 0) {
            digits.clear();
        } else if (static_cast<size_t>(keep) < digits.size()) {
            const bool up = digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (up) {
                int i = keep - 1;
                // The carry runs left through nines. If it leaves the front, a new leading 1 goes
                // in and the exponent grows: 9.996 to two decimals keeps "999", turns it into
                // "000", then "1000" with exponent 2, which normalises to "1", that is 10.
                for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
                if (i >= 0) {
                    ++digits[static_cast<size_t>(i)];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                }
            }
        }
        Normalise();
    }

    // The exponent counts the digits before the point, so adding `decimals` gives the digits to
    // keep: 12.345 has exponent 2, and two decimals keep four digits, giving 12.35.
    void RoundToDecimals(int decimals) { KeepDigits(exponent + decimals); }

    // Integer part digits ("" for a value below one).
    std::string IntegerDigits() const {
        if (exponent <= 0) return {};
        std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(exponent)));
        // Restores the zeros Normalise removed: "12" with exponent 4 gives "1200".
        s.append(static_cast<size_t>(exponent) - s.size(), '0');
        return s;
    }

    // Fraction digits without trailing zeros.
    std::string FractionDigits() const {
        if (digits.empty()) return {};
        // With exponent 0 or more the fraction is what follows the integer digits. A negative
        // exponent puts zeros after the point, so "5" with exponent -2 gives "005".
        if (exponent >= 0) return static_cast<size_t>(exponent) < digits.size() ? digits.substr(exponent) : "";
        std::string out(static_cast<size_t>(-exponent), '0');
        out += digits;
        return out;
    }
};

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(v);
    d.exponent = static_cast<int>(d.digits.size());
    if (v == 0) d.digits.clear();
    d.Normalise();
    return d;
}

Decimal FromSigned(int64_t v) {
    // Negating in unsigned arithmetic handles the smallest int64_t, whose magnitude 2^63 does not
    // fit the signed type.
    const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// Parses scientific text "d.ddde+XX" (or "de-XX") into a Decimal.
Decimal FromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    const size_t e = text.find_first_of("eE");
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') d.digits += c;
    int exp10 = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = text.substr(e + 1);
        // std::from_chars accepts a leading '-' but not a '+'.
        if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
        std::from_chars(ex.data(), ex.data() + ex.size(), exp10);
    }
    const size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return Decimal{};
    d.digits.erase(0, first);
    // Scientific text has one digit before the point, hence the + 1, and each dropped leading zero
    // takes one off: "1.25e+03" gives digits "125" and exponent 4, which is 0.125 x 10^4 = 1250.
    d.exponent = exp10 + 1 - static_cast<int>(first);
    d.Normalise();
    return d;
}

// Reads a finite value at 15 significant digits, which hides binary noise: 0.1 + 0.2 comes out as
// 0.3. Negative zero also equals 0, so it loses its sign.
Decimal FromDouble(double v) {
    if (v == 0) return Decimal{};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    return FromScientific(buf, v < 0);
}

// std::to_chars without a precision writes the shortest text that reads back as the same float, so
// 0.1f gives 0.1 and not the longer digits of its widened double.
Decimal FromFloat(float v) {
    if (v == 0) return Decimal{};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), v < 0);
}

void Group(std::string& out, std::string_view intDigits) {
    for (size_t i = 0; i < intDigits.size(); ++i) {
        out += intDigits[i];
        const size_t fromRight = intDigits.size() - 1 - i;
        // A comma follows a digit when the digits still to come are a multiple of three: in
        // 1234567, six follow the 1 and three follow the 4, giving 1,234,567.
        if (fromRight > 0 && fromRight % 3 == 0) out += ',';
    }
}

// Fixed notation with exactly `decimals` fraction digits (or trimmed when decimals < 0).
std::string Fixed(Decimal d, int decimals, bool grouping) {
    if (decimals >= 0) d.RoundToDecimals(decimals);
    std::string out;
    // The sign is tested after rounding, so -0.001 with two decimals prints "0.00" without a
    // minus.
    if (d.negative && !d.IsZero()) out += '-';
    const std::string intDigits = d.IntegerDigits();
    const std::string_view shown = intDigits.empty() ? std::string_view("0") : std::string_view(intDigits);
    if (grouping) Group(out, shown);
    else out += shown;
    std::string frac = d.FractionDigits();
    // Rounding left at most `decimals` fraction digits, so this only pads.
    if (decimals >= 0) frac.resize(static_cast<size_t>(decimals), '0');
    if (!frac.empty()) {
        out += '.';
        out += frac;
    }
    return out;
}

// One numeric argument. `kind` tells which of `i`, `u` and `f` holds the value; float and double
// share `f`, and `bits` is the integer width that Hex masks to.
struct Number {
    enum class Kind { Signed, Unsigned, Float, Double } kind;
    int64_t i = 0;
    uint64_t u = 0;
    double f = 0;
    int bits = 64;

    bool IsInteger() const { return kind == Kind::Signed || kind == Kind::Unsigned; }
    Decimal ToDecimal() const {
        switch (kind) {
            case Kind::Signed: return FromSigned(i);
            case Kind::Unsigned: return FromUnsigned(u, false);
            case Kind::Float: return FromFloat(static_cast<float>(f));
            case Kind::Double: break;
        }
        return FromDouble(f);
    }
};

std::string Hex(const Number& n, bool upper, int width) {
    uint64_t v = n.kind == Number::Kind::Signed ? static_cast<uint64_t>(n.i) : n.u;
    // A negative value is sign-extended to 64 bits, so the mask brings it back to its own width:
    // an 8-bit -1 becomes FF. Width 64 skips the mask because shifting by 64 is undefined.
    if (n.bits < 64) v &= (uint64_t{1} << n.bits) - 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, upper ? "%0*llX" : "%0*llx", width, static_cast<unsigned long long>(v));
    return buf;
}

// ---- custom patterns ----

struct SectionInfo {
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int fracPlaceholders = 0;
    int minFracDigits = 0;
    bool grouping = false;
    int scale = 0;  // power of ten applied by '%' and scaling commas
};

// Calls `literal(text)` for literal runs and `token(c)` for special characters of a section.
template <typename Literal, typename Token>
void WalkSection(std::string_view s, Literal literal, Token token) {
    // Analyse and RenderSection both go through this walk, so they agree on which characters are
    // placeholders.
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const size_t end = s.find(c, i + 1);
            // An unclosed quote runs to the end of the section. `i` is left on the closing quote
            // and the loop steps past it.
            const size_t stop = end == std::string_view::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\\') {
            if (i + 1 < s.size()) literal(s.substr(++i, 1));
        } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
            token(c);
        } else {
            literal(s.substr(i, 1));
        }
    }
}

SectionInfo Analyse(std::string_view section) {
    SectionInfo info;
    bool afterPoint = false;
    int firstZero = -1;
    int pendingCommas = 0;  // commas after the last integer placeholder
    WalkSection(
        section, [](std::string_view) {},
        [&](char c) {
            if (c == '.') {
                // Commas still pending at the point, or at the end of the section, divide by 1000
                // each: "0,," has scale -6 and shows 12000000 as 12.
                if (!afterPoint) info.scale -= 3 * pendingCommas;
                afterPoint = true;
                pendingCommas = 0;
            } else if (c == '%') {
                info.scale += 2;
            } else if (c == ',') {
                if (!afterPoint && info.intPlaceholders > 0) ++pendingCommas;
            } else if (!afterPoint) {
                // A placeholder after a comma shows that the comma stood between digits, so it
                // means grouping and not scaling.
                if (pendingCommas > 0) info.grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = info.intPlaceholders;
                ++info.intPlaceholders;
            } else {
                ++info.fracPlaceholders;
                if (c == '0') info.minFracDigits = info.fracPlaceholders;
            }
        });
    if (!afterPoint) info.scale -= 3 * pendingCommas;
    // Each placeholder from the first '0' rightwards must show a digit, even a '#': "#0##" needs
    // at least three.
    if (firstZero >= 0) info.minIntDigits = info.intPlaceholders - firstZero;
    return info;
}

// Expects `d` already scaled and rounded to the section's fraction placeholders; surplus fraction
// digits would be cut here, not rounded. The caller decides on the sign through `minus`, and it
// goes before all literals.
std::string RenderSection(std::string_view section, const SectionInfo& info, const Decimal& d, bool minus) {
    std::string intDigits = d.IntegerDigits();
    if (intDigits.size() < static_cast<size_t>(info.minIntDigits))
        intDigits.insert(0, static_cast<size_t>(info.minIntDigits) - intDigits.size(), '0');
    std::string frac = d.FractionDigits();
    if (frac.size() < static_cast<size_t>(info.minFracDigits)) frac.resize(static_cast<size_t>(info.minFracDigits), '0');

    std::string out;
    if (minus) out += '-';
    const int n = static_cast<int>(intDigits.size());
    const int k = info.intPlaceholders;
    int intIndex = 0, fracIndex = 0;
    bool afterPoint = false;
    // Negative positions stand for placeholders with no digit to show and print nothing. Grouping
    // counts from the right end of the number, so literals between placeholders do not shift the
    // commas.
    auto emitDigits = [&](int from, int to) {  // digits [from, to) of intDigits
        for (int j = std::max(from, 0); j < to; ++j) {
            out += intDigits[static_cast<size_t>(j)];
            const int fromRight = n - 1 - j;
            if (info.grouping && fromRight > 0 && fromRight % 3 == 0) out += ',';
        }
    };
    WalkSection(
        section, [&](std::string_view text) { out.append(text); },
        [&](char c) {
            if (c == '%') {
                out += '%';
            } else if (c == ',') {
                // grouping and scaling are applied through the digits
            } else if (c == '.') {
                if (afterPoint) return;
                afterPoint = true;
                // A pattern such as ".00" has no integer placeholder, so the integer digits go out
                // at the point: 12.5 gives "12.50".
                if (k == 0) emitDigits(0, n);
                // '#' placeholders can leave the fraction empty, and then the point goes too:
                // "0.##" shows 5 as "5".
                if (!frac.empty()) out += '.';
            } else if (!afterPoint) {
                // Placeholder intIndex shows digit n - (k - intIndex); the first one also shows any extra.
                const int pos = n - (k - intIndex);
                // With "###" and 12345, n is 5 and k is 3: the first placeholder prints "123" and
                // the others print 4 and 5. With 7, the first two placeholders print nothing and
                // the last prints 7.
                emitDigits(intIndex == 0 ? 0 : pos, pos + 1);
                ++intIndex;
            } else {
                if (static_cast<size_t>(fracIndex) < frac.size()) out += frac[static_cast<size_t>(fracIndex)];
                ++fracIndex;
            }
        });
    return out;
}

// Cuts at ';' outside quotes and escapes. The tail is pushed even when empty, so there is at least
// one section and Custom may read the first unchecked.
std::vector<std::string_view> SplitSections(std::string_view specifier) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < specifier.size(); ++i) {
        const char c = specifier[i];
        if (c == '\'' || c == '"') {
            const size_t end = specifier.find(c, i + 1);
            i = end == std::string_view::npos ? specifier.size() : end;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(specifier.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(specifier.substr(std::min(start, specifier.size())));
    return sections;
}

std::string Custom(const Number& n, std::string_view specifier) {
    const auto sections = SplitSections(specifier);
    const Decimal original = n.ToDecimal();
    auto rounded = [&](const SectionInfo& info) {
        Decimal d = original;
        // Shifting the exponent multiplies by a power of ten without touching the digits: 0.256
        // with scale 2 becomes 25.6.
        if (!d.IsZero()) d.exponent += info.scale;
        d.RoundToDecimals(info.fracPlaceholders);
        return d;
    };
    const SectionInfo first = Analyse(sections[0]);
    Decimal d = rounded(first);
    // The zero section is chosen by the value after scaling and rounding for the first section:
    // 0.004 under "0.00;(0.00);none" prints "none".
    if (d.IsZero() && sections.size() >= 3) {
        const SectionInfo zero = Analyse(sections[2]);
        return RenderSection(sections[2], zero, Decimal{}, false);
    }
    // The negative section marks the sign itself, so no minus is added: -5 under "0;(0)" prints
    // "(5)". It scales and rounds by its own placeholders. When it is empty, the first section is
    // used with a minus.
    if (original.negative && sections.size() >= 2 && !sections[1].empty()) {
        const SectionInfo neg = Analyse(sections[1]);
        return RenderSection(sections[1], neg, rounded(neg), false);
    }
    return RenderSection(sections[0], first, d, d.negative && !d.IsZero());
}

std::optional<Number> AsNumber(const FormatArg& arg) {
    Number n{};
    n.bits = arg.Bits();
    const auto& v = arg.Get();
    if (auto p = std::get_if<int64_t>(&v)) {
        n.kind = Number::Kind::Signed;
        n.i = *p;
    } else if (auto q = std::get_if<uint64_t>(&v)) {
        n.kind = Number::Kind::Unsigned;
        n.u = *q;
    } else if (auto f = std::get_if<float>(&v)) {
        n.kind = Number::Kind::Float;
        n.f = *f;
    } else if (auto g = std::get_if<double>(&v)) {
        n.kind = Number::Kind::Double;
        n.f = *g;
    } else {
        return std::nullopt;
    }
    return n;
}

std::string Plain(const FormatArg& arg) {
    const auto& v = arg.Get();
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto s = std::get_if<std::string_view>(&v)) return std::string(*s);
    // Bools and text must have returned by now: AsNumber gives nothing for them and its result is
    // dereferenced unchecked.
    const Number n = *AsNumber(arg);
    if (n.kind == Number::Kind::Signed) return std::to_string(n.i);
    if (n.kind == Number::Kind::Unsigned) return std::to_string(n.u);
    if (std::isnan(n.f)) return "NaN";
    if (std::isinf(n.f)) return n.f < 0 ? "-Infinity" : "Infinity";
    // A negative decimal count means all the digits there are, in fixed notation: 1e20 prints as a
    // 1 and twenty zeros.
    return Fixed(n.ToDecimal(), -1, false);
}

// The value under `specifier`, or nothing when the specifier does not apply to it.
std::optional<std::string> TryFormat(const FormatArg& arg, std::string_view specifier) {
    if (specifier.empty()) return Plain(arg);
    const auto number = AsNumber(arg);
    if (!number) return Plain(arg);  // text and bools ignore the specifier
    const Number& n = *number;
    if (!n.IsInteger() && !std::isfinite(n.f)) return Plain(arg);

    const bool letter = (specifier[0] >= 'A' && specifier[0] <= 'Z') || (specifier[0] >= 'a' && specifier[0] <= 'z');
    const bool digitsAfter = specifier.size() > 1 && specifier.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    // A letter alone or followed by digits is a standard specifier; all else is a custom pattern.
    // "F2" goes on below, while "0.00" and "F2x" go to Custom.
    if (!letter || !(specifier.size() == 1 || digitsAfter)) return Custom(n, specifier);

    // -1 marks a missing precision, which lets the cases below choose their own default.
    int precision = -1;
    if (specifier.size() > 1) {
        precision = 0;
        std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), precision);
        if (precision > kMaxPrecision || precision < 0) return std::nullopt;
    }
    switch (specifier[0]) {
        case 'D': case 'd': {
            if (!n.IsInteger()) return std::nullopt;
            const Decimal d = n.ToDecimal();
            std::string digits = d.IsZero() ? "0" : d.IntegerDigits();
            // Precision counts digits and not the sign: D5 turns -42 into "-00042".
            if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            std::string out = d.negative ? "-" : "";
            out += digits;
            return out;
        }
        case 'F': case 'f': return Fixed(n.ToDecimal(), precision < 0 ? 2 : precision, false);
        case 'N': case 'n': return Fixed(n.ToDecimal(), precision < 0 ? 2 : precision, true);
        case 'P': case 'p': {
            Decimal d = n.ToDecimal();
            // Multiplies by 100 through the exponent: 0.1234 prints as "12.34 %".
            if (!d.IsZero()) d.exponent += 2;
            std::string out = Fixed(d, precision < 0 ? 2 : precision, true);
            out += " %";
            return out;
        }
        case 'X': case 'x':
            if (!n.IsInteger()) return std::nullopt;
            return Hex(n, specifier[0] == 'X', precision < 0 ? 1 : precision);
        case 'G': case 'g': {
            if (precision <= 0) return Plain(arg);
            Decimal d = n.ToDecimal();
            // Keeps significant digits, not decimals: G3 turns 1234.5 into 1230.
            d.KeepDigits(precision);
            return Fixed(d, -1, false);
        }
        default: return std::nullopt;
    }
}

struct Placeholder {
    size_t index = 0;
    int alignment = 0;
    std::string_view specifier;
};

// Reads the text between the braces as an index, an optional alignment and an optional specifier:
// "0,-8:F2" gives index 0, alignment -8 and specifier "F2". The specifier is a view into `inner`,
// so the format string must stay alive while it is used.
std::optional<Placeholder> ParsePlaceholder(std::string_view inner) {
    Placeholder p;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < inner.size() && inner[i] == ' ') ++i;
    };
    const size_t digitsStart = i;
    while (i < inner.size() && inner[i] >= '0' && inner[i] <= '9') {
        p.index = p.index * 10 + static_cast<size_t>(inner[i] - '0');
        // Checked after each digit, so a long run is refused well before the index could overflow.
        if (p.index > 1'000'000) return std::nullopt;
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    skipSpaces();
    if (i < inner.size() && inner[i] == ',') {
        ++i;
        skipSpaces();
        bool negative = false;
        if (i < inner.size() && inner[i] == '-') {
            negative = true;
            ++i;
        }
        const size_t alignStart = i;
        int width = 0;
        while (i < inner.size() && inner[i] >= '0' && inner[i] <= '9') {
            width = width * 10 + (inner[i] - '0');
            if (width > 10'000) return std::nullopt;
            ++i;
        }
        if (i == alignStart) return std::nullopt;
        p.alignment = negative ? -width : width;
        skipSpaces();
    }
    if (i < inner.size()) {
        if (inner[i] != ':') return std::nullopt;
        p.specifier = inner.substr(i + 1);
    }
    return p;
}

void Warn(std::string_view what, std::string_view fmt) {
    std::string line = "Format: ";
    line.append(what).append(" in \"").append(fmt).append("\"");
    Log::Warning(line);
}

}  // namespace

// Falls back to the plain text for an unsupported specifier, whereas FormatArgs leaves the
// placeholder as written.
std::string FormatValue(const FormatArg& value, std::string_view specifier) {
    if (auto text = TryFormat(value, specifier)) return *text;
    Warn("unsupported specifier", specifier);
    return Plain(value);
}

// A faulty placeholder logs a warning and is copied through as it stands; after a closed one,
// formatting goes on with the rest of the string.
std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 16 * args.size());
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c == '{') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            // The first '}' ends the placeholder, so a specifier cannot contain one, even in
            // quotes.
            const size_t close = fmt.find('}', i + 1);
            if (close == std::string_view::npos) {
                Warn("unclosed placeholder", fmt);
                out.append(fmt.substr(i));
                break;
            }
            const std::string_view raw = fmt.substr(i, close - i + 1);
            // Advanced before the checks, so each `continue` below resumes after the placeholder.
            i = close + 1;
            const auto p = ParsePlaceholder(raw.substr(1, raw.size() - 2));
            if (!p) {
                Warn(std::string("bad placeholder ").append(raw), fmt);
                out.append(raw);
                continue;
            }
            if (p->index >= args.size()) {
                Warn(std::string("missing argument for ").append(raw), fmt);
                out.append(raw);
                continue;
            }
            const auto text = TryFormat(args[p->index], p->specifier);
            if (!text) {
                Warn(std::string("unsupported specifier in ").append(raw), fmt);
                out.append(raw);
                continue;
            }
            const size_t width = static_cast<size_t>(p->alignment < 0 ? -p->alignment : p->alignment);
            // Width is measured with Utf8Length and not in bytes. Text at or over the width is
            // neither cut nor padded; 42 under "{0,6}" gets four spaces in front.
            const size_t len = Utf8Length(*text);
            const size_t pad = len < width ? width - len : 0;
            if (p->alignment > 0) out.append(pad, ' ');
            out += *text;
            if (p->alignment < 0) out.append(pad, ' ');
        } else if (c == '}') {
            out += '}';
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
                i += 2;
            } else {
                Warn("stray '}'", fmt);
                ++i;
            }
        } else {
            const size_t next = fmt.find_first_of("{}", i);
            const size_t stop = next == std::string_view::npos ? fmt.size() : next;
            out.append(fmt.substr(i, stop - i));
            i = stop;
        }
    }
    return out;
}

}  // namespace eng
