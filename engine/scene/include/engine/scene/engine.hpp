#pragma once
/// The engine: owns the scene, the clock, the routine scheduler and the frame loop.
///
/// One engine is current at a time (the app's, or a test's); game code reaches it through
/// the free functions and statics (Node::Create, Time, Destroy, ...). Each engine opens a fresh
/// service world for its lifetime (engine/core/service_world.hpp), so the services' state
/// (resources, input, screen, preferences, ...) starts at its defaults and ends with the
/// engine, after the scene. The frame order is
/// documented in docs/engine/frame_order.md:
///
///   1. Input hooks            (FramePhase::Input)
///   2. Early hooks            (FramePhase::EarlyUpdate: the main-thread queue, HTTP polling)
///   3. Pending starts
///   4. Fixed steps            (0..n from an accumulator of scaled time; each: pending starts,
///                              FixedUpdate, FramePhase::AfterFixedStep hooks, fixed-step waits)
///   5. Pending starts
///   6. FramePhase::BeforeUpdate hooks, then Update of every active, enabled, started component
///   7. Routines resume
///   8. FramePhase::AfterRoutines hooks (tweens)
///   9. LateUpdate, then FramePhase::AfterLateUpdate hooks
///  10. End-of-frame waits, then FramePhase::EndOfFrame hooks
///  11. Deferred destruction (and delayed destruction that came due)

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/service_world.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/time.hpp"

namespace eng {

enum class FramePhase { Input, EarlyUpdate, AfterFixedStep, BeforeUpdate, AfterRoutines, AfterLateUpdate, EndOfFrame };

/// An application event: pause and focus carry a flag (paused, focused); quit carries true.
enum class AppEvent { Pause, Focus, Quit };

using HookId = uint64_t;

struct EngineOptions {
    /// The clock; a ManualClock for tests. Default: a real clock.
    std::unique_ptr<Clock> clock;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine, or null.
    static Engine* Current() noexcept;

    // --- frame loop ---
    /// Runs one frame; the delta is what the clock moved since the last frame.
    void Frame();
    /// Manual clock only: advances it by `realDt` seconds and runs one frame.
    void StepFrame(double realDt = 1.0 / 60.0);
    /// Steps `frames` frames of `realDt` each.
    void RunFrames(int frames, double realDt = 1.0 / 60.0);
    /// Steps frames of `realDt` until `seconds` of real time have passed.
    void RunFor(double seconds, double realDt = 1.0 / 60.0);
    /// Steps frames until `predicate` holds or `maxFrames` ran; true if it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 10000, double realDt = 1.0 / 60.0);
    /// The app loop: real frames paced to the target frame rate until a quit is requested,
    /// `maxFrames` (if > 0) or `maxSeconds` (if > 0) is reached. Sends quit at the end. Frames
    /// start on a fixed grid of deadlines one interval apart (a frame more than one interval
    /// late moves the grid to now), so late wake-ups do not add up.
    void Run(int64_t maxFrames = 0, double maxSeconds = 0);
    /// Asks the loop to end after this frame (Application::Quit and signals end up here too).
    void RequestQuit() noexcept { quitRequested_ = true; }
    bool QuitRequested() const noexcept;

    TimeState& GetTime() noexcept { return time_; }
    const TimeState& GetTime() const noexcept { return time_; }
    Clock& GetClock() noexcept { return *clock_; }
    /// The manual clock, or null when the engine runs on real time.
    ManualClock* GetManualClock() noexcept { return manual_; }
    RoutineScheduler& Routines() noexcept { return routines_; }

    // --- hooks ---
    /// Registers `fn` to run at `phase` every frame. Hooks run in registration order.
    HookId AddFrameHook(FramePhase phase, std::function<void()> fn);
    void RemoveFrameHook(HookId id);

