#pragma once
// The SDK's start-up: a routine on the host that runs every registered start-up step (IVInit)
// to its end, one frame at a time, and then raises OnInitComplete.
//
// State: NotStarted -> Processing (first step of the routine) -> Succeed, then OnInitComplete.
// A step whose routine throws sets Failed while the other steps run; the run still ends in
// Succeed. An exception from the routine itself (an OnInitComplete handler, say) leaves Failed
// for the rest of the process and the handlers after the throwing one are not called. Init runs
// on the main thread; InitState may be read from any thread.

#include <atomic>

#include "publisher_sdk/core/exec_state.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/core/vroutine.hpp"

namespace Vesmar::VesmarCore {

class VesmarMain {
public:
    /// Raised once per successful start-up, with a null sender and empty arguments.
    static inline VEvent OnInitComplete;

    /// Starts the start-up unless it is running or has succeeded (start-up hook before the
    /// first scene loads). Its first step runs inside this call.
    static void Init();
    /// The start-up state.
    static ExecState InitState() noexcept { return initState_.load(); }
    /// True once the start-up has succeeded.
    static bool InitComplete() noexcept { return InitState() == ExecState::Succeed; }

    /// Back to NotStarted without handlers (tests).
    static void ResetForTests();

private:
    static VEnumerator Root();
    static inline std::atomic<ExecState> initState_{ExecState::NotStarted};
};

}  // namespace Vesmar::VesmarCore
