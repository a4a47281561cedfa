/*
 * Turns changes of the enabled flag and of the node's activity into lifecycle hooks. State flags
 * are set before their hook runs, so a nested call sees the new state. Awake comes first and once,
 * then OnEnable; Start is only queued here and run later by the engine. Routines go through the
 * engine's scheduler and need an active node to start.
 */
#include "engine/scene/component.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "hook_call.hpp"

namespace eng {

// The node link and the awoken and started flags are not copied, so a copy goes through its own
// Awake and Start.
Component::Component(const Component& other) : Object(other), clone_(other.clone_), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (!MainThread::Check("Component::SetEnabled")) return;
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node or before Awake only the flag changes; Activate reads it later.
    if (!node_ || !node_->ActiveInHierarchy() || !awoken_) return;
    if (enabled && !activeEnabled_ && !IsBeingDestroyed()) {
        activeEnabled_ = true;
        Handle<Component> self(this);
        CallHook(this, "OnEnable", [this] { OnEnable(); });
        // OnEnable may have disabled or destroyed this component.
        if (self && activeEnabled_) QueueStart();
    } else if (!enabled && activeEnabled_) {
        activeEnabled_ = false;
        CallHook(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::Activate() {
    if (IsBeingDestroyed()) return;
    Handle<Component> self(this);
    if (!awoken_) {
        awoken_ = true;
        CallHook(this, "Awake", [this] { Awake(); });
        if (!self || IsBeingDestroyed() || !node_->ActiveInHierarchy()) return;
    }
    if (enabled_ && !activeEnabled_) {
        activeEnabled_ = true;
        CallHook(this, "OnEnable", [this] { OnEnable(); });
        if (self && activeEnabled_) QueueStart();
    }
}

void Component::Deactivate() {
    // Disabling a component leaves its routines running; they stop here, when the node goes
    // inactive or the component is destroyed.
    if (routineCount_ > 0)
        if (Engine* e = node_ ? node_->engine_ : nullptr) e->Routines().StopAllOn(Id());
    if (activeEnabled_) {
        activeEnabled_ = false;
        CallHook(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::QueueStart() {
    // Without startQueued_, disabling and enabling again before Start would queue the id twice.
    if (started_ || startQueued_ || !node_ || !node_->engine_) return;
    startQueued_ = true;
    node_->engine_->pendingStarts_.push_back(Id());
}

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::string{}, std::move(routine)); }

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    if (!MainThread::Check("StartRoutine")) return {};
    if (!routine.Valid()) return {};
    Engine* e = node_ ? node_->engine_ : nullptr;
    if (!e || !node_->ActiveInHierarchy() || IsBeingDestroyed()) {
        Log::Error("Routine " + (name.empty() ? std::string{} : "'" + name + "' ") + "could not be started: node '" +
                   (node_ ? node_->Path() : std::string("?")) + "' is inactive");
        return {};
    }
    return e->Routines().Start(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.Control() && node_ && node_->engine_) node_->engine_->Routines().Stop(handle.Control());
}

void Component::StopRoutine(std::string_view name) {
    if (routineCount_ > 0 && node_ && node_->engine_) node_->engine_->Routines().StopNamed(Id(), std::string(name));
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0 && node_ && node_->engine_) node_->engine_->Routines().StopAllOn(Id());
}

}  // namespace eng
