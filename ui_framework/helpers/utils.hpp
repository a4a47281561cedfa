#pragma once
// Utils: the game's small static helpers: delayed actions in scaled time or frames, the
// vibration switch and feedback, scroll-view positioning, the touch-over-UI test and list
// shuffling.
//
// Delayed actions are routines on a host component, so they end silently, without running
// their action, when the host's node is deactivated or the host is destroyed before the wait
// is over. `DoAction` does not check the host: on a host whose node is inactive the engine
// refuses the routine with a logged error and the action never runs.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"
#include "engine/tween/animation_curve.hpp"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

class Utils {
public:
    using Action = std::function<void()>;

    /// Runs `action` (when set) after `wait` seconds of scaled time, at the earliest in the next frame.
    static void DoAction(eng::Component* host, Action action, float wait);
    /// Runs `action` (when set) `frame` frames from now; with `frame` <= 0 at once, inside the call.
    static void DoActionDelayFrame(eng::Component* host, Action action, int frame);

    /// The vibration switch (false until loaded).
    static bool VibrationEnable;
    /// VibrationEnable = the preference "Vibration" (default 1) equals 1.
    static void LoadVibrationSetting();
    /// Stores VibrationEnable as 1 or 0 under "Vibration".
    static void SaveVibrationSetting();
    /// VibrationEnable back to false (not loaded).
    static void ResetForTests() { VibrationEnable = false; }
    /// True exactly on a mobile platform.
    static bool IsVibrationSupport();
    /// The 15 ms tap feedback, when vibration is on and the platform is mobile.
    static void UISelectableVibration();
    /// The 50 ms pop feedback, when vibration is on and the platform is mobile.
    static void UISelectableVibration2();

    // Scroll views: normalised position 1 is the top (vertical) or the right end (horizontal).
    /// Sets the vertical position at once to clamp(1 - |y / h|, 0, 1), with y the target's
    /// anchored y and h the content's height; nothing without content or with a height of 0.
    static void ScrollVerticalRoutine(eng::ScrollRect* scrollRect, eng::RectTransform* target);
    /// A routine for the caller to start: tweens the vertical position from where it is to
    /// min(|y / h|, 1) over `duration` seconds of scaled time, eased by `curve` or else out-quint;
    /// the tween runs on by itself and the routine ends after one frame. Nothing without content
    /// or with a height of 0.
    static eng::Routine ScrollVerticalSmoothyRoutine(eng::ScrollRect* scrollRect, eng::RectTransform* target,
                                                     float duration = 5,
                                                     std::optional<eng::AnimationCurve> curve = std::nullopt);
    /// Scrolls horizontally just enough to bring a target cut off at the viewport's left or right
    /// edge into view (logging "Trai: " or "Phai: " and the new position); nothing when the
    /// target is fully visible, either is missing, or the content is no wider than the viewport.
    static void ScrollHorizontalInViewport(eng::ScrollRect* scrollRect, eng::RectTransform* targetTransform);

    /// True when the first touch is over a UI element; false without a touch (the mouse never counts).
    static bool IsPointerOverUI();

    /// Shuffles in place (Fisher-Yates) with a new generator per call.
    template <class T>
    static void Shuffle(std::vector<T>& array) {
        eng::Rng rng;
        for (int n = static_cast<int>(array.size()); n > 1; --n) {
            int k = rng.Next(n);
            std::swap(array[n - 1], array[k]);
        }
    }
};
