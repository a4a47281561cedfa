#pragma once
/// The desktop window: draws the engine's model every frame and feeds it real input.
///
/// `Window::Open` creates a resizable SDL window (540 x 960 by default) and joins the current
/// engine's frame loop without changing it:
///   - at `FramePhase::Input`, before the input system samples, it pumps the window's events:
///     the left mouse button and motion become finger 0 (press, move, release: a drag goes
///     exactly as a finger's would) and the mouse position; the wheel scrolls; Escape is the
///     back key, `Input`'s `KeyCode::Escape` (also `BackKeyDown`); typed text, Backspace and Return reach the focused input field;
///     focus and minimise raise the application's focus and pause events (losing the focus
///     cancels a finger that is down); closing the window calls
///     `Application::Quit`, the normal quit path. The drawable size, density and safe area go
///     to `Screen` whenever they change.
///   - at `FramePhase::EndOfFrame` it draws the frame (see scene_renderer.hpp for what is
///     drawn and in which order) and presents it.
/// Frame pacing stays with `Engine::Run` (60 frames per second unless set, on deadlines that
/// do not drift); vsync is asked for with the accelerated renderer. The window closes with its object, which must go before the
/// engine it joined.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

class Engine;

struct WindowOptions {
    std::string title = "Seating puzzle";
    int width = 540;
    int height = 960;
    /// SDL's software renderer (deterministic; tests and benchmarks use it).
    bool software = false;
    /// Keeps the window hidden (screenshots without a visible window).
    bool hidden = false;
    /// The font file texts are drawn with; empty picks the Debian font package's face.
    std::string fontFile;
};

/// A frame read back from the window: 8-bit RGBA, rows top to bottom.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y) in screen space (y up, as the engine counts); black outside.
    Color32 At(int x, int y) const;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and joins `engine`'s frame loop; null with `error` set when no display
    /// or renderer is available.
    static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options, std::string& error);
    /// The font file of the Debian package, or empty when none is installed.
    static std::string DefaultFontFile();

    /// Draws the current model now (normally the end of each frame does it).
    void Draw();
    /// Shows what was drawn last.
    void Present();
    /// Draws the current model and reads the frame back.
    FramePixels ReadPixels() const;
    /// Draws the current model and writes it as a PNG; false with a logged error on failure.
    bool SaveScreenshot(const std::string& file) const;
    /// Pumps the pending window events into the engine now (normally the input phase does it).
    void PumpEvents();

    /// True in the frame in which the back key (Escape) went down, while a window is open.
    static bool BackKeyDown();

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
