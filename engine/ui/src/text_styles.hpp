#pragma once
// Follows the style tags of a rich text while it is parsed and cuts the visible code points
// into style runs (see text_measurer.hpp for the tags and values).

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text_measurer.hpp"

namespace eng {

class TextStyler {
public:
    /// A known tag (opening or closing) with its value.
    void Tag(std::string_view name, bool closing, const std::string& value);
    /// Adds visible code point `index` to `runs` in the current style.
    void Visible(std::vector<TextStyleRun>& runs, size_t index) const;

private:
    TextStyleRun Current() const;

    std::vector<TextStyleRun> colors_, alphas_, sizes_;  // open tags, innermost last
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
};

}  // namespace eng
