// Entry point: runs the start-up phases, builds the scene and drives the frame loop.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app_options.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/http/http_client.hpp"
#include "engine/scene/scene.hpp"
#include "engine/threads/main_thread_queue.hpp"
#include "game_setup.hpp"

namespace {

std::atomic<bool> g_quitSignal{false};

extern "C" void OnQuitSignal(int) { g_quitSignal.store(true); }

}  // namespace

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

    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    int exitCode = 0;
    {
        // The services' state set below belongs to the engine: the preference file is saved
        // and closed when it goes, after its scene.
        eng::Engine engine;
        if (!options.dataFolder.empty()) eng::Application::SetDataPath(options.dataFolder);
        if (!options.assetFolder.empty()) eng::Resources::SetAssetFolder(options.assetFolder);
        eng::Sprites::InstallProvider();
        eng::AudioClips::InstallProvider();
        if (!options.headless) eng::Log::Info("No desktop window is available yet; running headless");

        std::filesystem::path prefsFile = std::filesystem::path(eng::Application::DataPath()) / "prefs.sqlite";
        if (!eng::Prefs::OpenFile(prefsFile.string()))
            eng::Log::Warning("Preference store could not be opened at " + prefsFile.string() + "; using memory only");

        eng::MainThreadQueue::Default().Attach(engine);
        engine.AddFrameHook(eng::FramePhase::Input, [&engine] {
            if (g_quitSignal.load() || eng::Application::QuitRequested()) engine.RequestQuit();
        });
        engine.AddApplicationListener([](eng::AppEvent event, bool value) {
            if ((event == eng::AppEvent::Pause && value) || event == eng::AppEvent::Quit) eng::Prefs::Save();
        });

        eng::Log::Info("Seating puzzle " + eng::Application::Version() + " starting; data folder " +
                       eng::Application::DataPath() + ", assets " + eng::Resources::AssetFolder().string());
        app::InstallLayerHooks();
        app::RegisterStartupHooks();
        eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
        eng::StartupHooks::Run(eng::StartupPhase::BeforeSceneLoad);
        app::BuildScene();
        eng::StartupHooks::Run(eng::StartupPhase::AfterSceneLoad);

        engine.Run(options.maxFrames, options.maxSeconds);
        eng::HttpClient::AbortAll();  // requests still in flight end now
        eng::Log::Info("Stopped after " + std::to_string(engine.GetTime().frameCount) + " frames");
        if (eng::Application::QuitRequested()) exitCode = eng::Application::QuitCode();
    }
    return exitCode;
}
