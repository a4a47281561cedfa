// Drawing cost of the window, software renderer, under a virtual display:
//
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x1024x24" build/bench/window/bench_window
//
// BM_DrawBusiestFrame: one frame of the busiest screen there is (the showcase loading layout
// with its art, and a popup over it), drawn and presented. BM_LoopAtTargetRate: the whole frame
// loop in the window for 10 seconds at the target of 60 frames per second; it reports the frames
// run, the longest frame interval and the frames that came later than 1.5 target intervals
// (and the index of the first of them: early ones are the caches warming up).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/board2d/sprite.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "engine/window/window.hpp"
#include "showcase_scene.hpp"

namespace {

std::unique_ptr<eng::Window> OpenWindow(eng::Engine& engine) {
    eng::Resources::SetAssetFolder(ZG_ASSET_DIR);
    eng::Sprites::InstallProvider();
    eng::WindowOptions options;
    options.software = true;
    std::string error;
    return eng::Window::Open(engine, options, error);
}

void BM_DrawBusiestFrame(benchmark::State& state) {
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    auto window = OpenWindow(engine);
    if (!window) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    showcase::BuildLoading(0.62f);
    showcase::BuildPopup();
    engine.RunFrames(3);  // caches warm: textures and text lines
    for (auto _ : state) {
        window->Draw();
        window->Present();
    }
}
BENCHMARK(BM_DrawBusiestFrame)->Unit(benchmark::kMillisecond);

void BM_LoopAtTargetRate(benchmark::State& state) {
    for (auto _ : state) {
        eng::Engine engine;
        auto window = OpenWindow(engine);
        if (!window) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        showcase::BuildLoading(0.62f);
        showcase::BuildPopup();
        using Clock = std::chrono::steady_clock;
        Clock::time_point last{};
        double longest = 0;
        int late = 0, frame = 0, firstLate = 0;
        engine.AddFrameHook(eng::FramePhase::EndOfFrame, [&] {
            const auto now = Clock::now();
            if (last != Clock::time_point{}) {
                const double dt = std::chrono::duration<double>(now - last).count();
                longest = std::max(longest, dt);
                late += dt > 1.5 / 60.0;
                if (dt > 1.5 / 60.0 && firstLate == 0) firstLate = frame;
            }
            last = now;
            ++frame;
        });
        engine.Run(0, 10.0);
        state.counters["frames"] = static_cast<double>(engine.GetTime().frameCount);
        state.counters["longest_ms"] = longest * 1000;
        state.counters["late_frames"] = late;
        state.counters["first_late_frame"] = firstLate;
        window.reset();
    }
}
BENCHMARK(BM_LoopAtTargetRate)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
