#pragma once
// The state of a start-up run: of the SDK's start-up and of the remote-configuration download.

#include <cstdint>

namespace Vesmar::VesmarCore {

enum class ExecState : int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

struct ExecStates {
    /// True when a run may start from `state`: it never ran, or the last run failed.
    static constexpr bool CanStart(ExecState state) noexcept {
        return state == ExecState::NotStarted || state == ExecState::Failed;
    }
};

}  // namespace Vesmar::VesmarCore
