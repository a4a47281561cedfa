#pragma once
/// The direction in which a slider or a scrollbar grows: the axis it moves along and the end
/// where its value is 0.

namespace eng {

/// LeftToRight: 0 at the left; RightToLeft: 0 at the right; BottomToTop: 0 at the bottom;
/// TopToBottom: 0 at the top.
enum class SlideDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// The axis of a direction: 0 horizontal, 1 vertical.
constexpr int AxisOf(SlideDirection d) noexcept {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
/// True for the directions whose value grows towards the left or the bottom.
constexpr bool IsReversed(SlideDirection d) noexcept {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

}  // namespace eng
