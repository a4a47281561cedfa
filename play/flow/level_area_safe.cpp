#include "play/flow/level_area_safe.hpp"

namespace play {

std::function<void()> LevelAreaSafe::GetBoundBegin;
std::function<void()> LevelAreaSafe::GetBoundByZoom;

}  // namespace play
