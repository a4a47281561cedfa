#pragma once
// A step of the SDK's start-up: VesmarMain runs each registered step's routine to its end.

#include "publisher_sdk/core/vroutine.hpp"

namespace Vesmar::VesmarCore {

class IVInit {
public:
    virtual ~IVInit() = default;
    /// The step's routine.
    virtual VRoutinePtr Init() = 0;
};

}  // namespace Vesmar::VesmarCore
