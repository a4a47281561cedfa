// Reading and writing large objects: the work must grow in proportion to the number of
// members (the reported complexity is O(N)), so that a large answer cannot stall the frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/json.hpp"

namespace {

struct Amounts {
    eng::OrderedMap<std::string, int64_t> byName;
    ZG_JSON_FIELDS(Amounts, byName)
};

std::string ManyMembers(int64_t n) {
    std::string text = R"({"byName":{)";
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}}";
}

void BM_ParseManyMembers(benchmark::State& state) {
    const std::string text = ManyMembers(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseManyMembers)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

void BM_MapRoundTripManyMembers(benchmark::State& state) {
    const std::string text = ManyMembers(state.range(0));
    for (auto _ : state) {
        auto read = eng::FromJsonText<Amounts>(text);
        benchmark::DoNotOptimize(eng::ToJsonText(*read));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapRoundTripManyMembers)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

}  // namespace
