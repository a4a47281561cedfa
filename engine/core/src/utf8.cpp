// UTF-8 decoding, code-point cuts, invariant case tables and small text utilities.

#include "engine/core/utf8.hpp"

namespace eng {

namespace {

// Walks text one code point at a time through Utf8Decode, on which counting, cutting, trimming,
// validation and case mapping are built. Ill-formed input never stops a walk: each rejected byte
// counts as one replacement character and moves the position by one. Case mapping looks a code
// point up in three constant tables, in the order blocks, pairs, singles. The ASCII helpers, Split
// and Replace work on bytes and need no decoding.
bool InRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

// A run of capitals whose small letters sit `delta` code points higher.
struct CaseBlock {
    char32_t lo, hi;
    char32_t delta;
};
// U+00D7 is left out between two blocks because it is the multiplication sign, not a letter.
constexpr CaseBlock kBlocks[] = {
    {0x41, 0x5A, 32},    {0xC0, 0xD6, 32},    {0xD8, 0xDE, 32},    {0x388, 0x38A, 37}, {0x38E, 0x38F, 63},
    {0x391, 0x3A1, 32},  {0x3A3, 0x3AB, 32},  {0x400, 0x40F, 80},  {0x410, 0x42F, 32},
};

// Alternating capital/small pairs starting with a capital at `lo`.
struct CasePairs {
    char32_t lo, hi;
};
// Parity is counted from `lo`, not from zero, since some runs start at an odd number: U+0139 is a
// capital and U+013A its small letter.
constexpr CasePairs kPairs[] = {
    {0x100, 0x12F}, {0x132, 0x137}, {0x139, 0x148}, {0x14A, 0x177},   {0x179, 0x17E},   {0x1A0, 0x1A1},
    {0x1AF, 0x1B0}, {0x460, 0x481}, {0x48A, 0x4BF}, {0x4C1, 0x4CE},   {0x4D0, 0x52F},   {0x1E00, 0x1E95},
    {0x1EA0, 0x1EFF},
};

// Single mappings, each usable in one or both directions.
struct CaseSingle {
    char32_t upper, lower;
    bool toUpper, toLower;
};
// One-way entries do not survive a round trip: final sigma U+03C2 goes up to U+03A3, which the
// blocks bring down to U+03C3.
constexpr CaseSingle kSingles[] = {
    {0x386, 0x3AC, true, true}, {0x38C, 0x3CC, true, true}, {0x178, 0xFF, true, true},
    {0x4C0, 0x4CF, true, true}, {0x3A3, 0x3C2, true, false},  // final sigma
    {0x49, 0x131, true, false},                                // dotless i
    {0x53, 0x17F, true, false},                                // long s
    {0x39C, 0xB5, true, false},                                // micro sign
    {0x130, 0x69, false, true},                                // capital I with dot
};

template <typename Map>
std::string MapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        // An ill-formed byte decodes to the replacement character, which no table changes, so the
        // copy from here restores the byte itself.
        const size_t start = pos;
        const char32_t cp = Utf8Decode(s, pos);
        const char32_t mapped = map(cp);
        if (mapped == cp) out.append(s.substr(start, pos - start));  // keeps ill-formed bytes as they were
        else Utf8Append(out, mapped);
    }
    return out;
}

// Byte offset of code point number `index` (s.size() when the text is shorter).
size_t OffsetOfCodePoint(std::string_view s, size_t index) {
    size_t pos = 0;
    // Stops at the end of the text, so the offset is at most s.size() and can be passed to substr
    // without throwing.
    for (size_t n = 0; n < index && pos < s.size(); ++n) Utf8Decode(s, pos);
    return pos;
}

}  // namespace

char32_t Utf8Decode(std::string_view s, size_t& pos) noexcept {
    // The caller must ensure pos < s.size(). Every path below advances pos by at least one, which
    // is what ends the callers' loops.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    auto cont = [&](size_t i) { return i < s.size() && InRange(static_cast<unsigned char>(s[i]), 0x80, 0xBF); };
    auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    size_t len = 0;
    bool ok = false;
    // Lead bytes C0 and C1 could only start overlong forms. They match no branch, like stray
    // continuation bytes and F5 to FF, and leave `ok` false.
    if (InRange(b0, 0xC2, 0xDF)) {
        len = 2;
        ok = cont(pos + 1);
    } else if (InRange(b0, 0xE0, 0xEF)) {
        len = 3;
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
        // The size test must come first, because `at` does not check its index.
        ok = pos + 1 < s.size() && InRange(at(pos + 1), lo, hi) && cont(pos + 2);
    } else if (InRange(b0, 0xF0, 0xF4)) {
        len = 4;
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        ok = pos + 1 < s.size() && InRange(at(pos + 1), lo, hi) && cont(pos + 2) && cont(pos + 3);
    }
    if (!ok) {
        // Skips only the lead byte, so what follows is decoded afresh: E2 41 gives a replacement
        // character and then 'A'.
        ++pos;
        return kReplacementChar;
    }
    // Keeps the payload bits of the lead byte; each later byte adds six. E2 82 AC gives 0x2, then
    // 0x82, then 0x20AC, the euro sign.
    char32_t cp = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (at(pos + i) & 0x3F);
    pos += len;
    return cp;
}

