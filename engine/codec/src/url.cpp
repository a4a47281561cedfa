/*
 * Escapes and unescapes URL text byte by byte. Both escaping styles share one loop and differ only
 * in how they write a space. Decoding is strict and gives up at the first malformed escape,
 * without returning partial text.
 */
#include "engine/codec/url.hpp"

#include <cstdint>

namespace eng {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (const char ch : text) {
        // Plain char may be signed; without the cast, a byte such as 0xE9 could shift to a
        // negative index into the digit table. It comes out as "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else if (c == ' ' && spaceAsPlus) {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormEscape(std::string_view text) { return Escape(text, true); }

std::string PercentEncode(std::string_view text) { return Escape(text, false); }

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" stops here, while "%41" passes and decodes to
        // "A".
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>((hi << 4) | lo));
        // Skips the two digits, so decoded output is never scanned again: "%2541" gives "%41", not
        // "A".
        i += 2;
    }
    return out;
}

}  // namespace eng
