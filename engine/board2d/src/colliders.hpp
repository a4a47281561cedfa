#pragma once
// The scene's woken colliders in creation order, shared by the colliders and the queries.

#include "engine/board2d/collider2d.hpp"
#include "wake_list.hpp"

namespace eng::detail {
WakeList<Collider2D>& Colliders();
}  // namespace eng::detail
