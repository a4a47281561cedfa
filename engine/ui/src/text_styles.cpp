// Rich-text style runs: what the colour, alpha, size and b/i/u/s tags do to the code points
// after them.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/utf8.hpp"
#include "engine/ui/text_measurer.hpp"
#include "text_styles.hpp"

namespace eng {
namespace {

bool HexDigit(char c, int& v) {
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return false;
    return true;
}

/// Channels of a hex colour: one digit per channel (#RGB, #RGBA) or two (#RRGGBB, #RRGGBBAA).
bool HexColor(std::string_view hex, Color& out) {
    const size_t n = hex.size();
    // Lengths other than 3, 4, 6 and 8 are refused.
    const size_t per = (n == 3 || n == 4) ? 1 : (n == 6 || n == 8) ? 2 : 0;
    if (per == 0) return false;
    // Alpha stays 1 when the colour has no fourth channel.
    float channel[4] = {1, 1, 1, 1};
    for (size_t c = 0; c * per < n; ++c) {
        int v = 0, d = 0;
        for (size_t k = 0; k < per; ++k) {
            if (!HexDigit(hex[c * per + k], d)) return false;
            v = v * 16 + d;
        }
        // Multiplying by 17 repeats the digit: f becomes 255, and 8 becomes 136, the same as 88 in
        // the two-digit form.
        channel[c] = per == 1 ? static_cast<float>(v * 17) / 255.0f : static_cast<float>(v) / 255.0f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

// The whole string has to be consumed, so "12px" fails. from_chars accepts no leading plus or
// blank, but it does read "inf" and "nan", which isfinite turns away.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

/// A size value applied to the enclosing size (scale, offset): absolute, percent, em or relative.
bool ApplySize(std::string_view v, float& scale, float& offset) {
    // The pair stands for fontSize * scale + offset. From (1, 0) at font size 20, "150%" gives
    // (1.5, 0) or 30, a nested "+5" gives (1.5, 5) or 35, and "50%" inside that gives (0.75, 2.5)
    // or 17.5, half of the enclosing size. A value that cannot be read leaves both unchanged.
    float n = 0;
    if (v.size() > 1 && v.back() == '%' && ParseNumber(v.substr(0, v.size() - 1), n) && n >= 0) {
        scale *= n / 100, offset *= n / 100;
    } else if (v.size() > 2 && v.substr(v.size() - 2) == "em" && ParseNumber(v.substr(0, v.size() - 2), n) && n >= 0) {
        scale *= n, offset *= n;
    } else if (!v.empty() && (v.front() == '+' || v.front() == '-') && ParseNumber(v.substr(1), n)) {
        offset += v.front() == '+' ? n : -n;
    } else if (ParseNumber(v, n) && n >= 0) {
        // A scale of 0 cuts the link to the base font size, leaving the offset as the size itself.
        scale = 0, offset = n;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool TextMeasurer::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') return HexColor(value.substr(1), out);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kNames = {{
        {"aqua", "00ffff"},   {"black", "000000"},     {"blue", "0000ff"},    {"brown", "a52a2a"},
        {"cyan", "00ffff"},   {"darkblue", "0000a0"},  {"fuchsia", "ff00ff"}, {"green", "008000"},
        {"grey", "808080"},   {"gray", "808080"},      {"lightblue", "add8e6"}, {"lime", "00ff00"},
        {"magenta", "ff00ff"}, {"maroon", "800000"},   {"navy", "000080"},    {"olive", "808000"},
        {"orange", "ffa500"}, {"purple", "800080"},    {"red", "ff0000"},     {"silver", "c0c0c0"},
        {"teal", "008080"},   {"white", "ffffff"},     {"yellow", "ffff00"},
    }};
    // Names match in any letter case; a hex value needs its leading '#' to be taken as one.
    const std::string lower = ToLowerAscii(value);
    for (const auto& [name, hex] : kNames)
        if (lower == name) return HexColor(hex, out);
    return false;
}

// The floor of 1 keeps advances and line heights positive for a size of 0 or a large negative
// offset.
float TextStyleRun::SizeIn(float fontSize) const noexcept { return std::max(1.0f, fontSize * sizeScale + sizeOffset); }

// Compares style only, not first and count. The colour matters only when both runs set one.
bool TextStyleRun::SameStyle(const TextStyleRun& o) const noexcept {
    return sizeScale == o.sizeScale && sizeOffset == o.sizeOffset && hasColor == o.hasColor &&
           (!hasColor || color == o.color) && alpha == o.alpha && bold == o.bold && italic == o.italic &&
           underline == o.underline && strikethrough == o.strikethrough;
}

// Runs whose tags bring the size back to exactly scale 1 and offset 0 do not count, so such text
// keeps the uniform layout path.
bool ParsedText::HasSizes() const noexcept {
    return std::any_of(runs.begin(), runs.end(), [](const TextStyleRun& r) { return r.sizeScale != 1 || r.sizeOffset != 0; });
}

float TextLayout::Span(size_t from, size_t to) const noexcept {
    // Without this check the unsigned subtraction below would wrap for a reversed range.
    if (to <= from) return 0;
    if (advances.empty()) return static_cast<float>(to - from) * advance;
    float w = 0;
    for (size_t i = from; i < to && i < advances.size(); ++i) w += advances[i];
    return w;
}

void TextStyler::Tag(std::string_view name, bool closing, const std::string& value) {
    const std::string n = ToLowerAscii(name);
    if (n == "b" || n == "i" || n == "u" || n == "s") {
        // A depth count lets equal tags nest: in "<b><b>x</b>y</b>" the y is still bold. The floor
        // at 0 keeps a stray closing tag from cancelling a later opening one.
        int& depth = n == "b" ? bold_ : n == "i" ? italic_ : n == "u" ? underline_ : strike_;
        depth = std::max(0, depth + (closing ? -1 : 1));
        return;
    }
    if (n != "color" && n != "alpha" && n != "size") return;
    // Separate stacks let tags overlap: closing a colour leaves a size opened inside it in force.
    std::vector<TextStyleRun>& stack = n == "color" ? colors_ : n == "alpha" ? alphas_ : sizes_;
    if (closing) {
        if (!stack.empty()) stack.pop_back();
        return;
    }
    TextStyleRun next = Current();  // a value that cannot be read keeps the enclosing style
    Color c;
    if (n == "color" && TextMeasurer::ParseColor(value, c)) next.hasColor = true, next.color = c;
    int high = 0, low = 0;
    // Takes only '#' and two hex digits, so "#80" gives 128 / 255.
    if (n == "alpha" && value.size() == 3 && value.front() == '#' && HexDigit(value[1], high) && HexDigit(value[2], low))
        next.alpha = static_cast<float>(high * 16 + low) / 255.0f;
    if (n == "size") ApplySize(value, next.sizeScale, next.sizeOffset);
    // Pushed even when the value could not be read, so that its closing tag removes this entry and
    // not the enclosing one.
    stack.push_back(next);
}

// Each stack supplies only its own fields. The other fields saved in an entry are ignored, so a
// bold that was closed after a colour opened does not come back.
TextStyleRun TextStyler::Current() const {
    TextStyleRun r;
    if (!colors_.empty()) r.hasColor = colors_.back().hasColor, r.color = colors_.back().color;
    if (!alphas_.empty()) r.alpha = alphas_.back().alpha;
    if (!sizes_.empty()) r.sizeScale = sizes_.back().sizeScale, r.sizeOffset = sizes_.back().sizeOffset;
    r.bold = bold_ > 0, r.italic = italic_ > 0, r.underline = underline_ > 0, r.strikethrough = strike_ > 0;
    return r;
}

void TextStyler::Visible(std::vector<TextStyleRun>& runs, size_t index) const {
    TextStyleRun r = Current();
    // Extends the last run only if the style is the same and index directly follows it. Parse
    // calls this for each visible code point of rich text, so the runs cover that text in order
    // and without gaps.
    if (!runs.empty() && runs.back().SameStyle(r) && runs.back().first + runs.back().count == index) {
        ++runs.back().count;
        return;
    }
    r.first = index, r.count = 1;
    runs.push_back(r);
}

}  // namespace eng
