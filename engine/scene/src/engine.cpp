/*
 * Runs the scene frame by frame: it advances time, runs queued Start hooks, fixed steps, updates
 * and routines, then destroys what was marked on the way. Components are listed by id in
 * registration order and looked up at each use, so one freed by a hook becomes a null lookup and
 * not a dangling pointer. Destruction has two stages, a mark that takes effect at once and a flush
 * at the frame's end that runs the hooks and frees. Instantiation reserves the ids of the whole
 * copy first, builds it without hooks, and wakes it last.
 */
#include "engine/scene/engine.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/scene/resources.hpp"
#include "hook_call.hpp"

namespace eng {
namespace {
Engine* g_current = nullptr;
constexpr double kMinRealDelta = 1e-6;  // the real delta of a frame is never 0
}  // namespace

Engine::Engine(EngineOptions options) {
    MainThread::Claim();
    clock_ = options.clock ? std::move(options.clock) : std::make_unique<RealClock>();
    // Null unless the clock is driven by hand. It points into clock_, and StepFrame and Run
    // advance time through it.
    manual_ = dynamic_cast<ManualClock*>(clock_.get());
    if (manual_) WallClock::SetSource([clock = manual_] { return clock->UtcTicks(); });  // in this engine's world
    // Read here so that the first frame's delta counts from construction.
    lastClock_ = clock_->Now();
    // Engines can nest: the newest becomes current, and its destructor hands the place back.
    previous_ = g_current;
    g_current = this;
}

// The current engine is restored last, so destroy hooks can still reach this one through
// Current().
Engine::~Engine() {
    routines_.Clear();
    ClearScene();
    routines_.Clear();  // the routines that destroy hooks started
    Resources::UnloadAll();
    if (manual_) WallClock::ResetSource();  // the clock goes before the world does
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() noexcept { return g_current; }

bool Engine::QuitRequested() const noexcept { return quitRequested_; }

// ---- hooks ----

HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;  // removed safely even while hooks run
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks added by a running hook lie past this count and wait for the next run of their phase.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may add or remove hooks
        CallLogged("Frame hook", fn);
    }
    // Cleared entries are dropped only after the walk, since erasing during it would shift the
    // entries still to be visited.
    if (count > 0 && std::any_of(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }))
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
}

HookId Engine::AddApplicationListener(std::function<void(AppEvent, bool)> fn) {
    HookId id = nextHook_++;
    appListeners_.emplace_back(id, std::move(fn));
    return id;
}

// ---- components ----

void Engine::RegisterComponent(Component* c) { components_.push_back(c->Id()); }

void Engine::RunPendingStarts() {
    // Starts queued by a Start run in the same pass, bounded so that a component that keeps
    // adding components cannot stall the frame.
    for (int round = 0; round < 16 && !pendingStarts_.empty(); ++round) {
        // Moved out first, because a Start hook may queue further ids while this batch is walked;
        // they form the next round.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id));
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its start gets it when it is next enabled.
            if (c->started_ || !c->activeEnabled_ || c->IsBeingDestroyed()) continue;
            // Set before the call, so a Start that disables and re-enables its own component does
            // not queue it again.
            c->started_ = true;
            CallHook(c, "Start", [c] { c->Start(); });
        }
    }
}

// Walks by index, because a hook may add components and make the vector reallocate. The count is
// taken at entry, so newcomers wait for the next walk. Components that have not started are passed
// over, which guarantees Start before the first update of either kind.
template <class F>
void Engine::ForEachComponent(uint8_t skipBit, F&& call) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {  // a hook may clear the scene
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(components_[i]));
        if (!c) continue;
        if (!c->activeEnabled_ || !c->started_ || (c->skip_ & skipBit) || c->IsBeingDestroyed()) continue;
        call(c);
    }
}

// ---- frame ----

