/*
 * Hands out ids for objects and turns them back into pointers through one table of slots. An
 * object takes a slot in its constructor and gives it up in its destructor, after which its old id
 * no longer resolves. An id can also be reserved first and passed to SetPendingId, and the next
 * Object constructed on that thread then fills the reserved slot.
 */
#include "engine/scene/object.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& T() {
    static Table table;
    return table;
}

thread_local const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* t_cloneMap = nullptr;
thread_local ObjectId t_pendingId{};

}  // namespace

// A reserved slot that is not yet filled also gives null. If slot 5 is released at generation 1 it
// moves to 2, so the id {5, 1} stops resolving even after the slot is taken again.
Object* ObjectRegistry::Resolve(ObjectId id) noexcept {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() noexcept { return T().live; }

ObjectId ObjectRegistry::Reserve() {
    auto& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken only after the push_back, which may move the slots.
    Slot& s = t.slots[index];
    s.reserved = true;
    s.object = nullptr;
    return ObjectId{index, s.generation};
}

ObjectId ObjectRegistry::Register(Object* object) {
    ObjectId id = Reserve();
    Fill(id, object);
    return id;
}

void ObjectRegistry::Fill(ObjectId id, Object* object) {
    auto& t = T();
    Slot& s = t.slots[id.index];
    s.object = object;
    s.reserved = false;
    ++t.live;
}

void ObjectRegistry::Release(ObjectId id) {
    auto& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    // A slot that was reserved but never filled was not counted as live.
    if (s.object) --t.live;
    s.object = nullptr;
    s.reserved = false;
    // A generation is never reused for a slot, so an old handle can never see a new object.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id.index);
}

// Keeps a pointer to the map, so the map must outlive the scope. Scopes nest, since the destructor
// restores the previous map.
CloneScope::CloneScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map) : previous_(t_cloneMap) {
    t_cloneMap = &map;
}

CloneScope::~CloneScope() { t_cloneMap = previous_; }

ObjectId CloneScope::Remap(ObjectId id) noexcept {
    if (!t_cloneMap || id.IsNull()) return id;
    auto it = t_cloneMap->find(id);
    return it == t_cloneMap->end() ? id : it->second;
}

void CloneScope::SetPendingId(ObjectId id) noexcept { t_pendingId = id; }

Object::Object() {
    if (!t_pendingId.IsNull()) {
        id_ = t_pendingId;
        // Cleared at once so that only one object takes the reserved id.
        t_pendingId = {};
        ObjectRegistry::Fill(id_, this);
    } else {
        id_ = ObjectRegistry::Register(this);
    }
}

// A copy gets an id of its own, never the source's.
Object::Object(const Object&) : Object() {}

Object::~Object() { ObjectRegistry::Release(id_); }

}  // namespace eng
