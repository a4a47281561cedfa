// One frame of a busy scene: 1,000 active nodes with 3 stepping components each and 1,000
// suspended routines waiting on scaled time.

#include <benchmark/benchmark.h>

#include "engine/scene/scene.hpp"

namespace {

// Builds the whole scene before timing, then measures nothing but repeated frame steps. Two
// component types do a trivial amount of work in different frame hooks, and a third only owns a
// sleeping routine, so the result is mostly the engine's own dispatch cost.
class Spinner : public eng::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += static_cast<float>(eng::Time::DeltaTime()); }
};

class Late : public eng::Component {
public:
    int frames = 0;

protected:
    void LateUpdate() override { ++frames; }
};

class Idle : public eng::Component {
public:
    // At 1/60 s a frame this wait needs 60 billion frames, so no routine finishes during a run.
    static eng::Routine Sleep() { co_await eng::WaitForSeconds(1e9); }
};

void BM_FrameWith1000NodesAnd1000Routines(benchmark::State& state) {
    
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    eng::Node* root = eng::Node::Create("root");
    for (int i = 0; i < 1000; ++i) {
        eng::Node* n = root->CreateChild("n" + std::to_string(i));
        n->AddComponent<Spinner>();
        n->AddComponent<Late>();
        n->AddComponent<Idle>()->StartRoutine(Idle::Sleep());
    }
    // Keeps one-off start work out of the measured frames.
    engine.StepFrame(1.0 / 60.0);  // starts
    for (auto _ : state) engine.StepFrame(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(engine.Routines().ActiveCount());
}
BENCHMARK(BM_FrameWith1000NodesAnd1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