void Engine::Frame() {
    if (!MainThread::Check("Engine::Frame")) return;
    double now = clock_->Now();
    // The floor matters when a manual clock has not moved between two frames.
    double real = std::max(now - lastClock_, kMinRealDelta);
    lastClock_ = now;

    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.realtimeSinceStartup = now;
    // Clamped before scaling: with a limit of 1/3 s, a stall of 2 s at time scale 0.5 gives a
    // delta of about 0.167 s.
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::EarlyUpdate);
    RunPendingStarts();

    // Fixed steps on scaled time; at most as many as the clamped delta allows.
    fixedAccumulator_ += t.deltaTime;
    // Saved because deltaTime holds the fixed delta during a step and must be the frame's own
    // again afterwards.
    double frameDelta = t.deltaTime;
    int guard = 0;
    // The slack of 1e-9 lets a remainder that rounding left just short of a step count as whole.
    // Starting from an empty accumulator, a delta of 0.05 with a step of 0.02 runs two steps and
    // leaves 0.01 for the next frame.
    while (t.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && guard++ < 64) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        // Components added since the last pass, also by the previous step, get Start before this
        // step's FixedUpdate.
        RunPendingStarts();
        ForEachComponent(Component::kSkipFixed, [](Component* c) { CallHook(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
        RunHooks(FramePhase::AfterFixedStep);
        routines_.StepFixed(t.frameCount);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // At the bound the backlog is dropped, or it would burden the following frames too. With a
    // delta limit of 1/3 s, time scale 1 and a step of 0.02 s a frame needs at most 17 steps, so
    // the bound is reached only with much smaller steps or larger deltas.
    if (guard >= 64) fixedAccumulator_ = 0;

    RunPendingStarts();
    RunHooks(FramePhase::BeforeUpdate);
    ForEachComponent(Component::kSkipUpdate, [](Component* c) { CallHook(c, "Update", [c] { c->Update(); }); });
    // Routines run between the two update passes: they see what Update did this frame, and
    // LateUpdate sees what they did. The clock is read again, so real-time waits are measured
    // against the present moment and not the frame's start.
    routines_.Step(t.frameCount, t.time, clock_->Now());
    RunHooks(FramePhase::AfterRoutines);
    ForEachComponent(Component::kSkipLate, [](Component* c) { CallHook(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    RunHooks(FramePhase::AfterLateUpdate);
    routines_.StepEndOfFrame(t.frameCount);
    RunHooks(FramePhase::EndOfFrame);

    // Delayed destruction that came due joins the end-of-frame flush.
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> keep;
        for (auto& d : delayedDestroys_) {
            // The due time is in scaled time, so a time scale of 0 holds delayed destruction back.
            // An object that is already gone resolves to null, which Destroy ignores, and its
            // entry is dropped.
            if (t.time >= d.at)
                Destroy(ObjectRegistry::Resolve(d.id));
            else
                keep.push_back(d);
        }
        delayedDestroys_ = std::move(keep);
    }
    // Comes after the last hooks of the frame, so an object passed to Destroy during the frame can
    // still be resolved by everything that runs before this point.
    FlushDestroyQueue();
    // Removing ids shifts the indexes of the list, so it waits until the component walks of this
    // frame are over.
    Compact();
}

void Engine::StepFrame(double realDt) {
    if (manual_) {
        manual_->Advance(realDt);
    } else {
        Log::ErrorOnce("Engine::StepFrame.real", "Engine::StepFrame needs a manual clock; running a real frame");
    }
    Frame();
}

void Engine::RunFrames(int frames, double realDt) {
    for (int i = 0; i < frames; ++i) StepFrame(realDt);
}

void Engine::RunFor(double seconds, double realDt) {
    // A manual clock ignores steps of zero or less, so the loop below would never end.
    if (realDt <= 0) return;
    // The slack absorbs rounding in the summed steps: from 0, ten steps of 0.1 add up to just
    // under 1.0 and would otherwise cause an eleventh frame.
    double end = clock_->Now() + seconds - 1e-9;
    while (clock_->Now() < end) StepFrame(realDt);
}

// The predicate is tested before each frame and once more after the last, so one that already
// holds costs no frame and a maxFrames of 0 still gives an answer.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames, double realDt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        StepFrame(realDt);
    }
    return predicate();
}

// Limits of zero or less mean no limit. They are tested after a frame, so at least one frame runs
// unless quitting was requested beforehand. Every way out of the loop sends the quit event.
void Engine::Run(int64_t maxFrames, double maxSeconds) {
    const double start = clock_->Now();
    // Real frames start at fixed deadlines one interval apart, so a sleep that wakes late
    // delays only its own frame and the rate does not drift below the target.
    double deadline = start;
    int64_t frames = 0;
    while (!QuitRequested()) {
        const double interval = 1.0 / (time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
        // A manual clock moves by exactly one interval per frame and the loop does not sleep, so
        // simulated time passes as fast as the frames can be computed.
        if (manual_) manual_->Advance(interval);
        Frame();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (maxSeconds > 0 && clock_->Now() - start >= maxSeconds) break;
        if (!manual_) {
            deadline += interval;
            const double now = clock_->Now();
            // At 60 frames per second the interval is about 16.7 ms. A frame that ends 10 ms past
            // the deadline keeps it and the next one starts at once, making up the delay; one that
            // ends 50 ms past it moves the deadline to now.
            if (now - deadline > interval) deadline = now;  // far behind: no burst of frames to catch up
            else if (deadline > now) std::this_thread::sleep_for(std::chrono::duration<double>(deadline - now));
        }
    }
    SendApplicationQuit();
}

// ---- application events ----

void Engine::BroadcastApp(AppEvent event, bool value) {
    // A copy, since a handler may add components or clear the scene during the broadcast.
    std::vector<ObjectId> ids(components_);
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id));
        // Being awake on an active node is enough here: unlike the update walks, this also reaches
        // disabled components and those still waiting for Start.
        if (!c || !c->awoken_ || c->IsBeingDestroyed() || !c->GetNode()->ActiveInHierarchy()) continue;
        switch (event) {
            case AppEvent::Pause:
                CallHook(c, "OnApplicationPause", [c, value] { c->OnApplicationPause(value); });
                break;
            case AppEvent::Focus:
                CallHook(c, "OnApplicationFocus", [c, value] { c->OnApplicationFocus(value); });
                break;
            case AppEvent::Quit:
                CallHook(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
                break;
        }
    }
    // Copied so that a listener may add another without disturbing this walk; the new one first
    // hears the next event.
    auto listeners = appListeners_;
    for (auto& [id, fn] : listeners) CallLogged("Application listener", [&] { fn(event, value); });
}

void Engine::SendApplicationPause(bool paused) { BroadcastApp(AppEvent::Pause, paused); }

void Engine::SendApplicationFocus(bool focused) { BroadcastApp(AppEvent::Focus, focused); }

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    // Set before the broadcast, so a handler that sends quit again does not start a second round.
    quitSent_ = true;
    BroadcastApp(AppEvent::Quit, true);
}

