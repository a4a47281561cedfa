#pragma once
/// Texts: a graphic that shows a string laid out by the `TextMeasurer`.
///
/// The content keeps its rich-text tags (`GetText()` returns it as set); they are ignored for
/// measuring when rich text is on. With best fit on, the size actually used
/// (`ChosenFontSize()`) is the largest whole size between the minimum and maximum at which the
/// text fits the rectangle; otherwise it is the font size. Alignment places the block of lines
/// in the rectangle and each line within the block's width.
///
/// Links: `<link=ID>visible</link>` mark-up makes clickable spans. `FindLinkAt` tells which link
/// lies under a screen point; `Links()` gives each link's id and visible text.
///
/// As a layout element the text reports its unwrapped width as preferred width and the height
/// of its lines wrapped at the current width as preferred height (at the font size, not the
/// best-fit size).

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/text_measurer.hpp"

namespace eng {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// A link of a text: its id and the text between its tags (tags removed).
struct TextLink {
    std::string id;
    std::string text;
    size_t firstCharacter = 0;
    size_t characterCount = 0;
};

class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;
    Text(const Text&) = default;

    /// The content as set, tags included.
    const std::string& GetText() const noexcept { return text_; }
    /// Sets the content (marks the layout for rebuild when it changed).
    void SetText(std::string text);
    /// The visible text: the content with rich-text tags removed (UTF-8).
    std::string VisibleText() const;
    /// The font size used without best fit.
    int FontSize() const noexcept { return fontSize_; }
    /// Sets the font size (at least 1).
    void SetFontSize(int size);
    /// Alignment in the rectangle (default UpperLeft).
    TextAnchor Alignment() const noexcept { return alignment_; }
    /// Sets the alignment.
    void SetAlignment(TextAnchor a) noexcept { alignment_ = a; }
    /// Line spacing factor (default 1).
    float LineSpacing() const noexcept { return lineSpacing_; }
    /// Sets the line spacing factor.
    void SetLineSpacing(float s);
    /// Whether rich-text tags are honoured (default true).
    bool SupportRichText() const noexcept { return richText_; }
    /// Sets the rich-text flag.
    void SetSupportRichText(bool v);
    /// Wrap at the rectangle's width (default) or run past it.
    HorizontalWrapMode HorizontalOverflow() const noexcept { return hWrap_; }
    /// Sets the horizontal mode.
    void SetHorizontalOverflow(HorizontalWrapMode m);
    /// Cut lines below the rectangle (default) or run past it.
    VerticalWrapMode VerticalOverflow() const noexcept { return vWrap_; }
    /// Sets the vertical mode.
    void SetVerticalOverflow(VerticalWrapMode m) noexcept { vWrap_ = m; }
    /// Whether best fit chooses the size.
    bool ResizeTextForBestFit() const noexcept { return bestFit_; }
    /// Turns best fit on or off.
    void SetResizeTextForBestFit(bool v);
    /// Smallest best-fit size (default 10).
    int ResizeTextMinSize() const noexcept { return minSize_; }
    /// Sets the smallest best-fit size.
    void SetResizeTextMinSize(int size);
    /// Largest best-fit size (default 40).
    int ResizeTextMaxSize() const noexcept { return maxSize_; }
    /// Sets the largest best-fit size.
    void SetResizeTextMaxSize(int size);
    /// The size the text is shown at: the best-fit choice for the current rectangle, or the font size.
    int ChosenFontSize() const;

    /// The lines as shown (at the chosen size, wrapped as set).
    const TextLayout& GetLayout() const;
    /// Size of the shown lines.
    Vec2 TextSize() const { return GetLayout().size; }
    /// Every link in content order.
    std::vector<TextLink> Links() const;
    /// Index into Links() of the link under the screen point (seen through `camera`, null for
    /// overlay), or -1.
    int FindLinkAt(Vec2 screenPoint, const Camera* camera) const;
    /// The rectangles (own space) covered by link `index`, one per line it spans.
    std::vector<Rect> LinkRects(int index) const;

    // ILayoutElement
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    struct Cache {
        bool valid = false;
        Vec2 box;
        int size = 0;
        TextLayout layout;
    };
    void Invalidate();
    void SetDirty();
    template <class T>
    void SetAndDirty(T& field, T value, bool reparse = false);
    const ParsedText& Parsed() const;
    /// Lower-left x of a line and top y of the block in own space.
    float LineX(const Rect& r, const TextLine& line) const;
    float BlockTop(const Rect& r, const TextLayout& layout) const;

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1;
    bool richText_ = true;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;

    mutable std::optional<ParsedText> parsed_;
    mutable Cache cache_;
};

}  // namespace eng
