/*
 * Scans the colliders once and keeps the seat of the closest node, ignoring z.
 */
#include "play/puzzle/seat_query.hpp"

#include <limits>

Seat* NearestSeat(std::span<eng::Collider2D* const> found, eng::Vec2 at) {
    Seat* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (eng::Collider2D* collider : found) {
        if (!collider) continue;
        const eng::Vec3 p = collider->GetNode()->Position();
        const float dx = p.x - at.x, dy = p.y - at.y;
        // An offset of (3, 4) gives 25; squares order like true distances, so no root is taken.
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = collider->GetNode()->GetComponent<Seat>();
        }
    }
    return best;
}