// ---- scene ----

std::vector<Node*> Engine::Roots() const {
    std::vector<Node*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// A name with a slash is a path that starts at a root; a plain name is looked for in the whole
// scene. Nodes awaiting destruction do not match a plain name.
Node* Engine::FindNode(std::string_view name, bool includeInactive) const {
    if (name.find('/') != std::string_view::npos) {
        size_t slash = name.find('/');
        std::string_view first = name.substr(0, slash);
        // Roots may share a name, so when the rest of the path is not found below one of them the
        // next is tried.
        for (auto& r : roots_)
            if (r->Name() == first && (includeInactive || r->ActiveInHierarchy()))
                if (Node* n = r->Find(name.substr(slash + 1)); n && (includeInactive || n->ActiveInHierarchy()))
                    return n;
        return nullptr;
    }
    std::vector<Node*> stack;
    // Pushed in reverse, as the children are below, so that nodes are popped in hierarchy order: a
    // node, then its children from first to last. With duplicate names the first in that order is
    // returned.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Nothing below an inactive node can be active, so leaving its children off the stack
        // loses no match.
        if (!includeInactive && !n->ActiveInHierarchy()) continue;
        if (n->Name() == name && !n->IsBeingDestroyed()) return n;
        for (size_t i = n->ChildCount(); i-- > 0;) stack.push_back(n->GetChild(i));
    }
    return nullptr;
}

