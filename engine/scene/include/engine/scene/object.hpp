#pragma once
/// Scene objects and the handles that refer to them.
///
/// Every node and component registers in one process-wide slot table. A `Handle<T>` stores
/// the slot index and the generation it saw; once the object is destroyed the slot's
/// generation moves on, so every handle to it tests absent, even handles kept in class-wide
/// statics and even after the slot is reused by a new object. Raw pointers to scene objects
/// are for the duration of a call only; anything stored holds a handle.
///
/// The table belongs to the main thread; handles must not be resolved on other threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>

namespace eng {

/// Slot index plus generation; all zeros is the null id.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    friend constexpr bool operator==(ObjectId a, ObjectId b) = default;
};

struct ObjectIdHash {
    size_t operator()(ObjectId id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.index) << 32) | id.generation);
    }
};

class Object;

/// The slot table behind every handle.
class ObjectRegistry {
public:
    /// The live object behind `id`, or null once it was destroyed (or for a reserved slot not yet filled).
    static Object* Resolve(ObjectId id) noexcept;
    /// Number of live registered objects (for tests and leak checks).
    static size_t LiveCount() noexcept;

private:
    friend class Object;
    friend class CloneScope;
    static ObjectId Register(Object* object);
    static ObjectId Reserve();
    static void Fill(ObjectId id, Object* object);
    static void Release(ObjectId id);
};

/// While alive, handle copies made on this thread that point at an object of the original
/// tree are rewritten to the matching object of the copy. Used by instantiation.
class CloneScope {
public:
    explicit CloneScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map);
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;
    /// The id a copied handle should take.
    static ObjectId Remap(ObjectId id) noexcept;
    /// Reserves a fresh slot for an object of the copy.
    static ObjectId ReserveSlot() { return ObjectRegistry::Reserve(); }
    /// The next constructed Object on this thread takes `id` (a reserved slot).
    static void SetPendingId(ObjectId id) noexcept;

private:
    const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* previous_;
};

/// Base of nodes and components.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    /// This object's id; stable for its life.
    ObjectId Id() const noexcept { return id_; }
    /// True from the moment destruction was requested until the object is gone.
    bool IsBeingDestroyed() const noexcept { return destroying_; }

protected:
    Object();
    /// Copying takes a new identity (the pending clone slot if one is set), never the source's.
    Object(const Object&);

private:
    friend class Node;
    friend class Component;
    friend class Engine;
    ObjectId id_;
    bool destroying_ = false;
    bool dying_ = false;  // an immediate destruction (hooks, then freeing) is under way
};

/// A weak reference to a scene object of type T. Tests absent once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Handle(const Handle& other) : id_(CloneScope::Remap(other.id_)) {}
    Handle(Handle&& other) noexcept : id_(other.id_) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : id_(CloneScope::Remap(other.Id())) {}
    Handle& operator=(const Handle& other) {
        id_ = CloneScope::Remap(other.id_);  // a copy constructor may assign instead of copying
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept = default;
    Handle& operator=(T* object) { return *this = Handle(object); }
    Handle& operator=(std::nullptr_t) {
        id_ = {};
        return *this;
    }

    /// The object, or null once it is gone. Between a destroy request and the end-of-frame flush
    /// it still resolves (destroy hooks can use it); see GetLive.
    T* Get() const noexcept { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    /// The object while it exists and its destruction was not requested, else null.
    T* GetLive() const noexcept {
        T* object = Get();
        return object && !static_cast<const Object*>(object)->IsBeingDestroyed() ? object : nullptr;
    }
    /// True while the object exists and its destruction was not requested.
    bool Live() const noexcept { return GetLive() != nullptr; }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    /// True when the handle was never set or its object is gone.
    bool IsAbsent() const noexcept { return Get() == nullptr; }
    ObjectId Id() const noexcept { return id_; }
    void Reset() noexcept { id_ = {}; }

    /// Identity: both refer to the same object (or both were never set), alive or not.
    friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.id_ == b.id_; }
    /// Absence: true when the handle was never set or its object is gone.
    friend bool operator==(const Handle& a, std::nullptr_t) noexcept { return a.IsAbsent(); }
    /// The handle resolves to `b` (a live pointer, or null for absence).
    friend bool operator==(const Handle& a, const T* b) noexcept { return a.Get() == b; }

private:
    ObjectId id_{};
};

/// Both resolve to the same object now; unlike ==, two handles whose objects are gone (or were
/// never set) compare equal here.
template <class T>
bool SameTarget(const Handle<T>& a, const Handle<T>& b) noexcept {
    return a.Get() == b.Get();
}

/// A handle of another type to the same object when it is a U (dynamic check), else null.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
    return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace eng
