/*
 * Holds a wrapped action back until start-up succeeds; that state is tested first, so BaseAction
 * is not asked before then.
 */
#include "publisher_sdk/core/wait_init.hpp"

#include "publisher_sdk/core/unit_action.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"

namespace Vesmar::VesmarCore {

WaitInit::WaitInit(std::function<void()> action) : ChainAction(std::make_shared<UnitAction>(std::move(action))) {}

bool WaitInit::CanInvoke() const { return VesmarMain::InitState() == ExecState::Succeed && BaseAction->CanInvoke(); }

}  // namespace Vesmar::VesmarCore