void Engine::ClearScene() {
    // Destroy hooks may make new roots; give up on those after a generous bound.
    for (int guard = 0; !roots_.empty() && guard < 100000; ++guard) DestroyNodeNow(roots_.back().get());
    roots_.clear();
    // Emptied after the nodes have gone, because destroy hooks may have queued more work for
    // objects that no longer exist.
    destroyQueue_.clear();
    delayedDestroys_.clear();
    pendingStarts_.clear();
    components_.clear();
}

// ---- destruction ----

void Engine::MarkDestroying(Object* object, bool dying) {
    // The mark covers the whole subtree at once, so searches, Start and the update walks pass over
    // it although it is freed later. destroying_ says that destruction was requested, dying_ that
    // it is being carried out; a later call with dying false does not take dying_ back.
    object->destroying_ = true;
    object->dying_ |= dying;
    if (auto* n = dynamic_cast<Node*>(object)) {
        for (auto& c : n->components_) {
            c->destroying_ = true;
            c->dying_ |= dying;
        }
        for (auto& ch : n->children_) MarkDestroying(ch.get(), dying);
    }
}

void Engine::Destroy(Object* object, double delaySeconds) {
    if (!object || !MainThread::Check("Destroy")) return;
    if (delaySeconds > 0) {
        // Only the id and the due time are kept. The object is not marked, so it keeps running
        // normally until then and may be destroyed sooner by another call.
        delayedDestroys_.push_back({object->Id(), time_.time + delaySeconds});
        return;
    }
    if (object->destroying_) return;  // idempotent
    MarkDestroying(object);
    destroyQueue_.push_back(object->Id());
}

