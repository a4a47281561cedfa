/*
 * Runs overlap queries by walking the shared collider list in creation order and testing each
 * candidate until the caller's buffer is full. Both buffer overloads go through Query with their
 * own shape test, and the single-result overloads call them with a buffer of one.
 */
#include "engine/board2d/physics2d.hpp"

#include "wake_list.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"

namespace eng {
namespace {

template <class Hit>
int Query(int layerMask, Collider2D** results, int capacity, Hit&& hit, const char* what) {
    if (capacity <= 0) return 0;
    if (!results) {
        Log::Error(std::string("Physics2D::") + what + ": no result buffer");
        return 0;
    }
    int count = 0;
    detail::ListOf<Collider2D>().ForEach([&](Collider2D* c) {
        // IsQueryable must come first: it rules out a null node before the layer is read. The
        // shape test runs last, on colliders that passed the mask.
        if (c->IsQueryable() && (layerMask & Physics2D::LayerToMask(c->GetNode()->Layer())) != 0 && hit(*c))
            results[count++] = c;
        // Stops the walk once the buffer is full, which keeps the write above in bounds.
        return count < capacity;
    });
    return count;
}

}  // namespace

int Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask, Collider2D** results, int capacity) {
    return Query(layerMask, results, capacity, [&](const Collider2D& c) { return c.OverlapsCircle(center, radius); },
                 "OverlapCircle");
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    Collider2D* first = nullptr;
    return OverlapCircle(center, radius, layerMask, &first, 1) ? first : nullptr;
}

int Physics2D::OverlapPoint(Vec2 point, int layerMask, Collider2D** results, int capacity) {
    return Query(layerMask, results, capacity, [&](const Collider2D& c) { return c.OverlapPoint(point); },
                 "OverlapPoint");
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    Collider2D* first = nullptr;
    return OverlapPoint(point, layerMask, &first, 1) ? first : nullptr;
}

}  // namespace eng
