/*
 * Moves SDK actions onto the main thread: an action invoked elsewhere queues itself, and the
 * per-frame pump later invokes it again, where the thread check passes. Until Init has recorded a
 * thread, even calls from the main thread are queued.
 */
#include "publisher_sdk/core/vthread_service.hpp"

#include "engine/core/log.hpp"
#include "publisher_sdk/core/unit_action.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarCore {

namespace {

VSubscription g_pump;

}  // namespace

void VThreadService::Init() {
    uint64_t unknown = 0;
    // Only an id of 0 is replaced, so a later Init from another thread cannot move the main
    // thread.
    mainThreadId_.compare_exchange_strong(unknown, eng::CurrentThreadId().Value());
    g_pump.Attach(VGameObj::OnUpdate, [](const void*, const VEventArgs&) { Pump(); });
}

std::optional<eng::ThreadId> VThreadService::MainThreadId() {
    const uint64_t id = mainThreadId_.load();
    if (id == 0) return std::nullopt;
    return eng::ThreadId(id);
}

void VThreadService::Pump() {
    std::shared_ptr<MainThreadAction> action;
    if (MainThreadActions.TryDequeue(action) && action) action->Invoke();
}

void VThreadService::ResetForTests() {
    g_pump.Detach();
    mainThreadId_.store(0);
    MainThreadActions.Clear();
}

MainThreadAction::MainThreadAction(std::function<void()> action)
    : ChainAction(std::make_shared<UnitAction>(std::move(action))) {}

void MainThreadAction::Invoke() {
    const auto mainThread = VThreadService::MainThreadId();
    if (mainThread && *mainThread == eng::CurrentThreadId()) {
        ChainAction::Invoke();
        return;
    }
    // Queueing needs shared ownership, so that the action outlives its caller; without an owner it
    // is logged and dropped.
    auto self = std::dynamic_pointer_cast<MainThreadAction>(weak_from_this().lock());
    if (!self) {
        eng::Log::Error("MainThreadAction::Invoke: an action must be made with std::make_shared to be queued");
        return;
    }
    VThreadService::MainThreadActions.Enqueue(std::move(self));
}

}  // namespace Vesmar::VesmarCore
