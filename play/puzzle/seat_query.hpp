#pragma once
// The nearest seat among the colliders an overlap query found: squared x-y distance to `at`,
// strictly smaller wins, so on a tie the earlier entry (the query lists colliders in creation
// order) wins. Empty entries are skipped; null when none carries a seat.

#include <span>

#include "engine/board2d/collider2d.hpp"
#include "engine/core/math.hpp"
#include "play/puzzle/seat.hpp"

Seat* NearestSeat(std::span<eng::Collider2D* const> found, eng::Vec2 at);
