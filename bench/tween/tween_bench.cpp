// One frame of tween stepping: N running tweens on N nodes (moves, scales, punches and
// getter/setter floats, endless yoyo loops so that none finishes), plus the empty frame's cost.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/scene.hpp"
#include "engine/tween/tweening.hpp"

namespace {

void BM_FrameWithRunningTweens(benchmark::State& state) {
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count));
    eng::Node* root = eng::Node::Create("root");
    for (int i = 0; i < count; ++i) {
        eng::Node* n = root->CreateChild("n" + std::to_string(i));
        eng::Tween t;
        switch (i % 4) {
            case 0: t = eng::Tweens::LocalMove(n, {10, 20, 0}, 1.5f); break;
            case 1: t = eng::Tweens::Scale(n, 1.2f, 0.8f); break;
            case 2: t = eng::Tweens::PunchScale(n, {0.3f, 0.3f, 0.3f}, 0.5f, 2, 1); break;
            default: {
                float* v = &values[static_cast<size_t>(i)];
                t = eng::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 2.0f).SetTarget(n);
            }
        }
        t.SetLoops(-1, eng::LoopType::Yoyo).SetEase(eng::Ease::OutCubic);
    }
    engine.StepFrame(1.0 / 60.0);
    for (auto _ : state) engine.StepFrame(1.0 / 60.0);
    state.counters["tweens"] = eng::Tweens::ActiveCount();
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
