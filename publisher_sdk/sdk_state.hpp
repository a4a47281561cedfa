#pragma once
// The publisher SDK's process-wide state in one call, for tests that start each case afresh.

namespace Vesmar::VesmarCore {

/// Back to how a fresh process finds the SDK: not started, no registered component or pending
/// action, no queued main-thread work, default settings, no remote configuration, no cached
/// player or device facts, no data pool or data file state, no analytics queue, session
/// threads (joined) or attribution values.
void ResetPublisherSdkState();

}  // namespace Vesmar::VesmarCore
