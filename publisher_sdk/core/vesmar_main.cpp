/*
 * Start-up passes through two hands: Init wraps the Root routine together with a failure callback
 * and gives it to the host, and Root moves the state on as the host steps it.
 */
#include "publisher_sdk/core/vesmar_main.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "publisher_sdk/core/ivinit.hpp"
#include "publisher_sdk/core/sequence.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vgenerics.hpp"

namespace Vesmar::VesmarCore {

void VesmarMain::Init() {
    if (!ExecStates::CanStart(InitState())) return;
    VGameObj* host = VGameObj::Instance();
    if (!host) {
        eng::Log::Error("VesmarMain::Init: the SDK host could not be made; start-up not begun");
        return;
    }
    auto sequence = std::make_shared<SequenceWrap>(ToRoutine(Root()), [](std::exception_ptr) {
        initState_.store(ExecState::Failed);
    });
    host->StartSdkRoutine(sequence);
}

VEnumerator VesmarMain::Root() {
    initState_.store(ExecState::Processing);
    // The list is complete before the first yield, so a step registered while these run is not
    // part of this start-up.
    const auto steps = VGenerics::GetInstances<IVInit>();
    for (const auto& step : steps) co_yield step->Init();
    initState_.store(ExecState::Succeed);
    // Raised after the state is stored, so a handler that asks InitComplete gets true.
    OnInitComplete.Invoke(nullptr, VEventArgs::Empty());
}

void VesmarMain::ResetForTests() {
    initState_.store(ExecState::NotStarted);
    OnInitComplete.Clear();
}

}  // namespace Vesmar::VesmarCore