void Utf8Append(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF have no UTF-8 form; replacing them keeps the appended
    // bytes well formed.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf8Length(std::string_view s) noexcept {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) Utf8Decode(s, pos);
    return n;
}

std::string Utf8Truncate(std::string_view s, size_t maxCodePoints) {
    return std::string(s.substr(0, OffsetOfCodePoint(s, maxCodePoints)));
}

std::string Utf8Substring(std::string_view s, size_t start, size_t count) {
    const size_t begin = OffsetOfCodePoint(s, start);
    // A start beyond the text leaves an empty rest. Counting again from here avoids adding start
    // and count, which could overflow.
    const std::string_view rest = s.substr(begin);
    return std::string(rest.substr(0, OffsetOfCodePoint(rest, count)));
}

bool IsValidUtf8(std::string_view s) noexcept {
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t start = pos;
        if (Utf8Decode(s, pos) == kReplacementChar) {
            // A real U+FFFD is three bytes; a rejected byte advances by one.
            if (pos - start != 3) return false;
        }
    }
    return true;
}

char32_t ToUpperChar(char32_t cp) noexcept {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    for (const auto& b : kBlocks)
        if (cp >= b.lo + b.delta && cp <= b.hi + b.delta) return cp - b.delta;
    // An odd distance from `lo` marks a small letter, whose capital is the code point just before
    // it.
    for (const auto& p : kPairs)
        if (cp > p.lo && cp <= p.hi && (cp - p.lo) % 2 == 1) return cp - 1;
    for (const auto& m : kSingles)
        if (m.toUpper && cp == m.lower) return m.upper;
    return cp;
}

char32_t ToLowerChar(char32_t cp) noexcept {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    for (const auto& b : kBlocks)
        if (cp >= b.lo && cp <= b.hi) return cp + b.delta;
    // An even distance marks a capital; `hi` is excluded because a run ends on a small letter.
    for (const auto& p : kPairs)
        if (cp >= p.lo && cp < p.hi && (cp - p.lo) % 2 == 0) return cp + 1;
    for (const auto& m : kSingles)
        if (m.toLower && cp == m.upper) return m.lower;
    return cp;
}

bool IsWhiteSpace(char32_t cp) noexcept {
    switch (cp) {
        case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            // U+200B, the zero width space, lies just past this range and does not count as white
            // space.
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    // Bytes of multi-byte sequences are 0x80 or higher and never match, so other characters pass
    // through whole.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string ToUpperInvariant(std::string_view s) { return MapChars(s, ToUpperChar); }

std::string ToLowerInvariant(std::string_view s) { return MapChars(s, ToLowerChar); }

std::string_view TrimStart(std::string_view s) noexcept {
    size_t pos = 0;
    while (pos < s.size()) {
        // Decodes on a copy, so `pos` stays in front of the first character that is kept.
        size_t next = pos;
        if (!IsWhiteSpace(Utf8Decode(s, next))) break;
        pos = next;
    }
    return s.substr(pos);
}

std::string_view TrimEnd(std::string_view s) noexcept {
    // The text is read forwards because decoding only goes that way. For "a b " the end moves to
    // 1, then 3, and the last space leaves it there; text of white space alone gives an empty
    // view.
    size_t end = 0;  // byte just past the last character that is not white space
    size_t pos = 0;
    while (pos < s.size()) {
        const bool space = IsWhiteSpace(Utf8Decode(s, pos));
        if (!space) end = pos;
    }
    return s.substr(0, end);
}

std::string_view Trim(std::string_view s) noexcept { return TrimEnd(TrimStart(s)); }

std::vector<std::string> Split(std::string_view s, std::string_view separator, bool removeEmpty) {
    std::vector<std::string> parts;
    // An empty separator would match at `start` without moving it and loop forever, so the text is
    // returned as one piece.
    if (separator.empty()) {
        if (!(removeEmpty && s.empty())) parts.emplace_back(s);
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t hit = s.find(separator, start);
        const std::string_view piece = s.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start);
        // Adjacent or trailing separators produce empty pieces: "a,,b," gives "a", "", "b" and "",
        // or just "a" and "b" with removeEmpty.
        if (!(removeEmpty && piece.empty())) parts.emplace_back(piece);
        if (hit == std::string_view::npos) break;
        start = hit + separator.size();
    }
    return parts;
}

std::vector<std::string> Split(std::string_view s, char separator, bool removeEmpty) {
    return Split(s, std::string_view(&separator, 1), removeEmpty);
}

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    // The search resumes after the match in the source, so inserted text is not searched again:
    // replacing "a" with "aa" in "aba" gives "aabaa".
    for (size_t hit; (hit = s.find(from, start)) != std::string_view::npos; start = hit + from.size()) {
        out.append(s.substr(start, hit - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    // Bytes outside A to Z compare exactly, so accented letters differing in case are unequal.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace eng
