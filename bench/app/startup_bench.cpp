// Start-up of a fresh install to the home screen: the engine, a new preference file, the shipped
// assets, the start-up phases and the scene, the loading screen's frames and the first frame of the home screen,
// offline (no payload key is set, so the login fails at once and the game starts from the
// default record). The clock is a manual one advanced 0.1 s per frame, so the loading screen's
// own waits (a frame and 1.8 s) cost only the frames they span. The target is under 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "game_setup.hpp"
#include "meta/meta_state.hpp"
#include "play/play_state.hpp"
#include "player/session/player_state.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

void ResetAll() {
    ResetMetaState();
    ResetPlayState();
    ResetPlayerState();
    ResetUiFrameworkState();
}

void BM_StartupToHome(benchmark::State& state) {
    const std::filesystem::path prefsFile = std::filesystem::temp_directory_path() / "zg_startup_bench_prefs.sqlite";
    int64_t frames = 0;
    for (auto _ : state) {
        ResetAll();
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        eng::Engine engine(std::move(options));
        std::filesystem::remove(prefsFile);
        eng::Prefs::OpenFile(prefsFile.string());
        eng::Resources::SetAssetFolder(ZG_BENCH_ASSET_DIR);
        eng::Sprites::InstallProvider();
        eng::AudioClips::InstallProvider();
        app::StartGame();
        int n = 0;
        while (GameScreenManager::CurrentScreenType != ScreenType::ScreenHome && n < 1000) {
            engine.StepFrame(0.1);
            ++n;
        }
        engine.StepFrame(0.1);  // the home screen starts
        frames = n + 1;
        eng::Prefs::Close();
        if (GameScreenManager::CurrentScreenType != ScreenType::ScreenHome) state.SkipWithError("home not reached");
    }
    ResetAll();
    std::filesystem::remove(prefsFile);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond);

}  // namespace
