// Writing the SDK's data pool at a stop, for 1,000, 10,000 and 100,000 keys (each value a small
// JSON text, as the analytics counters store). The time should grow in line with the key
// count: the Complexity line reports the fitted order.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/sdk_state.hpp"

namespace {

using namespace Vesmar::VesmarCore;

void BM_SaveData(benchmark::State& state) {
    char pattern[] = "/tmp/sdk_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ResetPublisherSdkState();
    eng::Engine engine;
    eng::Application::SetDataPath(pattern);
    auto& pool = VDataPool::Instance();
    const int64_t keys = state.range(0);
    for (int64_t i = 0; i < keys; ++i) pool.Save("Play_Count_Level_" + std::to_string(i) + "_Difficulty_Normal", i);
    for (auto _ : state) benchmark::DoNotOptimize(pool.SaveData());
    state.SetComplexityN(keys);
    state.counters["keys/s"] = benchmark::Counter(double(keys), benchmark::Counter::kIsIterationInvariantRate);
    ResetPublisherSdkState();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_SaveData)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
