#include "publisher_sdk/core/vaction.hpp"

#include "engine/core/log.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarCore {

namespace {

VSubscription g_dispatcher;

}  // namespace

void VAction::Schedule() {
    std::shared_ptr<VAction> self = weak_from_this().lock();
    if (!self) {
        eng::Log::Error("VAction::Schedule: an action must be made with std::make_shared to be scheduled");
        return;
    }
    ActionQueue.Enqueue(std::move(self));
}

void VAction::InitVAction() {
    g_dispatcher.Attach(VGameObj::OnUpdate, [](const void*, const VEventArgs&) { Dispatch(); });
}

void VAction::Dispatch() {
    std::shared_ptr<VAction> action;
    if (!ActionQueue.TryDequeue(action) || !action) return;
    if (action->CanInvoke()) {
        Workers().Post([action] { action->Invoke(); });
    } else {
        ActionQueue.Enqueue(std::move(action));
    }
}

eng::ThreadPool& VAction::Workers() {
    // Made on first use and joined at exit (the app aborts blocking HTTP calls before that); what
    // the workers use is either made before it or never destroyed.
    static eng::ThreadPool pool(eng::ThreadPool::DefaultWorkerCount(), "SDK workers");
    return pool;
}

void VAction::ResetForTests() {
    g_dispatcher.Detach();
    ActionQueue.Clear();
}

}  // namespace Vesmar::VesmarCore
