#pragma once
// ScreenType: the full-page screens that GameScreenManager opens. The value names are also the
// names of the screens' templates ("UI/Screens/ScreenHome").

#include <cstdint>
#include <string_view>

/// The full-page screens.
enum class ScreenType : int32_t { ScreenLoading = 0, ScreenLogin = 1, ScreenHome = 2, ScreenPlay = 3 };

/// The value's name ("ScreenLoading", ...); empty for a value outside the four.
std::string_view ScreenTypeName(ScreenType type);
