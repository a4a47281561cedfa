#pragma once
// LevelAreaSafe: the pan limits of the zoomed board. It publishes its two computations as static
// actions when it wakes, so the level can ask for them without holding the component. It lives
// in namespace play because the kit's bounds record carries the plain name.

#include <functional>

namespace play {

class LevelAreaSafe {
public:
    /// Measures the play area and computes the limits; set while a play screen's area exists.
    static std::function<void()> GetBoundBegin;
    /// Re-centres the limits after a zoom change.
    static std::function<void()> GetBoundByZoom;

    static void ResetForTests() {
        GetBoundBegin = nullptr;
        GetBoundByZoom = nullptr;
    }
};

}  // namespace play