    // --- application events ---
    /// Sends OnApplicationPause(paused) to every woken component on an active node.
    void SendApplicationPause(bool paused);
    /// Sends OnApplicationFocus(focused).
    void SendApplicationFocus(bool focused);
    /// Sends OnApplicationQuit once.
    void SendApplicationQuit();
    /// Called with each application event after it reached the components: services that are not
    /// components listen here (the app saves the preference store on pause(true) and quit).
    HookId AddApplicationListener(std::function<void(AppEvent event, bool value)> fn);

    // --- scene ---
    /// Snapshot of the root nodes.
    std::vector<Node*> Roots() const;
    /// First active node named `name` (or matching a path "A/B/C" from a root).
    Node* FindNode(std::string_view name, bool includeInactive = false) const;
    /// First component of type T in the scene, depth-first over the roots.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    /// Destroys every node of the scene at once (persistent ones too).
    void ClearScene();

    // --- destruction ---
    /// Requests destruction at the end of the frame (or once `delaySeconds` of scaled time passed).
    void Destroy(Object* object, double delaySeconds = 0);
    /// Destroys now: disable hooks over the subtree, then destroy hooks children first, then frees.
    void DestroyImmediate(Object* object);
    /// Objects waiting for the end-of-frame flush.
    size_t PendingDestroyCount() const noexcept { return destroyQueue_.size(); }

    /// Instantiation with every option; prefer the free Instantiate functions.
    static Node* InstantiateInto(const Node& original, Node* parent, bool worldPositionStays, const Vec3* position,
                                 const Quat* rotation);
    /// Copies the node of `component` and returns the copy of `component` itself (null when it
    /// was not copied or its copy is already gone).
    static Component* InstantiateComponent(const Component& component, Node* parent, bool worldPositionStays);

private:
    friend class Node;
    friend class Component;
    using IdMap = std::unordered_map<ObjectId, ObjectId, ObjectIdHash>;
    static std::unique_ptr<Node> CloneTree(const Node& src, const IdMap& map);
    // `track`, when given, names an object of the original and receives the id of its copy.
    static Node* InstantiateTracked(const Node& original, Node* parent, bool worldPositionStays, const Vec3* position,
                                    const Quat* rotation, ObjectId* track);
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };

    void RunHooks(FramePhase phase);
    void RunPendingStarts();
    template <class F>
    void ForEachComponent(uint8_t skipBit, F&& call);
    void RegisterComponent(Component* c);
    void FlushDestroyQueue();
    void MarkDestroying(Object* object, bool dying = false);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    void DisableSubtree(Node* node);
    void DestroyHooksSubtree(Node* node);
    void BroadcastApp(AppEvent event, bool value);
    void Compact();

    ServiceWorld::Scope world_;  // first: opened before and closed after everything else
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    TimeState time_;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitSent_ = false;

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<ObjectId> components_;  // every component in the scene, in the order it joined
    size_t deadComponents_ = 0;
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Hook> hooks_;
    std::vector<std::pair<HookId, std::function<void(AppEvent, bool)>>> appListeners_;
    HookId nextHook_ = 1;
    RoutineScheduler routines_;
    Engine* previous_ = nullptr;
};

/// Requests destruction of a node or component at the end of the frame (see Engine::Destroy).
void Destroy(Object* object, double delaySeconds = 0);
template <class T>
void Destroy(const Handle<T>& h, double delaySeconds = 0) {
    Destroy(h.Get(), delaySeconds);
}
/// Destroys a node or component now.
void DestroyImmediate(Object* object);
template <class T>
void DestroyImmediate(const Handle<T>& h) {
    DestroyImmediate(h.Get());
}

/// Copies `original` (a scene node or a template's detached root) with its subtree and
/// components under `parent` (a scene root when null). Handles inside the copied components
/// that pointed into the original now point into the copy. The copy keeps the original's local
/// placement unless `worldPositionStays` keeps its world placement. Wake rules apply: an
/// active copy wakes and enables inside the call.
Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
/// Copies `original` and places it at a world position and rotation.
Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
/// Copies the node of `component` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& component, Node* parent = nullptr, bool worldPositionStays = false) {
    return dynamic_cast<T*>(Engine::InstantiateComponent(component, parent, worldPositionStays));
}

}  // namespace eng
