#pragma once
// A locked queue of actions and routines that any thread may add to and the main thread runs:
// the way SDK callbacks from other threads reach the game.
//
// Drain policy: once a frame, in the dispatcher's per-frame step, everything that was queued
// when the drain starts runs, in the order it was posted; what is posted while the drain runs
// (by a queued action, say) waits for the next frame. An action that throws is logged and the
// others still run. A routine is made from its factory on the main thread and started on the
// dispatcher's own component, so it ends with the dispatcher's node.
//
// The queue itself is class-wide, so posting works before the component exists; it runs once
// a dispatcher is in the scene (`Instance` makes one on first use).

#include <functional>

#include "engine/scene/routine.hpp"
#include "engine/scene/scene.hpp"

class MainThreadDispatcher : public eng::Component {
public:
    /// The dispatcher in the scene; made on a persistent node of its own when there is none.
    static MainThreadDispatcher* Instance();

    /// Queues an action (any thread). An empty action is ignored.
    static void Post(std::function<void()> action);
    /// Queues a routine, made by `factory` and started on the main thread (any thread).
    static void PostRoutine(std::function<eng::Routine()> factory);
    /// Actions and routines waiting for the next drain.
    static size_t PendingCount();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Drops the queue and the instance (tests).
    static void ResetForTests();

private:
    static eng::Handle<MainThreadDispatcher> instance_;
};
