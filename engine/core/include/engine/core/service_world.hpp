#pragma once
/// The state of the engine's services (resources, input, screen, application and device facts,
/// the preference backend, the audio device, the sprite and audio registries, ...), one set per
/// world.
///
/// A service keeps its state in a struct that `WorldState<T>::Get()` hands out from the current
/// world, made on first use. Each `Engine` opens a fresh world for its lifetime, so a new engine
/// starts with every service at its defaults; when it goes, its world goes with it and the world
/// before it is current again. With no engine alive a process default world serves (tools and
/// tests that use a service without an engine). `ServiceWorld::Scope` opens a fresh world
/// without an engine.
///
/// The current world is read on any thread. Code on other threads that keeps using a world's
/// state across calls holds `ServiceWorld::Pin()` meanwhile. A state's destructor runs after its
/// world stopped being current and must not reach other services.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

class ServiceWorld {
public:
    ServiceWorld() = default;
    /// Destroys the states, the newest first.
    ~ServiceWorld();
    ServiceWorld(const ServiceWorld&) = delete;
    ServiceWorld& operator=(const ServiceWorld&) = delete;

    /// The world services use now: the newest open one, else the process default.
    static ServiceWorld& Current();
    /// The current world, kept alive while the pointer is held.
    static std::shared_ptr<ServiceWorld> Pin();

    /// Runs `open` in every world opened from now on, once it is current (a module that must be
    /// present in every world, such as a resource provider, installs itself this way).
    static void OnOpen(std::function<void()> open);

    /// This world's `T`, made (default-constructed) on first use.
    template <class T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (Slot* slot = Find(index)) return static_cast<Typed<T>*>(slot)->value;
        return static_cast<Typed<T>&>(Insert(index, std::make_unique<Typed<T>>())).value;
    }

    /// Opens a fresh world, current while the scope lives; the world before it is current again
    /// after it (scopes may end in any order).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<ServiceWorld> world_;
    };

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Typed final : Slot {
        T value{};
    };

    static size_t NextIndex();
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }
    Slot* Find(size_t index);
    // Keeps `made` unless another thread made the slot first; returns the slot kept.
    Slot& Insert(size_t index, std::unique_ptr<Slot> made);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Slot>> slots_;  // by index; null where not made yet
    std::vector<size_t> order_;                 // indexes in the order they were made
};

/// A service's state in the current world.
template <class T>
struct WorldState {
    static T& Get() { return ServiceWorld::Current().Get<T>(); }
};

}  // namespace eng
