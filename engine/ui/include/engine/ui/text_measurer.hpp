#pragma once
/// The deterministic text measurer behind `Text`: rich-text stripping, line breaking and sizes.
///
/// There are no fonts: every visible code point (a space too) advances 0.55 em, and a line is
/// 1.15 em times the line spacing high, where 1 em is the font size. Lines break at '\n'; with
/// a wrap width, a line also breaks before the word that would overflow it (the space at the
/// break belongs to neither line), and a word longer than the width is broken between code
/// points. A block of n lines is n line heights high; its width is its longest line.
///
/// Rich text: with rich text on, the tags b, i, u, s, size, color, alpha, mark, sup, sub,
/// font, material, quad and link (opening `<name>` or `<name=value>`, closing `</name>`) are
/// kept in the content but are not visible and not measured; anything else between angle
/// brackets is plain text. `<link=ID>visible</link>` marks a link; the id may be quoted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

/// A link found in rich text: its id and the visible code points it covers.
struct TextLinkSpan {
    std::string id;
    size_t firstCharacter = 0;  ///< index into the visible code points
    size_t characterCount = 0;
};

/// The visible code points of a content string and the links in it.
struct ParsedText {
    std::u32string visible;
    std::vector<TextLinkSpan> links;
};

/// One laid-out line: visible code points [first, first + count) and its width.
struct TextLine {
    size_t first = 0;
    size_t count = 0;
    float width = 0;
};

/// Lines of a text at one font size.
struct TextLayout {
    std::vector<TextLine> lines;
    float advance = 0;     ///< width of one code point
    float lineHeight = 0;  ///< height of one line
    Vec2 size;             ///< longest line by the number of lines times the line height
};

class TextMeasurer {
public:
    static constexpr float kAdvanceEm = 0.55f;
    static constexpr float kLineHeightEm = 1.15f;

    /// Splits the content into visible code points and links (tags stripped when `richText`).
    static ParsedText Parse(std::string_view content, bool richText);
    /// Lays out visible code points; `wrapWidth` <= 0 means no wrapping.
    static TextLayout Layout(const std::u32string& visible, float fontSize, float lineSpacing, float wrapWidth);
    /// Size of the laid-out content (see Layout).
    static Vec2 Measure(std::string_view content, bool richText, float fontSize, float lineSpacing, float wrapWidth);
    /// The largest whole size in [minSize, maxSize] whose layout fits `box` (wrapping at the box
    /// width when `wrap`); `minSize` when none fits or the range is empty.
    static int BestFitSize(const std::u32string& visible, Vec2 box, int minSize, int maxSize, float lineSpacing,
                           bool wrap);
};

}  // namespace eng
