/*
 * Checks that a LogCapture records the lines logged while it is alive, with their levels,
 * including under nesting and from several threads.
 */
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Log_Capture, RecordsLevelsAndNests) {
    eng::LogCapture outer;
    eng::Log::Info("first");
    {
        eng::LogCapture inner;
        eng::Log::Warning("second");
        eng::Log::Error("third");
        // The inner capture opened after "first" was logged, so it holds two lines; the outer one
        // receives those two as well.
        EXPECT_EQ(inner.Lines().size(), 2u);
    }
    EXPECT_EQ(outer.Texts(eng::LogLevel::Info), std::vector<std::string>{"first"});
    EXPECT_TRUE(outer.Contains("second", eng::LogLevel::Warning));
    EXPECT_FALSE(outer.Contains("second", eng::LogLevel::Error));
    EXPECT_EQ(outer.Count(eng::LogLevel::Error), 1u);
}

TEST(Log_Capture, ErrorOnceLogsOnlyTheFirstTime) {
    eng::LogCapture cap;
    // The first argument is the key that marks the message as already logged, so three calls leave
    // one line.
    for (int i = 0; i < 3; ++i) eng::Log::ErrorOnce("log_test.once", "only once");
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1u);
}

TEST(Log_Capture, SafeFromManyThreads) {
    eng::LogCapture cap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) eng::Log::Info("line");
        });
    for (auto& th : threads) th.join();
    // 8 threads times 200 lines; a lost line would lower the count.
    EXPECT_EQ(cap.Count(eng::LogLevel::Info), 1600u);
}

}  // namespace
