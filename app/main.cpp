// Entry point: runs the start-up phases, builds the scene and drives the frame loop.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app_options.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/http/http_client.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"
#include "engine/threads/main_thread_queue.hpp"
#include "engine/window/sdl_audio_device.hpp"
#include "engine/window/window.hpp"
#include "game_setup.hpp"

namespace {

// The only state the signal handler touches; a frame hook polls it and does the actual quitting on
// the engine's side.
std::atomic<bool> g_quitSignal{false};

// Only stores the flag, because little else may be done inside a signal handler.
extern "C" void OnQuitSignal(int) { g_quitSignal.store(true); }

// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

/// Opens the window and the sound output unless the run is headless; null when it runs headless.
std::unique_ptr<eng::Window> OpenFrontEnd(eng::Engine& engine, const app::Options& options) {
    if (options.headless) return nullptr;
    if (!DisplayAvailable()) {
        eng::Log::Info("No display available; running headless");
        return nullptr;
    }
    eng::WindowOptions windowOptions;
    windowOptions.software = options.software;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(engine, windowOptions, error);
    if (!window) {
        // A window that fails to open is not fatal here; main decides whether the run can go on
        // without one.
        eng::Log::Warning("The window could not be opened (" + error + "); running headless");
        return nullptr;
    }
    // Sound is opened only once there is a window, so a headless run leaves the audio device
    // unset. Failing to open it costs only the sound.
    if (auto audio = eng::SdlAudioDevice::Open(error)) eng::Audio::SetDevice(audio);
    else eng::Log::Warning("No sound output (" + error + "); playing silently");
    return window;
}

#if ZG_DEVELOPER_TOOLS
/// Runs the developer script's steps of each frame before the input system samples: the finger
/// as a finger's input (window pixels, y down), screenshots of the frame drawn so far.
void RunScript(eng::Engine& engine, const std::vector<app::ScriptStep>& script, eng::Window* window) {
    if (script.empty()) return;
    // The hook outlives this function, so the index of the next step is held by shared ownership
    // instead of in a local. `script` and `engine` are captured by reference and must outlive the
    // hook's last call.
    auto next = std::make_shared<size_t>(0);
    engine.AddFrameHook(eng::FramePhase::Input, [&engine, &script, window, next] {
        const int64_t frame = static_cast<int64_t>(engine.GetTime().frameCount);
        // Runs every step that is due, including any whose frame has already passed. With steps at
        // 3, 3 and 7, frame 3 runs two and the cursor waits at index 2 until frame 7.
        for (; *next < script.size() && script[*next].frame <= frame; ++*next) {
            const app::ScriptStep& step = script[*next];
            // Script y counts down from the top while touch input counts up from the bottom: on a
            // screen 960 high, y = 100 becomes 860.
            const eng::Vec2 at{step.x, static_cast<float>(eng::Screen::Height()) - step.y};
            switch (step.kind) {
            case app::ScriptStep::Kind::Press: eng::Input::PressTouch(0, at); break;
            case app::ScriptStep::Kind::Move: eng::Input::MoveTouch(0, at); break;
            case app::ScriptStep::Kind::Release: eng::Input::ReleaseTouch(0); break;
            case app::ScriptStep::Kind::Shot:
                // Without a window the error is logged and the script carries on.
                if (!window || !window->SaveScreenshot(step.file)) eng::Log::Error("Script: no screenshot " + step.file);
                break;
            }
        }
    });
}
#endif

}  // namespace

// Returns 2 for bad arguments or a screenshot asked for without a window, and 1 when the final
// screenshot cannot be written.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::cerr << error << "\n\n" << app::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }

    // A signal that arrives during start-up is not lost: the flag stays set until the first
    // frame's input hook reads it.
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    int exitCode = 0;
    {
        // The services' state set below belongs to the engine: the preference file is saved
        // and closed when it goes, after its scene.
        eng::Engine engine;
        // Both folders must be set before they are used: the data path locates the preference file
        // below, and StartGame loads assets.
        if (!options.dataFolder.empty()) eng::Application::SetDataPath(options.dataFolder);
        if (!options.assetFolder.empty()) eng::Resources::SetAssetFolder(options.assetFolder);
        eng::Sprites::InstallProvider();
        eng::AudioClips::InstallProvider();
        std::unique_ptr<eng::Window> window = OpenFrontEnd(engine, options);
        // Can be tested only after the attempt to open, since a missing display or a failed window
        // also leads to a headless run.
        if (!window && !options.screenshotFile.empty()) {
            std::cerr << "--screenshot needs the window (a display, and no --headless)\n";
            return 2;
        }

        std::filesystem::path prefsFile = std::filesystem::path(eng::Application::DataPath()) / "prefs.sqlite";
        // Opened before StartGame so that start-up code finds the stored preferences.
        if (!eng::Prefs::OpenFile(prefsFile.string()))
            eng::Log::Warning("Preference store could not be opened at " + prefsFile.string() + "; using memory only");

        eng::MainThreadQueue::Default().Attach(engine);
        // Brings both quit sources, the signal flag and the application's own request, to the
        // engine once per frame.
        engine.AddFrameHook(eng::FramePhase::Input, [&engine] {
            if (g_quitSignal.load() || eng::Application::QuitRequested()) engine.RequestQuit();
        });
        // Saves when a pause begins (`value` true) but not on resume, and on quit whatever `value`
        // is.
        engine.AddApplicationListener([](eng::AppEvent event, bool value) {
            if ((event == eng::AppEvent::Pause && value) || event == eng::AppEvent::Quit) eng::Prefs::Save();
        });

        eng::Log::Info("Seating puzzle " + eng::Application::Version() + " starting; data folder " +
                       eng::Application::DataPath() + ", assets " + eng::Resources::AssetFolder().string());
        app::StartGame();
#if ZG_DEVELOPER_TOOLS
        RunScript(engine, options.script, window.get());
#endif

        engine.Run(options.maxFrames, options.maxSeconds);
        eng::HttpClient::AbortAll();  // requests still in flight end now
        // Has to come after the loop, to catch the last frame, and before the window is released.
        if (window && !options.screenshotFile.empty() && !window->SaveScreenshot(options.screenshotFile)) exitCode = 1;
        window.reset();  // before the engine it joined
        eng::Log::Info("Stopped after " + std::to_string(engine.GetTime().frameCount) + " frames");
        // A quit requested through Application carries its own code, which replaces the one set so
        // far.
        if (eng::Application::QuitRequested()) exitCode = eng::Application::QuitCode();
    }
    return exitCode;
}
