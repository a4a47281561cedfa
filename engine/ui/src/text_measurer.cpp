/*
 * Turns content into visible code points with link spans and style runs, and breaks them into
 * lines using an advance proportional to font size, the same for every code point of one size.
 * Parse removes recognised tags and hands them to TextStyler; Layout then takes either a uniform
 * path or, when size tags matter, a per-code-point path. Measure and the best-fit search are built
 * on those two steps. Lines, links and runs all index into the visible string, newlines included,
 * so their ranges can be compared directly.
 */
#include "engine/ui/text_measurer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/utf8.hpp"
#include "text_styles.hpp"

namespace eng {

namespace {

// Tags with these names are removed from the visible text even where TextStyler gives them no
// effect; any other tag stays as literal text.
constexpr std::array<std::string_view, 14> kTags = {"b",    "i",  "u",   "s",    "size",     "color", "alpha",
                                                    "mark", "sup", "sub", "font", "material", "quad",  "link"};

bool IsKnownTag(std::string_view name) {
    std::string lower = ToLowerAscii(name);
    return std::find(kTags.begin(), kTags.end(), lower) != kTags.end();
}

// Parses a tag starting at content[pos] == '<'. On success sets the tag's end (one past '>'),
// its name, whether it closes and its value (quotes removed).
bool ReadTag(std::string_view s, size_t pos, size_t& end, std::string_view& name, bool& closing, std::string& value) {
    const size_t close = s.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view inner = s.substr(pos + 1, close - pos - 1);
    // A second '<' or a newline before the '>' means that this '<' is plain text. In "a < <b>" the
    // first one is kept and the scan then reaches the real tag.
    if (inner.find('<') != std::string_view::npos || inner.find('\n') != std::string_view::npos) return false;
    closing = !inner.empty() && inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    const size_t eq = inner.find('=');
    const size_t space = inner.find(' ');
    // npos is the largest size_t, so min picks whichever separator comes first, and the whole text
    // is the name when there is neither.
    const size_t nameEnd = std::min(eq, space);
    name = inner.substr(0, nameEnd);
    if (name.empty() || !IsKnownTag(name)) return false;
    // A closing tag may hold nothing after its name.
    if (closing && nameEnd != std::string_view::npos) return false;
    value.clear();
    if (eq != std::string_view::npos) {
        std::string_view v = inner.substr(eq + 1);
        // Quotes are removed only as a matching pair; a lone or mixed quote stays in the value.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        value = std::string(v);
    }
    end = close + 1;
    return true;
}

}  // namespace

ParsedText TextMeasurer::Parse(std::string_view content, bool richText) {
    ParsedText out;
    // Works as a stack, so a closing tag ends the innermost open link. Indices stay valid when
    // out.links grows, which pointers would not.
    std::vector<size_t> openLinks;  // indices into out.links
    TextStyler styler;
    size_t pos = 0;
    while (pos < content.size()) {
        if (richText && content[pos] == '<') {
            size_t end = 0;
            std::string_view name;
            bool closing = false;
            std::string value;
            if (ReadTag(content, pos, end, name, closing, value)) {
                if (ToLowerAscii(name) == "link") {
                    if (!closing) {
                        // The span opens at the current visible length, and its count is filled in
                        // on closing: "ab<link=x>cd</link>" gives first character 2 and count 2.
                        out.links.push_back({value, out.visible.size(), 0});
                        openLinks.push_back(out.links.size() - 1);
                    } else if (!openLinks.empty()) {
                        TextLinkSpan& link = out.links[openLinks.back()];
                        link.characterCount = out.visible.size() - link.firstCharacter;
                        openLinks.pop_back();
                    }
                }
                styler.Tag(name, closing, value);
                pos = end;
                continue;
            }
        }
        // Runs before the push, so the index passed is the position the code point is about to
        // take.
        if (richText) styler.Visible(out.runs, out.visible.size());
        out.visible.push_back(Utf8Decode(content, pos));
    }
    // Links that were never closed reach to the end of the text.
    for (size_t i : openLinks) out.links[i].characterCount = out.visible.size() - out.links[i].firstCharacter;
    return out;
}

TextLayout TextMeasurer::Layout(const std::u32string& visible, float fontSize, float lineSpacing, float wrapWidth) {
    TextLayout layout;
    layout.advance = kAdvanceEm * fontSize;
    layout.lineHeight = kLineHeightEm * fontSize * lineSpacing;
    // A width or advance of zero or less turns wrapping off, which also keeps the division below
    // from dividing by zero. The small term added there keeps a width that is an exact multiple of
    // the advance from losing a code point to rounding.
    const bool wrap = wrapWidth > 0 && layout.advance > 0;
    // Code points that fit on one line when wrapping (at least one).
    const size_t perLine =
        wrap ? std::max<size_t>(1, static_cast<size_t>(std::floor(wrapWidth / layout.advance + 1e-4f))) : SIZE_MAX;

    auto emit = [&](size_t first, size_t count) {
        layout.lines.push_back({first, count, static_cast<float>(count) * layout.advance, layout.lineHeight});
    };

    // The loop body runs at least once, so empty text still yields one empty line, and a trailing
    // newline yields an empty last line.
    size_t paraStart = 0;
    while (true) {
        size_t paraEnd = visible.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = visible.size();
        size_t lineStart = paraStart;
        if (!wrap || paraEnd - paraStart <= perLine) {
            emit(paraStart, paraEnd - paraStart);
        } else {
            while (lineStart < paraEnd) {
                if (paraEnd - lineStart <= perLine) {
                    emit(lineStart, paraEnd - lineStart);
                    break;
                }
                // The line would overflow: break at the last space that keeps it within the width.
                const size_t limit = lineStart + perLine;  // first code point that does not fit
                // The search begins at limit itself, because a space there is dropped and need not
                // fit. With 5 per line, "hello world" breaks at index 5 and the next line starts
                // at 6. It stops short of lineStart, so a leading space cannot produce an empty
                // line.
                size_t brk = std::u32string::npos;
                for (size_t i = limit; i > lineStart; --i)
                    if (visible[i] == U' ') {
                        brk = i;
                        break;
                    }
                if (brk != std::u32string::npos) {
                    emit(lineStart, brk - lineStart);
                    lineStart = brk + 1;
                } else {
                    emit(lineStart, perLine);  // a word longer than the line
                    lineStart = limit;
                }
            }
        }
        if (paraEnd >= visible.size()) break;
        paraStart = paraEnd + 1;
    }
    float width = 0;
    for (auto& l : layout.lines) width = std::max(width, l.width);
    // The block is as wide as its widest line, not as wide as the wrap width.
    layout.size = {width, static_cast<float>(layout.lines.size()) * layout.lineHeight};
    return layout;
}

namespace {

/// The break of a line that starts at `start` and overflows at `limit` (the first code point
/// that does not fit): the last space after the start, dropped, or else the overflow itself
/// (at least one code point per line). Returns the line's end; `next` is where the next begins.
size_t BreakAt(const std::u32string& visible, size_t start, size_t limit, size_t& next) {
    for (size_t i = limit; i > start; --i)
        if (visible[i] == U' ') {
            next = i + 1;
            return i;
        }
    // limit equals start when a single code point is wider than the line; without the max, the
    // caller's loop would never advance.
    next = std::max(limit, start + 1);
    return next;
}

}  // namespace

TextLayout TextMeasurer::Layout(const ParsedText& parsed, float fontSize, float lineSpacing, float wrapWidth) {
    // The uniform path leaves advances empty, and Span relies on that to multiply instead of
    // summing.
    if (!parsed.HasSizes()) return Layout(parsed.visible, fontSize, lineSpacing, wrapWidth);
    const std::u32string& visible = parsed.visible;
    TextLayout layout;
    layout.advance = kAdvanceEm * fontSize;
    layout.lineHeight = kLineHeightEm * fontSize * lineSpacing;
    // Each code point starts at the base size, and the runs then overwrite the ranges they cover.
    std::vector<float> sizes(visible.size(), fontSize);
    for (const TextStyleRun& r : parsed.runs)
        for (size_t i = r.first; i < r.first + r.count && i < sizes.size(); ++i) sizes[i] = r.SizeIn(fontSize);
    layout.advances.resize(visible.size());
    for (size_t i = 0; i < visible.size(); ++i) layout.advances[i] = kAdvanceEm * sizes[i];

    // A line is as tall as its largest code point: sizes 10 and 30 on one line give it the height
    // of 30. An empty line after a final newline has no code point to ask and uses the base size.
    auto emit = [&](size_t first, size_t count) {
        float size = first < sizes.size() ? sizes[first] : fontSize;  // an empty line: its newline's size
        for (size_t i = first + 1; i < first + count; ++i) size = std::max(size, sizes[i]);
        layout.lines.push_back({first, count, layout.Span(first, first + count), kLineHeightEm * size * lineSpacing});
    };
    const bool wrap = wrapWidth > 0;
    size_t paraStart = 0;
    while (true) {
        size_t paraEnd = visible.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = visible.size();
        size_t lineStart = paraStart;
        // The loop below emits nothing for an empty paragraph, so its blank line is added here.
        if (paraEnd == paraStart) emit(paraStart, 0);
        while (lineStart < paraEnd) {
            // fit stops at the first code point that would pass the wrap width. Past the check
            // below it is still inside the paragraph, so BreakAt can read the code point at that
            // index.
            size_t fit = lineStart;
            float width = 0;
            while (fit < paraEnd && (!wrap || width + layout.advances[fit] <= wrapWidth + 1e-4f)) width += layout.advances[fit++];
            if (fit >= paraEnd) {
                emit(lineStart, paraEnd - lineStart);
                break;
            }
            size_t next = 0;
            const size_t end = BreakAt(visible, lineStart, fit, next);
            emit(lineStart, end - lineStart);
            lineStart = next;
        }
        if (paraEnd >= visible.size()) break;
        paraStart = paraEnd + 1;
    }
    float width = 0, height = 0;
    for (auto& l : layout.lines) width = std::max(width, l.width), height += l.height;
    layout.size = {width, height};
    return layout;
}

Vec2 TextMeasurer::Measure(std::string_view content, bool richText, float fontSize, float lineSpacing, float wrapWidth) {
    return Layout(Parse(content, richText), fontSize, lineSpacing, wrapWidth).size;
}


namespace {

/// The largest size in [minSize, maxSize] whose layout fits `box`, else minSize (at least 1).
template <class LayoutAt>
int FitSize(const LayoutAt& layoutAt, Vec2 box, int minSize, int maxSize) {
    // Absorbs rounding, so a text that fills the box exactly still counts as fitting.
    constexpr float kSlack = 1e-3f;
    // Tries sizes from the top down, with a full layout for each, so the first that fits is the
    // largest. If minSize exceeds maxSize the loop does not run and minSize is the answer.
    for (int size = maxSize; size >= minSize && size > 0; --size) {
        const TextLayout l = layoutAt(static_cast<float>(size));
        if (l.size.x <= box.x + kSlack && l.size.y <= box.y + kSlack) return size;
    }
    return std::max(minSize, 1);
}

}  // namespace

int TextMeasurer::BestFitSize(const std::u32string& visible, Vec2 box, int minSize, int maxSize, float lineSpacing,
                              bool wrap) {
    return FitSize([&](float size) { return Layout(visible, size, lineSpacing, wrap ? box.x : 0); }, box, minSize,
                   maxSize);
}

// Only the base size varies here. Absolute size tags do not shrink with it, so a text with a large
// one may fit at no size and end at minSize.
int TextMeasurer::BestFitSize(const ParsedText& parsed, Vec2 box, int minSize, int maxSize, float lineSpacing,
                              bool wrap) {
    return FitSize([&](float size) { return Layout(parsed, size, lineSpacing, wrap ? box.x : 0); }, box, minSize,
                   maxSize);
}

}  // namespace eng
