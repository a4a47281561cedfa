// Screen facts with phone-like defaults.

#include "engine/platform/screen.hpp"

#include <optional>

#include "locked_state.hpp"

namespace eng {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    // Stays 0 until SetDpi is called, so a caller that divides by it has to handle zero.
    float dpi = 0;
    // Empty means no explicit area was set, and SafeArea() then derives one from the current size.
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

detail::WorldLocked<ScreenState> State() { return {}; }

}  // namespace

int Screen::Width() { return State().With([](ScreenState& s) { return s.width; }); }
int Screen::Height() { return State().With([](ScreenState& s) { return s.height; }); }
void Screen::SetSize(int width, int height) {
    State().With([&](ScreenState& s) {
        s.width = width;
        s.height = height;
    });
}
float Screen::Dpi() { return State().With([](ScreenState& s) { return s.dpi; }); }
void Screen::SetDpi(float dpi) { State().With([&](ScreenState& s) { s.dpi = dpi; }); }
Rect Screen::SafeArea() {
    return State().With([](ScreenState& s) {
        // The fallback is worked out on each call, so it follows SetSize: with the defaults it is
        // Rect(0, 0, 1080, 1920). An explicit area does not follow later size changes and holds
        // until SetSafeArea or ClearSafeArea.
        return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    });
}
void Screen::SetSafeArea(const Rect& area) { State().With([&](ScreenState& s) { s.safeArea = area; }); }
void Screen::ClearSafeArea() { State().With([](ScreenState& s) { s.safeArea.reset(); }); }
ScreenOrientation Screen::Orientation() { return State().With([](ScreenState& s) { return s.orientation; }); }
void Screen::SetOrientation(ScreenOrientation orientation) {
    // Width and height are left alone; a caller that rotates the screen sets them separately
    // through SetSize.
    State().With([&](ScreenState& s) { s.orientation = orientation; });
}

}  // namespace eng
