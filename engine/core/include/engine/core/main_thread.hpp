#pragma once
/// The main thread: the one that drives the frame loop and owns the scene tree.

namespace eng {

class MainThread {
public:
    /// Makes the calling thread the main thread (the engine does this when it starts).
    static void Claim();
    /// True on the main thread, and on any thread before a main thread was claimed.
    static bool IsCurrent();
    /// Logs an error naming `what` and returns false when called off the main thread.
    static bool Check(const char* what);
};

}  // namespace eng
