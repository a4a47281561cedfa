/*
 * Opens the engine's SDL window, feeds its input to the engine and shows the drawn frames. Open
 * builds everything in one Impl and hooks it into the engine's frame: the input phase pumps SDL's
 * events into Input, the focused text field and the application's focus and pause state, and the
 * end of the frame draws the scene and presents it. Sizes are kept in drawable pixels, which can
 * differ from window points, so mouse positions are scaled and turned to y up. One window can be
 * open at a time, and the engine must outlive it because closing removes the hooks.
 */
#include "engine/window/window.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "scene_renderer.hpp"
#include "sdl_use.hpp"

namespace eng {

// Owns all that Open sets up. Its destructor copes with a half-finished opening, so each failing
// step in Open can simply return.
struct Window::Impl {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    HookId inputHook = 0;
    HookId drawHook = 0;
    bool fingerDown = false;
    bool minimised = false;
    bool backHeld = false;
    int width = 0;
    int height = 0;
    bool videoTaken = false;

    ~Impl() {
        // The engine is set just before the hooks are added, so after an earlier failure there is
        // nothing to remove.
        if (engine) {
            engine->RemoveFrameHook(inputHook);
            engine->RemoveFrameHook(drawHook);
        }
        // The scene draws with the renderer and the renderer belongs to the window, so they go in
        // that order, and SDL itself is given back last.
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        IMG_Quit();
        if (videoTaken) sdl::Release(SDL_INIT_VIDEO);
    }

    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // The size starts at 0 x 0, so the first call with a real size always passes it on; later
        // calls cost little until the size changes.
        if (w == width && h == height) return;
        width = w, height = h;
        Screen::SetSize(w, h);
        Screen::ClearSafeArea();  // a desktop window has no notches: the whole drawable is safe
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            // The display's DPI is scaled by pixels per window point: 96 on an 800 wide window
            // with a 1600 wide drawable gives 192.
            Screen::SetDpi(ww > 0 ? ddpi * static_cast<float>(w) / static_cast<float>(ww) : ddpi);
        }
    }

    /// A window point (pixels from the top-left of the window) as a screen point (y up).
    Vec2 ToScreen(int x, int y) const {
        // For an 800 x 600 window with a 1600 x 1200 drawable both scales are 2, so point (100,
        // 50) becomes (200, 1100).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1;
        const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
    }

    // Null unless the event system's selected node has an input field that is focused; typed text
    // and editing keys are dropped then.
    static InputField* FocusedField() {
        EventSystem* events = EventSystem::Current();
        Node* selected = events ? events->CurrentSelectedGameObject() : nullptr;
        auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
        return field && field->IsFocused() ? field : nullptr;
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: engine->SendApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The release may never reach a window without focus: the finger is cancelled.
                if (fingerDown) Input::CancelTouch(0);
                // With the flag cleared, a button release that still arrives later is ignored, and
                // Escape is let go in case its key-up goes elsewhere.
                fingerDown = false;
                SetBack(false);
                engine->SendApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // The flag pairs pause with resume: a repeated minimise sends nothing, nor does a
                // restore that follows a maximise.
                if (!minimised) engine->SendApplicationPause(true);
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (minimised) engine->SendApplicationPause(false);
                minimised = false;
                break;
            case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
            default: break;
        }
    }

    // Passes on changes only, so the key-downs SDL repeats while Escape is held do not press it
    // again.
    void SetBack(bool down) {
        if (down != backHeld) Input::SetKey(KeyCode::Escape, down);
        backHeld = down;
    }

    void OnKey(const SDL_KeyboardEvent& e, bool down) {
        if (e.keysym.sym == SDLK_ESCAPE) {
            SetBack(down);
            return;
        }
        // Other keys matter only when pressed and only to a focused field. Repeated key-downs are
        // let through, so a held Backspace keeps deleting.
        if (!down) return;
        InputField* field = FocusedField();
        if (!field) return;
        if (e.keysym.sym == SDLK_BACKSPACE) field->Backspace();
        if (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER) field->Submit();
    }

    void OnMouseButton(const SDL_MouseButtonEvent& e, bool down) {
        const Vec2 p = ToScreen(e.x, e.y);
        Input::SetMousePosition(p);
        if (e.button != SDL_BUTTON_LEFT) {
            // Right is 1, middle is 2 and every further button shares 3; 0 is left out because the
            // left button goes through the touch calls below.
            const int button = e.button == SDL_BUTTON_RIGHT ? 1 : e.button == SDL_BUTTON_MIDDLE ? 2 : 3;
            Input::SetMouseButton(button, down);
            return;
        }
        // The left button is a finger: the event system sees exactly what a touch would give it.
        if (down) {
            Input::PressTouch(0, p);
            fingerDown = true;
        } else if (fingerDown) {
            // The finger is moved first so that the touch ends where the button was released, even
            // without a motion event in between.
            Input::MoveTouch(0, p);
            Input::ReleaseTouch(0);
            fingerDown = false;
        }
    }

    void Pump() {
        // Mouse positions are scaled by the stored size, so it is refreshed before the events are
        // read, and again afterwards because handling them may have resized the window.
        UpdateScreen();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Application::Quit(0); break;
                case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
                case SDL_KEYDOWN: OnKey(e.key, true); break;
                case SDL_KEYUP: OnKey(e.key, false); break;
                case SDL_TEXTINPUT:
                    if (InputField* field = FocusedField()) field->TypeText(e.text.text);
                    break;
                case SDL_MOUSEBUTTONDOWN: OnMouseButton(e.button, true); break;
                case SDL_MOUSEBUTTONUP: OnMouseButton(e.button, false); break;
                case SDL_MOUSEMOTION: {
                    const Vec2 p = ToScreen(e.motion.x, e.motion.y);
                    Input::SetMousePosition(p);
                    if (fingerDown) Input::MoveTouch(0, p);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    // A flipped direction means SDL reports the wheel with opposite signs;
                    // multiplying by -1 brings both kinds to the same sense.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    Input::Scroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                    break;
                }
                default: break;
            }
        }
        UpdateScreen();
    }

    // Draws without presenting, so that ReadPixels can read the picture back before it is shown.
    void Draw() {
        UpdateScreen();
        scene->Draw(width, height);
    }
};

