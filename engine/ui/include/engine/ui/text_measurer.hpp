#pragma once
/// The deterministic text measurer behind `Text`: rich-text stripping, line breaking and sizes.
///
/// There are no fonts: every visible code point (a space too) advances 0.55 em, and a line is
/// 1.15 em times the line spacing high, where 1 em is the font size (with size tags: the size
/// of each code point, and a line is as high as its largest code point needs). Lines break at '\n'; with
/// a wrap width, a line also breaks before the word that would overflow it (the space at the
/// break belongs to neither line), and a word longer than the width is broken between code
/// points. A block of n lines is n line heights high; its width is its longest line.
///
/// Rich text: with rich text on, the tags b, i, u, s, size, color, alpha, mark, sup, sub,
/// font, material, quad and link (opening `<name>` or `<name=value>`, closing `</name>`) are
/// kept in the content but are not visible; anything else between angle brackets is plain text.
/// `<link=ID>visible</link>` marks a link; the id may be quoted. The parse also gives the
/// style runs that drawing needs: `<color=#RRGGBB>` (also #RGB, #RGBA, #RRGGBBAA and the
/// names ParseColor knows) and `<alpha=#AA>`; `<size=N>` (font units), `<size=N%>`,
/// `<size=Nem>` and `<size=+N>`/`<size=-N>` (from the enclosing size), which the measurer
/// counts; `<b>`, `<i>`, `<u>`, `<s>`. Tags nest; a closing tag ends the innermost open one of
/// its name; a value that cannot be read keeps the enclosing style.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"

namespace eng {

/// A link found in rich text: its id and the visible code points it covers.
struct TextLinkSpan {
    std::string id;
    size_t firstCharacter = 0;  ///< index into the visible code points
    size_t characterCount = 0;
};

/// The look of visible code points [first, first + count), from rich-text tags.
struct TextStyleRun {
    size_t first = 0;
    size_t count = 0;
    float sizeScale = 1;  ///< the code points' font size is the text's size times this plus sizeOffset
    float sizeOffset = 0;
    bool hasColor = false;
    Color color;      ///< replaces the text's colour when hasColor
    float alpha = 1;  ///< multiplies the alpha
    bool bold = false, italic = false, underline = false, strikethrough = false;

    /// The font size of these code points in a text of `fontSize` (at least 1).
    float SizeIn(float fontSize) const noexcept;
    /// Same look (everything but the span).
    bool SameStyle(const TextStyleRun& o) const noexcept;
};

/// The visible code points of a content string, the links and the style runs in it.
struct ParsedText {
    std::u32string visible;
    std::vector<TextLinkSpan> links;
    /// With rich text: runs in order covering every visible code point; empty without it.
    std::vector<TextStyleRun> runs;
    /// True when a size tag makes some code point's size differ from the text's.
    bool HasSizes() const noexcept;
};

/// One laid-out line: visible code points [first, first + count), its width and height.
struct TextLine {
    size_t first = 0;
    size_t count = 0;
    float width = 0;
    float height = 0;
};

/// Lines of a text at one font size.
struct TextLayout {
    std::vector<TextLine> lines;
    float advance = 0;     ///< width of one code point at the text's size
    float lineHeight = 0;  ///< height of one line at the text's size
    Vec2 size;             ///< longest line by the sum of the line heights
    /// Each code point's advance when size tags make them differ; empty: each is `advance`.
    std::vector<float> advances;
    /// The width of visible code points [from, to).
    float Span(size_t from, size_t to) const noexcept;
};

class TextMeasurer {
public:
    static constexpr float kAdvanceEm = 0.55f;
    static constexpr float kLineHeightEm = 1.15f;

    /// Splits the content into visible code points and links (tags stripped when `richText`).
    static ParsedText Parse(std::string_view content, bool richText);
    /// Lays out visible code points; `wrapWidth` <= 0 means no wrapping.
    static TextLayout Layout(const std::u32string& visible, float fontSize, float lineSpacing, float wrapWidth);
    /// Lays out parsed text, each code point at the size its style runs give it.
    static TextLayout Layout(const ParsedText& parsed, float fontSize, float lineSpacing, float wrapWidth);
    /// Size of the laid-out content (see Layout).
    static Vec2 Measure(std::string_view content, bool richText, float fontSize, float lineSpacing, float wrapWidth);
    /// The largest whole size in [minSize, maxSize] whose layout fits `box` (wrapping at the box
    /// width when `wrap`); `minSize` when none fits or the range is empty.
    static int BestFitSize(const std::u32string& visible, Vec2 box, int minSize, int maxSize, float lineSpacing,
                           bool wrap);
    /// BestFitSize of parsed text, its size tags counted.
    static int BestFitSize(const ParsedText& parsed, Vec2 box, int minSize, int maxSize, float lineSpacing, bool wrap);
    /// The colour of a rich-text colour value: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a name
    /// (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray, lightblue, lime,
    /// magenta, maroon, navy, olive, orange, purple, red, silver, teal, white, yellow); false
    /// when it is none of these.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace eng
