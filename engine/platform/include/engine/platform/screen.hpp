#pragma once
/// Screen facts: size in pixels, density, safe area and orientation.
///
/// Defaults describe a 1080 x 1920 portrait phone with an unknown density (0) and a safe area
/// covering the whole screen. The desktop window and tests set them; a fresh service world (each
/// engine opens one) starts from the defaults. The safe area is in pixels
/// with y growing upwards; until one is set it follows the screen size. Safe to call from any
/// thread.

#include "engine/core/rect.hpp"

namespace eng {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// Sets width and height in pixels.
    static void SetSize(int width, int height);
    /// Dots per inch (0 when unknown).
    static float Dpi();
    /// Sets the density.
    static void SetDpi(float dpi);
    /// Safe area in pixels, y upwards (the whole screen unless set).
    static Rect SafeArea();
    /// Sets the safe area.
    static void SetSafeArea(const Rect& area);
    /// Back to a safe area covering the whole screen.
    static void ClearSafeArea();
    /// Orientation.
    static ScreenOrientation Orientation();
    /// Sets the orientation.
    static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace eng