void Engine::FlushDestroyQueue() {
    // Destroy hooks may request more destruction; those join this flush.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // Each round takes the queue as it stands. Whatever is still queued after 16 rounds stays
        // for the next flush, so hooks that keep destroying new objects cannot hang the frame.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : batch) {
            Object* o = ObjectRegistry::Resolve(id);
            if (!o) continue;  // already gone with its parent
            if (auto* n = dynamic_cast<Node*>(o))
                DestroyNodeNow(n);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Engine::DestroyImmediate(Object* object) {
    // Hooks run and memory is freed before this returns, so the caller's pointer is normally dead
    // afterwards, where Destroy leaves it usable until the flush.
    if (!object || !MainThread::Check("DestroyImmediate")) return;
    if (auto* n = dynamic_cast<Node*>(object)) {
        if (!n->engine_) {
            // A detached tree: nobody owns it through the scene; only its root's owner can free it.
            if (n->parent_) {
                auto& list = n->parent_->children_;
                // Erasing the owning pointer frees the whole subtree; no lifecycle hooks are
                // called on this path.
                list.erase(std::remove_if(list.begin(), list.end(), [n](auto& p) { return p.get() == n; }), list.end());
            } else {
                Log::Error("DestroyImmediate: the root of a detached tree is freed by its owner");
            }
            return;
        }
        DestroyNodeNow(n);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

namespace {
// Handles to the entries of a child or component list: hooks may free any of them.
template <class T>
std::vector<Handle<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<Handle<T>> out;
    out.reserve(list.size());
    for (auto& p : list) out.emplace_back(p.get());
    return out;
}
}  // namespace

// Works from the top down, a node's components before its children. The active flag is cleared
// ahead of the hooks, so a component that one of them enables on this node gets no OnEnable.
void Engine::DisableSubtree(Node* node) {
    Handle<Node> h(node);
    node->activeInHierarchy_ = false;
    for (auto& hc : Snapshot(node->components_)) {
        if (!h) return;
        if (Component* c = hc.Get()) c->Deactivate();
    }
    for (auto& hk : Snapshot(node->children_)) {
        if (!h) return;
        // A child that a hook has moved to another parent is left alone.
        if (Node* k = hk.Get(); k && k->parent_ == node) DisableSubtree(k);
    }
}

// Works from the bottom up: OnDestroy of a parent's components runs after those of its
// descendants. All of OnDisable for the subtree has run before, in DisableSubtree.
void Engine::DestroyHooksSubtree(Node* node) {
    Handle<Node> h(node);
    for (auto& hk : Snapshot(node->children_)) {
        if (!h) return;
        if (Node* k = hk.Get(); k && k->parent_ == node) DestroyHooksSubtree(k);
    }
    for (auto& hc : Snapshot(node->components_)) {
        if (!h) return;
        Component* c = hc.Get();
        // A component that never had Awake gets no OnDestroy either. The flag, set before the
        // call, keeps the hook from running twice if it leads back here.
        if (!c || !c->awoken_ || c->destroyHookCalled_) continue;
        c->destroyHookCalled_ = true;
        CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

void Engine::DestroyNodeNow(Node* node) {
    // A destruction already under way further up the stack runs the hooks and frees.
    if (!node || node->dying_) return;
    // From here on a nested request for the same node returns at once, and SetParent refuses to
    // move it, so it stays in its owner's list until it is freed below.
    MarkDestroying(node, true);
    Handle<Node> h(node);
    DisableSubtree(node);
    if (!h) return;
    DestroyHooksSubtree(node);
    if (!h) return;
    // Free: remove from the owner's list; destructors release every slot of the subtree.
    auto& list = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [node](auto& p) { return p.get() == node; });
    if (it == list.end()) return;
    // Taken out of the list before it is freed, so the destructors run when the vector is
    // consistent again.
    std::unique_ptr<Node> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
    // Compact only compares this with zero, so one increment stands for a whole subtree.
    ++deadComponents_;
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c || c->dying_) return;
    // Both flags are set before Deactivate, so a hook that destroys this component again changes
    // nothing.
    c->destroying_ = c->dying_ = true;
    Handle<Component> h(c);
    c->Deactivate();
    if (!h) return;
    if (c->awoken_ && !c->destroyHookCalled_) {
        c->destroyHookCalled_ = true;
        CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // OnDestroy may have freed the component by way of its node, and its node link is read next.
    if (!h) return;
    Node* node = c->node_;
    auto& list = node->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    ++deadComponents_;
}

void Engine::Compact() {
    if (deadComponents_ == 0) return;
    deadComponents_ = 0;
    // Keeps the remaining ids in their order, and with it the order in which components are
    // updated.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](ObjectId id) { return ObjectRegistry::Resolve(id) == nullptr; }),
                      components_.end());
}

void Destroy(Object* object, double delaySeconds) {
    if (Engine* e = Engine::Current()) e->Destroy(object, delaySeconds);
}

void DestroyImmediate(Object* object) {
    if (Engine* e = Engine::Current()) e->DestroyImmediate(object);
}

// ---- instantiation ----

namespace {

using IdMap = std::unordered_map<ObjectId, ObjectId, ObjectIdHash>;

// Assigns an id to every object of the copy before the first is built, so the map is complete
// while copying runs. Objects awaiting destruction get no entry, which is how CloneTree knows to
// leave them out.
void ReserveIds(const Node& n, IdMap& map) {
    map[n.Id()] = CloneScope::ReserveSlot();
    for (auto& c : n.Components())
        if (!c->IsBeingDestroyed()) map[c->Id()] = CloneScope::ReserveSlot();
    for (size_t i = 0; i < n.ChildCount(); ++i)
        if (!n.GetChild(i)->IsBeingDestroyed()) ReserveIds(*n.GetChild(i), map);
}

}  // namespace

std::unique_ptr<Node> Engine::CloneTree(const Node& src, const IdMap& map) {
    // Set directly before each construction, here and for each component, so that the new object
    // takes the id its source was mapped to.
    CloneScope::SetPendingId(map.at(src.Id()));
    std::unique_ptr<Node> n(new Node(src, 0));
    for (auto& c : src.components_) {
        auto it = map.find(c->Id());
        if (it == map.end()) continue;
        if (!c->clone_) {
            Log::Error("Instantiate: a component on '" + src.Path() + "' cannot be copied (its type is not copyable)");
            continue;
        }
        CloneScope::SetPendingId(it->second);
        std::unique_ptr<Component> copy = c->clone_(*c);
        // Linked by hand and not through AttachComponent, so nothing is registered or woken while
        // the tree is incomplete.
        copy->node_ = n.get();
        n->components_.push_back(std::move(copy));
    }
    for (auto& ch : src.children_) {
        if (!map.count(ch->Id())) continue;
        auto child = CloneTree(*ch, map);
        child->parent_ = n.get();
        n->children_.push_back(std::move(child));
    }
    return n;
}

Node* Engine::InstantiateInto(const Node& original, Node* parent, bool worldPositionStays, const Vec3* position,
                              const Quat* rotation) {
    return InstantiateTracked(original, parent, worldPositionStays, position, rotation, nullptr);
}

Component* Engine::InstantiateComponent(const Component& component, Node* parent, bool worldPositionStays) {
    const Node* node = component.GetNode();
    if (!node) return nullptr;
    // Goes in as the source component's id and comes back as its copy's, or as an empty id when
    // the source was left out.
    ObjectId id = component.Id();
    if (!InstantiateTracked(*node, parent, worldPositionStays, nullptr, nullptr, &id)) return nullptr;
    // Looked up by id because a wake hook may have destroyed the copied component while its node
    // lives on.
    return static_cast<Component*>(ObjectRegistry::Resolve(id));
}

Node* Engine::InstantiateTracked(const Node& original, Node* parent, bool worldPositionStays, const Vec3* position,
                                 const Quat* rotation, ObjectId* track) {
    if (!MainThread::Check("Instantiate")) return nullptr;
    Engine* engine = parent ? parent->engine_ : Engine::Current();
    if (!parent && !engine) {
        Log::Error("Instantiate: no engine is running and no parent was given");
        return nullptr;
    }
    // Taken from the original, since the copy carries only local values and would land elsewhere
    // under a different parent.
    Vec3 worldPos = original.Position();
    Quat worldRot = original.Rotation();
    IdMap map;
    ReserveIds(original, map);
    if (track) {
        auto it = map.find(*track);
        *track = it == map.end() ? ObjectId{} : it->second;
    }
    std::unique_ptr<Node> copy;
    {
        // The scope ends before the copy is placed or any of its hooks run.
        CloneScope scope(map);
        copy = CloneTree(original, map);
    }
    Node* raw = copy.get();
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(copy));
    else
        engine->roots_.push_back(std::move(copy));
    // Placed before activation, so Awake already sees the final transform. An explicit position
    // takes precedence over worldPositionStays; with neither, the copied local values apply under
    // the new parent.
    if (position) {
        raw->SetPosition(*position);
        raw->SetRotation(rotation ? *rotation : Quat{});
    } else if (worldPositionStays) {
        raw->SetPosition(worldPos);
        raw->SetRotation(worldRot);
    }
    Handle<Node> h(raw);  // the copy's own wake or enable hooks may destroy it
    // Under a detached parent the copy stays detached too and no hooks run. Otherwise the whole
    // tree is registered before RefreshActive wakes it, so the first Awake finds every part of the
    // copy in place.
    if (engine && raw->engine_ == nullptr && (!parent || parent->engine_)) {
        raw->SetEngineRecursive(engine);
        raw->RefreshActive();
    }
    return h.Get();
}

Node* Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    return Engine::InstantiateInto(original, parent, worldPositionStays, nullptr, nullptr);
}

Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
    return Engine::InstantiateInto(original, parent, false, &position, &rotation);
}

}  // namespace eng
