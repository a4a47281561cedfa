#pragma once
// The main-thread side of the SDK's actions: the main thread's id and the queue of main-thread
// actions, which the pump drains one entry per frame on the host's per-frame event.
//
// This queue is the SDK's own: it is neither the engine's MainThreadQueue nor the game's
// dispatcher of SDK callbacks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/threads/thread_id.hpp"
#include "publisher_sdk/core/main_thread_action.hpp"
#include "publisher_sdk/core/vqueue.hpp"

namespace Vesmar::VesmarCore {

class VThreadService {
public:
    /// Actions waiting for the main thread.
    static inline VQueue<std::shared_ptr<MainThreadAction>> MainThreadActions;

    /// Records the calling thread as the main thread and subscribes the pump to the host's
    /// per-frame event (start-up hook after the first scene loads); later calls do nothing.
    static void Init();
    /// The main thread's id; empty until Init.
    static std::optional<eng::ThreadId> MainThreadId();
    /// One pump step: runs at most one queued main-thread action (main thread).
    static void Pump();

    /// Forgets the main thread, detaches the pump and empties the queue (tests).
    static void ResetForTests();

private:
    static inline std::atomic<uint64_t> mainThreadId_{0};
};

}  // namespace Vesmar::VesmarCore
