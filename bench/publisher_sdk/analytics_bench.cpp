// Analytics records: building and queuing 10,000 level records from 4 threads (each record
// captures its context and counts its level in the data pool), reported as records per second;
// and wrapping one full batch (101 records, three levels of JSON encoding).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "publisher_sdk/analytics/log_send_service.hpp"
#include "publisher_sdk/analytics/log_wrapper.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/sdk_state.hpp"

namespace {

using namespace Vesmar::VesmarAnalytics;

// A fresh SDK state on a temporary data folder for one benchmark.
class Installation {
public:
    // The engine member already exists when this body runs. The state is reset before the new data
    // path is set, and the log types are registered last, on the fresh state.
    Installation() {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        // On failure it returns null and folder_ stays empty.
        char pattern[] = "/tmp/sdk_bench_XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        Vesmar::VesmarCore::ResetPublisherSdkState();
        eng::Application::SetDataPath(folder_);
        RegisterLogTypes();
    }
    ~Installation() {
        Vesmar::VesmarCore::ResetPublisherSdkState();
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

private:
    // Members are destroyed after the destructor body, so the engine is still alive during the
    // reset there.
    eng::Engine engine_;
    std::string folder_;
};

void BM_LevelRecordsFromFourThreads(benchmark::State& state) {
    Installation installation;
    constexpr int kThreads = 4, kRecords = 10'000;
    int level = 0;
    for (auto _ : state) {
        // Gives each pass its own level numbers: 100 to 149 in the first, 200 to 249 in the
        // second.
        ++level;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // Captured by value because t changes while earlier threads are still running.
            threads.emplace_back([t, level] {
                for (int i = 0; i < kRecords / kThreads; ++i)
                    std::make_shared<VLevelLog>(level * 100 + i % 50, t % 2 ? "Hard" : "Normal", LevelStatus::Pass,
                                                eng::TimeSpan(0, 1, 0), std::nullopt)
                        ->Send();
            });
        }
        // All threads must finish before the queue is cleared, or late records would carry over
        // into the next pass.
        for (auto& thread : threads) thread.join();
        LogSendService::Instance().WaitingQueue().Clear();
    }
    state.counters["records/s"] = benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
// Wall time is used because the work runs on other threads while the main thread mostly waits in
// join.
BENCHMARK(BM_LevelRecordsFromFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeFullBatch(benchmark::State& state) {
    Installation installation;
    std::vector<std::shared_ptr<IDataLog>> records;
    for (int i = 0; i < 101; ++i)
        records.push_back(std::make_shared<VLevelLog>(i, "Normal", LevelStatus::Pass, eng::TimeSpan(0, 1, 0), std::nullopt));
    const MessageBatch batch(records);
    size_t bytes = 0;
    for (auto _ : state) {
        BatchWrapper wrapped = batch.Wrap();
        bytes = wrapped.data.size();
        benchmark::DoNotOptimize(wrapped.data.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeFullBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
