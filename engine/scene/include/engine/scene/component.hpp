#pragma once
/// Components: behaviour attached to a node.
///
/// Derive from Component and override the hooks you need. The engine calls them in the order
/// documented in docs/engine/lifecycle.md: Awake once, at the first activation; OnEnable each
/// time the component becomes active and enabled; Start once, before the first per-frame step;
/// FixedUpdate / Update / LateUpdate while active and enabled; OnDisable; OnDestroy last.
/// Components are copied when their node is instantiated, so members that refer to other
/// scene objects must be handles (they are remapped to the copy's objects), never raw pointers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace eng {

class Node;
class Engine;

class Component : public Object {
public:
    ~Component() override;

    /// The node this component is attached to (never null while the component lives).
    Node* GetNode() const noexcept { return node_; }
    /// The component's own enabled flag.
    bool Enabled() const noexcept { return enabled_; }
    /// Enables or disables the component (OnEnable / OnDisable run inside the call when the node is active).
    void SetEnabled(bool enabled);
    /// True while the node is active in the hierarchy and this component is enabled.
    bool IsActiveAndEnabled() const noexcept { return activeEnabled_; }
    /// True once Awake ran.
    bool HasAwoken() const noexcept { return awoken_; }
    /// True once Start ran.
    bool HasStarted() const noexcept { return started_; }

    /// Starts a routine hosted on this component; refused with a logged error while the node is inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Starts a routine under a name, so that StopRoutine(name) can stop it.
    RoutineHandle StartRoutine(std::string name, Routine routine);
    /// Stops one routine.
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine on this component started under `name`.
    void StopRoutine(std::string_view name);
    /// Stops every routine hosted on this component.
    void StopAllRoutines();
    /// Number of routines hosted on this component that have not finished.
    int RunningRoutineCount() const noexcept { return routineCount_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    /// Copies the enabled flag only; the copy gets its own identity and lifecycle.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    /// The node or one of its ancestors got a new parent.
    virtual void OnTransformParentChanged() {}

private:
    friend class Node;
    friend class Engine;
    friend class RoutineScheduler;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    static constexpr uint8_t kSkipFixed = 1, kSkipUpdate = 2, kSkipLate = 4;

    // The per-frame steps: override them as usual (any access will do). Reaching one of these
    // defaults tells the engine the step is not overridden, and it stops calling it; they are
    // private so that an override cannot call them (a call through a base that has no step of
    // its own would silently end the component's steps after one frame).
    virtual void FixedUpdate() { skip_ |= kSkipFixed; }
    virtual void Update() { skip_ |= kSkipUpdate; }
    virtual void LateUpdate() { skip_ |= kSkipLate; }

    void Activate();    // node became active in the hierarchy
    void Deactivate();  // node left the active hierarchy, or the component is going away
    void QueueStart();

    Node* node_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool activeEnabled_ = false;
    bool startQueued_ = false;
    bool destroyHookCalled_ = false;
    uint8_t skip_ = 0;  // per-frame hooks found not overridden
    int routineCount_ = 0;
};

}  // namespace eng
