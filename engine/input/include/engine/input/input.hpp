#pragma once
/// Touch, mouse and key input, sampled once per frame and scriptable frame by frame.
///
/// Reading: game code asks `Input` for the touches and mouse state of the current frame. The
/// values are fixed at the frame's `FramePhase::Input` and do not change until the next frame.
/// Positions are screen pixels with (0, 0) at the bottom-left corner and y pointing up.
///
/// Scripting: tests (and any front end that feeds real input) call the setters (`PressTouch`,
/// `MoveTouch`, `ReleaseTouch`, `CancelTouch`, `SetMouseButton`, `SetMousePosition`,
/// `Scroll`, `SetKey`). What is set between two frames takes effect at the next frame's input phase, in
/// the order it was set. Began and Ended/Canceled phases, and the down and up flags of mouse
/// buttons and keys, last exactly one frame each: a press and a release scripted for the same frame are split
/// over two frames, so the press is always seen before the release.
///
///     eng::Input::PressTouch(0, {100, 200});
///     engine.StepFrame();                      // touch 0: Began at (100, 200)
///     eng::Input::MoveTouch(0, {110, 200});
///     engine.StepFrame();                      // Moved, delta (10, 0)
///     engine.StepFrame();                      // Stationary, delta (0, 0)
///     eng::Input::ReleaseTouch(0);
///     engine.StepFrame();                      // Ended; gone in the next frame
///
/// Attach rule: the input system attaches itself to `Engine::Current()` the first time any
/// `Input` function is called while an engine exists (or when `Attach` is called explicitly, as
/// the app does at start-up). Its state belongs to the engine's service world: when the engine
/// is destroyed every touch, button, pending script and setting is dropped, so each test starts
/// with no input. Main thread only.

#include <cstddef>

#include "engine/core/math.hpp"

namespace eng {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The keys the engine tracks. Escape is the back key (a phone's back button).
enum class KeyCode { Escape = 0 };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< pixels, y up
    Vec2 deltaPosition;  ///< pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Number of mouse buttons tracked (0 primary, 1 secondary, 2 middle, 3 and 4 extra).
    static constexpr int kMouseButtons = 5;
    /// Number of key codes tracked (see KeyCode).
    static constexpr int kKeyCount = 1;

    // --- reading (values of the current frame) ---
    /// Touches this frame, including those that ended or were cancelled in it.
    static int TouchCount();
    /// The touch at `index` (0 = the oldest press); a default touch, with an error logged, when out of range.
    static Touch GetTouch(int index);
    /// True in the frame in which the mouse button went down.
    static bool GetMouseButtonDown(int button);
    /// True while the mouse button is held, including its down frame and excluding its up frame.
    static bool GetMouseButton(int button);
    /// True in the frame in which the mouse button was released.
    static bool GetMouseButtonUp(int button);
    /// True in the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    /// True while the key is held, including its down frame and excluding its up frame.
    static bool GetKey(KeyCode key);
    /// True in the frame in which the key was released.
    static bool GetKeyUp(KeyCode key);
    /// The mouse position in pixels, y up.
    static Vec2 MousePosition();
    /// The wheel movement of this frame (y: up is positive); zero in frames without scrolling.
    static Vec2 MouseScrollDelta();
    /// Whether several fingers are tracked at once (default true).
    static bool MultiTouchEnabled();
    /// With multi-touch off only the first finger down is tracked; presses of other fingers
    /// while it is held are dropped, with everything scripted for those fingers until they lift.
    static void SetMultiTouchEnabled(bool enabled);
    /// True on a mobile platform (Application::IsMobilePlatform).
    static bool IsMobilePlatform();

    // --- scripting (takes effect at the next frame's input phase) ---
    /// A finger touches the screen at `position`. Pressing a finger that is already down moves it.
    static void PressTouch(int fingerId, Vec2 position);
    /// A held finger moves to `position`; ignored, with a warning, for a finger that is not down.
    static void MoveTouch(int fingerId, Vec2 position);
    /// A held finger lifts; ignored, with a warning, for a finger that is not down.
    static void ReleaseTouch(int fingerId);
    /// A held finger is cancelled by the system (phase Canceled instead of Ended).
    static void CancelTouch(int fingerId);
    /// Presses (`down` true) or releases a mouse button; ignored, with a warning, out of range.
    static void SetMouseButton(int button, bool down);
    /// Moves the mouse to `position` (pixels, y up).
    static void SetMousePosition(Vec2 position);
    /// Presses (`down` true) or releases a key; ignored, with a warning, for an unknown key.
    static void SetKey(KeyCode key, bool down);
    /// Adds a wheel movement to the next frame's scroll delta.
    static void Scroll(Vec2 delta);

    // --- wiring ---
    /// Attaches the input system to `engine` (sampling at its FramePhase::Input). Attaching to
    /// another engine starts from a clean state; attaching twice to the same engine does nothing.
    static void Attach(Engine& engine);
};

}  // namespace eng
