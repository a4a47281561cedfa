#pragma once
// What a component is to the UI, found once per component type and then read from a small
// table keyed by the type, so the hot walks (placement, layout, raycasts) need no dynamic_cast
// on components that are not of the kind asked for.

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"

namespace eng {

class RectTransform;

namespace ui_detail {

enum Kind : uint32_t {
    kRectTransform = 1u << 0,
    kUIBehaviour = 1u << 1,
    kGraphic = 1u << 2,
    kCanvas = 1u << 3,
    kCanvasGroup = 1u << 4,
    kRectMask = 1u << 5,
    kLayoutElement = 1u << 6,
    kLayoutController = 1u << 7,
    kLayoutGroup = 1u << 8,
    kLayoutSelfController = 1u << 9,
    kLayoutIgnorer = 1u << 10,
};

struct KindEntry {
    const std::type_info* type = nullptr;
    uint32_t kinds = 0;
};

/// The lookup table (open addressing on the type_info's address; a statically linked program
/// has one per type, and a duplicate would only take a second slot).
struct KindTable {
    KindEntry* slots;
    size_t mask;
};
KindTable& Kinds();
/// Classifies a type not in the table yet and adds it.
uint32_t AddKinds(const Component* c);

/// The kind bits of a component's dynamic type.
inline uint32_t KindsOf(const Component* c) {
    const std::type_info* t = &typeid(*c);
    const KindTable& table = Kinds();
    for (size_t i = (reinterpret_cast<uintptr_t>(t) >> 4) & table.mask;; i = (i + 1) & table.mask) {
        const KindEntry& e = table.slots[i];
        if (e.type == t) return e.kinds;
        if (!e.type) return AddKinds(c);
    }
}

/// True when `c` has every bit of `kind`.
inline bool Is(const Component* c, uint32_t kind) { return (KindsOf(c) & kind) == kind; }

/// The rect transform of `n` (not being destroyed), or null.
RectTransform* RectOf(const Node* n);

/// True when `n` has an active, enabled component of `kind`.
inline bool HasActive(const Node* n, uint32_t kind) {
    for (auto& c : n->Components())
        if (Is(c.get(), kind) && c->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace ui_detail
}  // namespace eng
