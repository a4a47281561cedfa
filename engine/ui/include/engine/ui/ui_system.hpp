#pragma once
/// The UI's per-frame work and how it joins the frame loop.
///
/// Each frame the UI runs two steps:
///   - at FramePhase::BeforeUpdate: pending rectangle copies are placed, root canvases follow
///     the screen and their cameras, and the current event system processes input;
///   - at FramePhase::AfterLateUpdate: canvases are placed again (cameras move in late
///     updates), layout groups whose children changed are marked, and dirty layouts rebuild.
///
/// Attach rule: the UI attaches itself to `Engine::Current()` the first time a canvas or an
/// event system is enabled or a layout is marked for rebuild; `Attach` does it explicitly.
/// The steps belong to that engine and go away with it, so a fresh engine per test starts
/// clean and attaches again on first use. Main thread only.

namespace eng {

class Engine;

class UISystem {
public:
    /// Registers the UI steps on `engine` (once per engine).
    static void Attach(Engine& engine);
    /// Attaches to the current engine when not attached to it yet.
    static void EnsureAttached();
    /// True when the steps are registered on the current engine.
    static bool IsAttached();
    /// The event-dispatch step (normally run by the frame loop).
    static void EarlyStep();
    /// The layout step (normally run by the frame loop).
    static void LateStep();
    /// Places every root canvas for the current screen and cameras.
    static void UpdateCanvases();
};

}  // namespace eng
