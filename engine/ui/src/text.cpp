/*
 * Holds a string with its display settings and turns it on demand into parsed text, laid-out lines
 * and link rectangles. Two caches carry the work: parsed_ depends only on the string and the
 * rich-text switch, while cache_ also depends on the box and the font settings. Setters ignore
 * equal values, drop the caches they affect and ask for a layout rebuild while active; readers
 * refill the caches through Parsed and GetLayout.
 */
#include "engine/ui/text.hpp"

#include <algorithm>

#include "canvas_walk.hpp"
#include "engine/core/utf8.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace eng {

namespace {

std::string ToUtf8(const std::u32string& s, size_t first, size_t count) {
    std::string out;
    for (size_t i = first; i < first + count && i < s.size(); ++i) Utf8Append(out, s[i]);
    return out;
}

}  // namespace

void Text::Invalidate() { cache_.valid = false; }

// The cached layout is dropped even when inactive, so later reads are not stale; the skipped
// rebuild request is made up for by OnEnable.
void Text::SetDirty() {
    Invalidate();
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    parsed_.reset();
    SetDirty();
}

std::string Text::VisibleText() const {
    const ParsedText& p = Parsed();
    return ToUtf8(p.visible, 0, p.visible.size());
}

// reparse is for settings that change what Parse returns. The others affect layout alone and keep
// parsed_.
template <class T>
void Text::SetAndDirty(T& field, T value, bool reparse) {
    if (field == value) return;
    field = value;
    if (reparse) parsed_.reset();
    SetDirty();
}

void Text::SetFontSize(int size) { SetAndDirty(fontSize_, std::max(size, 1)); }
void Text::SetLineSpacing(float s) { SetAndDirty(lineSpacing_, s); }
void Text::SetSupportRichText(bool v) { SetAndDirty(richText_, v, true); }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { SetAndDirty(hWrap_, m); }
void Text::SetResizeTextForBestFit(bool v) { SetAndDirty(bestFit_, v); }
void Text::SetResizeTextMinSize(int size) { SetAndDirty(minSize_, size); }
void Text::SetResizeTextMaxSize(int size) { SetAndDirty(maxSize_, size); }

const ParsedText& Text::Parsed() const {
    if (!parsed_) parsed_ = TextMeasurer::Parse(text_, richText_);
    return *parsed_;
}

// The box size is part of the cache key, so a resize is noticed here even without a
// dimension-change call. A wrap width of 0 tells the measurer not to wrap.
const TextLayout& Text::GetLayout() const {
    const RectTransform* rt = GetRectTransform();
    const Vec2 box = rt ? rt->Size() : Vec2{};
    if (cache_.valid && cache_.box == box) return cache_.layout;
    const ParsedText& p = Parsed();
    const bool wrap = hWrap_ == HorizontalWrapMode::Wrap;
    cache_.size = bestFit_ ? TextMeasurer::BestFitSize(p, box, minSize_, maxSize_, lineSpacing_, wrap) : fontSize_;
    cache_.layout = TextMeasurer::Layout(p, static_cast<float>(cache_.size), lineSpacing_, wrap ? box.x : 0);
    cache_.box = box;
    cache_.valid = true;
    return cache_.layout;
}

// GetLayout fills cache_.size as a side effect, so it has to run before the read.
int Text::ChosenFontSize() const {
    GetLayout();
    return cache_.size;
}

// Measured unwrapped and at fontSize_, not the best-fit size, so the result does not depend on the
// current box.
float Text::PreferredWidth() const {
    return TextMeasurer::Layout(Parsed(), static_cast<float>(fontSize_), lineSpacing_, 0).size.x;
}

// When wrapping, the height follows from the current width, so the width must be settled before
// this is asked.
float Text::PreferredHeight() const {
    const RectTransform* rt = GetRectTransform();
    const float width = (rt && hWrap_ == HorizontalWrapMode::Wrap) ? rt->Size().x : 0;
    return TextMeasurer::Layout(Parsed(), static_cast<float>(fontSize_), lineSpacing_, width).size.y;
}

float Text::LineX(const Rect& r, const TextLine& line) const {
    const float align = (static_cast<int>(alignment_) % 3) * 0.5f;
    return r.XMin() + (r.width - line.width) * align;
}

// In a rectangle 100 high, a block 40 high aligned to the middle starts 30 below the top. A block
// taller than the rectangle sticks out above it unless aligned to the top.
float Text::BlockTop(const Rect& r, const TextLayout& layout) const {
    const float align = (static_cast<int>(alignment_) / 3) * 0.5f;  // 0 top, 0.5 middle, 1 bottom
    return r.YMax() - (r.height - layout.size.y) * align;
}

std::vector<TextLink> Text::Links() const {
    const ParsedText& p = Parsed();
    std::vector<TextLink> out;
    out.reserve(p.links.size());
    for (const auto& l : p.links)
        out.push_back({l.id, ToUtf8(p.visible, l.firstCharacter, l.characterCount), l.firstCharacter, l.characterCount});
    return out;
}

// Gives one box per line that the link touches, in the rectangle's local space; an index out of
// range gives an empty list.
std::vector<Rect> Text::LinkRects(int index) const {
    std::vector<Rect> out;
    const ParsedText& p = Parsed();
    const RectTransform* rt = GetRectTransform();
    if (!rt || index < 0 || static_cast<size_t>(index) >= p.links.size()) return out;
    const TextLinkSpan& link = p.links[static_cast<size_t>(index)];
    const TextLayout& layout = GetLayout();
    const Rect r = rt->GetRect();
    const float top = BlockTop(r, layout);
    const size_t a = link.firstCharacter, b = link.firstCharacter + link.characterCount;
    float y = top;
    for (const TextLine& line : layout.lines) {
        y -= line.height;
        // Cuts the link's range to this line: a link over 5 to 14 on a line holding 0 to 9 gives
        // from 5 and to 10. y was already lowered, so lines without the link still count towards
        // the position.
        const size_t from = std::max(a, line.first), to = std::min(b, line.first + line.count);
        if (from >= to) continue;
        const float x = LineX(r, line) + layout.Span(line.first, from);
        out.emplace_back(x, y, layout.Span(from, to), line.height);
    }
    return out;
}

// Where link boxes overlap, the lowest index wins; -1 means no hit.
int Text::FindLinkAt(Vec2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = GetRectTransform();
    Vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) return -1;
    const size_t n = Parsed().links.size();
    for (size_t i = 0; i < n; ++i)
        for (const Rect& box : LinkRects(static_cast<int>(i)))
            if (box.Contains(local)) return static_cast<int>(i);
    return -1;
}

void Text::OnEnable() { SetDirty(); }

void Text::OnDisable() {
    // Marks the layout directly instead of through SetDirty, so the request does not depend on
    // IsActive while the component is being disabled.
    if (RectTransform* rt = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Text::OnRectTransformDimensionsChange() { Invalidate(); }

}  // namespace eng
