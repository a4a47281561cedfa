/*
 * Sorts components into UI kinds by running the dynamic casts once per component type and keeping
 * the resulting bits in a hash table keyed by the address of the type_info. A lookup that meets an
 * empty slot ends in AddKinds, which classifies, inserts and then publishes the storage's current
 * pointer and mask through Kinds(). Entries are never removed, so an empty slot reliably means
 * that the type is unknown. The table is shared by the whole process and has no lock.
 */
#include "ui_kinds.hpp"

#include <typeinfo>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"

namespace eng::ui_detail {

namespace {

uint32_t Classify(const Component* c) {
    uint32_t k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const UIBehaviour*>(c)) k |= kUIBehaviour;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
    if (dynamic_cast<const RectMask2D*>(c)) k |= kRectMask;
    if (dynamic_cast<const ILayoutElement*>(c)) k |= kLayoutElement;
    if (dynamic_cast<const ILayoutController*>(c)) k |= kLayoutController;
    if (dynamic_cast<const ILayoutGroup*>(c)) k |= kLayoutGroup;
    if (dynamic_cast<const ILayoutSelfController*>(c)) k |= kLayoutSelfController;
    if (dynamic_cast<const ILayoutIgnorer*>(c)) k |= kLayoutIgnorer;
    return k;
}

}  // namespace

std::vector<KindEntry>& Storage() {
    static std::vector<KindEntry> storage(64);
    return storage;
}

KindTable& Kinds() {
    static KindTable table{Storage().data(), Storage().size() - 1};
    return table;
}

uint32_t AddKinds(const Component* c) {
    static size_t used = 0;
    std::vector<KindEntry>& storage = Storage();
    const uint32_t kinds = Classify(c);
    auto insert = [](std::vector<KindEntry>& into, const KindEntry& e) {
        // The size starts at 64 and only doubles, so size - 1 is a valid bit mask.
        const size_t m = into.size() - 1;
        // The start slot and the step of one must match KindsOf, or stored types would not be
        // found again.
        size_t j = (reinterpret_cast<uintptr_t>(e.type) >> 4) & m;
        while (into[j].type) j = (j + 1) & m;
        into[j] = e;
    };
    insert(storage, {&typeid(*c), kinds});
    // The 33rd type makes 66 > 64 and grows the table to 128 slots; the free slots are what ends
    // the probe loops.
    if (++used * 2 > storage.size()) {  // keep it at most half full
        std::vector<KindEntry> grown(storage.size() * 2);
        for (const KindEntry& e : storage)
            if (e.type) insert(grown, e);
        storage.swap(grown);
    }
    // Growing moves the slots, so the pointer and mask that KindsOf reads have to be replaced
    // together.
    Kinds() = {storage.data(), storage.size() - 1};
    return kinds;
}

RectTransform* RectOf(const Node* n) {
    for (auto& c : n->Components())
        if (Is(c.get(), kRectTransform) && !c->IsBeingDestroyed()) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

}  // namespace eng::ui_detail
