#pragma once
// GameScreenManager: switches between the full-page screens by type and tells the rest of the
// game which one is current. Only the current type is declared so far; the manager itself comes
// with the screens.

#include <cstdint>

#include "engine/scene/component.hpp"

/// The full-page screens; the value names are also their template names.
enum class ScreenType : int32_t { ScreenLoading = 0, ScreenLogin = 1, ScreenHome = 2, ScreenPlay = 3 };

class GameScreenManager : public eng::Component {
public:
    /// The type of the current screen; starts at ScreenLoading.
    static ScreenType CurrentScreenType;
};