namespace {
Window::Impl* g_current = nullptr;  // the open window (one at a time)
}

Color32 FramePixels::At(int x, int y) const {
    // Rows are stored from the top while y counts from the bottom: at height 600, y 0 reads row
    // 599. A point outside the frame gives a default colour.
    const int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return {};
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::string Window::DefaultFontFile() {
    // DejaVu Sans Mono: Latin with the Vietnamese and Turkish letters, and Cyrillic. Its even
    // advance lets every code point sit where the text measurer's fixed advance puts it.
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(file)) return file;
    return {};
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    // Runs before impl_ is destroyed, so BackKeyDown sees no window from here on and another one
    // may be opened.
    if (g_current == impl_.get()) g_current = nullptr;
}

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& options, std::string& error) {
    if (g_current) {
        error = "a window is open already";
        return nullptr;
    }
    // The software renderer shows its frames through the window system directly, not through
    // an OpenGL texture (which would be drawn by a software GL under a virtual display).
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto impl = std::make_unique<Impl>();  // it undoes what was done when opening fails
    if (!sdl::Acquire(SDL_INIT_VIDEO, error)) {
        error = "no display: " + error;
        return nullptr;
    }
    impl->videoTaken = true;
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.software)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Reached with a renderer already made unless software was asked for or the accelerated one
    // failed.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) Device::SetGraphicsDeviceName(info.name);
    Device::SetGraphicsDeviceType("SDL2");
    std::string font = options.fontFile.empty() ? DefaultFontFile() : options.fontFile;
    if (font.empty()) Log::Error("No font file found (install fonts-dejavu-core); texts are not drawn");
    impl->scene = std::make_unique<SceneRenderer>(impl->renderer, font);
    impl->engine = &engine;
    // The hooks keep this plain pointer. Moving the unique_ptr into the Window leaves the object
    // where it is, and ~Impl removes the hooks before it goes.
    Impl* raw = impl.get();
    impl->inputHook = engine.AddFrameHook(FramePhase::Input, [raw] { raw->Pump(); });
    impl->drawHook = engine.AddFrameHook(FramePhase::EndOfFrame, [raw] {
        raw->Draw();
        SDL_RenderPresent(raw->renderer);
    });
    Input::Attach(engine);  // sampling after the pump, so events reach the same frame
    SDL_StartTextInput();
    // Sets the screen size now, so code that runs before the first pump already sees it.
    impl->UpdateScreen();
    g_current = raw;
    Log::Info("Window open: " + std::to_string(raw->width) + " x " + std::to_string(raw->height) + " pixels, renderer " +
              Device::GraphicsDeviceName());
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::Draw() { impl_->Draw(); }

void Window::Present() { SDL_RenderPresent(impl_->renderer); }

void Window::PumpEvents() { impl_->Pump(); }

bool Window::BackKeyDown() { return g_current && Input::GetKeyDown(KeyCode::Escape); }

FramePixels Window::ReadPixels() const {
    // Draws afresh because the renderer's back buffer is not dependable after a present.
    impl_->Draw();
    FramePixels out;
    out.width = impl_->width;
    out.height = impl_->height;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the order At
    // reads.
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), out.width * 4) != 0) {
        Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
        // The buffer keeps its size, so At stays within bounds and reads zeros.
        out.rgba.assign(out.rgba.size(), 0);
    }
    return out;
}

bool Window::SaveScreenshot(const std::string& file) const {
    FramePixels frame = ReadPixels();
    // The surface borrows the frame's pixels without copying, so frame must live until the surface
    // is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                              frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Error("Screenshot " + file + " could not be written: " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
