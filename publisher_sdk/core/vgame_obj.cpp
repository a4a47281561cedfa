/*
 * Finds or builds the host component, steps SDK routines on it and turns the engine's pause, focus
 * and quit callbacks into single stop and continue signals. One departure from the app can arrive
 * as both a focus loss and a pause, so the callbacks meet in CheckGameStop and CheckGameContinue,
 * where gameStop_ lets only the first one through.
 */
#include "publisher_sdk/core/vgame_obj.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/routine.hpp"
#include "publisher_sdk/core/vgenerics.hpp"

namespace Vesmar::VesmarCore {

VGameObj* VGameObj::Instance() {
    if (VGameObj* live = instance_.GetLive()) return live;
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) {
        eng::Log::Error("VGameObj::Instance: no engine is running");
        return nullptr;
    }
    eng::Node* node = engine->FindNode(kHostName);
    if (!node) node = eng::Node::Create(kHostName);
    if (!node) return nullptr;
    VGameObj* host = node->GetComponent<VGameObj>();
    if (!host) host = node->AddComponent<VGameObj>();
    if (!host) return nullptr;
    instance_ = host;
    // Also done for a host that was found rather than made, so one that was disabled or tied to
    // its scene ends up the same as a new one.
    host->SetEnabled(true);
    node->MarkPersistent();
    return host;
}

void VGameObj::RegisterComponentType(std::type_index type, ComponentMaker maker) {
    std::lock_guard lock(registryMutex_);
    componentTypes_.insert_or_assign(type, std::move(maker));
}

eng::Component* VGameObj::AddIfNotExist(std::type_index type) {
    // The maker is copied and run after the lock is released: making a component may run code that
    // registers types, which takes the same mutex.
    ComponentMaker maker;
    {
        std::lock_guard lock(registryMutex_);
        if (auto it = componentTypes_.find(type); it != componentTypes_.end()) maker = it->second;
    }
    return maker ? maker(*this) : nullptr;
}

const std::vector<std::shared_ptr<IPioneerService>>& VGameObj::PioneerServices() {
    // An implementer registered after this first read is not picked up by this host.
    if (!pioneerServices_) pioneerServices_ = VGenerics::GetInstances<IPioneerService>();
    return *pioneerServices_;
}

const std::vector<std::shared_ptr<ITerminalService>>& VGameObj::TerminalServices() {
    if (!terminalServices_) terminalServices_ = VGenerics::GetInstances<ITerminalService>();
    return *terminalServices_;
}

void VGameObj::CheckGameStop() {
    if (gameStop_) return;
    // Set before anything is called, so a handler that leads back here returns at once instead of
    // stopping twice.
    gameStop_ = true;
    eng::CallLogged("VGameObj OnGameStop handler", [] { OnGameStop.Invoke(nullptr, VEventArgs::Empty()); });
    const auto services = TerminalServices();  // a copy: a service may run anything
    // Each service has its own logged call, so one that throws does not keep the later ones from
    // being told.
    for (const auto& service : services) eng::CallLogged("Terminal service OnPostStop", [&] { service->OnPostStop(); });
}

void VGameObj::CheckGameContinue() {
    if (!gameStop_) return;
    gameStop_ = false;
    const auto services = PioneerServices();
    for (const auto& service : services)
        eng::CallLogged("Pioneer service OnPreContinue", [&] { service->OnPreContinue(); });
    eng::CallLogged("VGameObj OnGameContinue handler", [] { OnGameContinue.Invoke(nullptr, VEventArgs::Empty()); });
}

// Takes the pointer by value so that the coroutine's frame keeps the routine alive after
// StartSdkRoutine has returned.
eng::Routine VGameObj::Drive(VRoutinePtr routine) {
    // A routine with two plain yields takes three MoveNext calls: two that stop at a yield and a
    // last one that runs the rest and returns false.
    while (routine->MoveNext()) {
        const VWaitInstruction* wait = routine->Current().Wait();
        // A wait instruction without a condition is treated like a plain yield and resumes on the
        // next frame.
        if (wait && wait->isDone) {
            co_await eng::WaitUntil(wait->isDone);
        } else {
            co_await eng::NextFrame();
        }
    }
}

eng::RoutineHandle VGameObj::StartSdkRoutine(VRoutinePtr routine) {
    if (!routine) return {};
    return StartRoutine(Drive(std::move(routine)));
}

void VGameObj::Awake() { applicationRunning_.store(true); }

void VGameObj::Update() {
    eng::CallLogged("VGameObj OnUpdate handler", [] { OnUpdate.Invoke(nullptr, VEventArgs::Empty()); });
}

void VGameObj::OnApplicationPause(bool paused) {
    if (paused) {
        CheckGameStop();
    } else {
        CheckGameContinue();
    }
}

void VGameObj::OnApplicationFocus(bool focused) {
    if (focused) {
        CheckGameContinue();
    } else {
        CheckGameStop();
    }
}

void VGameObj::OnApplicationQuit() {
    // Cleared first, so stop handlers run during the quit already see ApplicationRunning as false.
    // If a pause stopped the game before, the quit raises no second stop.
    applicationRunning_.store(false);
    CheckGameStop();
}

void VGameObj::ResetForTests() {
    instance_ = nullptr;
    applicationRunning_.store(false);
    OnUpdate.Clear();
    OnGameStop.Clear();
    OnGameContinue.Clear();
}

}  // namespace Vesmar::VesmarCore
