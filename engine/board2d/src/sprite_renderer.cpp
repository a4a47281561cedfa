/*
 * Tracks woken sprite renderers, computes their world bounds and lists the drawable ones from back
 * to front. Draw order is decided by sorting layer, then by sorting order, then by wake order.
 * Layer positions come from one process-wide name list that SortingLayers replaces as a whole.
 */
#include "engine/board2d/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.hpp"
#include "wake_list.hpp"

namespace eng {
namespace {

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

void SpriteRenderer::Awake() { detail::ListOf<SpriteRenderer>().Append(this); }

void SpriteRenderer::OnDestroy() { detail::ListOf<SpriteRenderer>().Remove(this); }

Bounds SpriteRenderer::GetBounds() const {
    const Node* n = GetNode();
    const Vec3 pos = n->Position();
    if (!sprite) return Bounds(pos, Vec3{});
    const Vec3 scale = n->LossyScale();
    Bounds local = sprite->LocalBounds();
    // A flip mirrors around the pivot, so only the centre moves (1 becomes -1) and the size stays.
    if (flipX) local.center.x = -local.center.x;
    if (flipY) local.center.y = -local.center.y;
    const Vec3 center{pos.x + local.center.x * scale.x, pos.y + local.center.y * scale.y, pos.z};
    const Vec3 size = local.Size();
    return Bounds(center, Vec3{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), 0});
}

std::vector<SpriteRenderer*> SpriteRenderer::InDrawOrder() {
    std::vector<SpriteRenderer*> out;
    detail::ListOf<SpriteRenderer>().ForEach([&](SpriteRenderer* r) {
        if (r->sprite && r->IsActiveAndEnabled() && !r->IsBeingDestroyed()) out.push_back(r);
        return true;
    });
    // The sort must be stable: renderers equal in layer and order keep the wake order in which
    // they were collected.
    std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        const int la = SortingLayers::IndexOf(a->sortingLayer), lb = SortingLayers::IndexOf(b->sortingLayer);
        return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void SortingLayers::Set(std::vector<std::string> names) {
    // "Default" must exist because IndexOf falls back to it. {"Back", "Front"} becomes {"Default",
    // "Back", "Front"}, while a listed "Default" keeps its place.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    LayerNames() = std::move(names);
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    // An unknown layer sorts with "Default", wherever that stands in the list.
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

}  // namespace eng
