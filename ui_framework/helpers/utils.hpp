#pragma once
// Utils: the game's small static helpers: delayed actions in scaled time or frames, the
// vibration switch and feedback, the touch-over-UI test and list shuffling.
//
// Delayed actions are routines on a host component, so they end silently, without running
// their action, when the host's node is deactivated or the host is destroyed before the wait
// is over. `DoAction` does not check the host: on a host whose node is inactive the engine
// refuses the routine with a logged error and the action never runs.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/component.hpp"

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
    /// True exactly on a mobile platform.
    static bool IsVibrationSupport();
    /// The 15 ms tap feedback, when vibration is on and the platform is mobile.
    static void UISelectableVibration();
    /// The 50 ms pop feedback, when vibration is on and the platform is mobile.
    static void UISelectableVibration2();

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
