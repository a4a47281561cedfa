// A job that throws anything (a std exception or any other value) is logged with its name, and
// the next job still runs.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/threads/main_thread_queue.hpp"
#include "engine/threads/thread_pool.hpp"
#include "testsupport/raises.hpp"

namespace {

TEST(Threads_JobGuard, AnythingAJobThrowsIsLoggedWithItsNameAndTheNextJobRuns) {
    eng::MainThread::Claim();
    // `run` posts the throwing job, then one that sets `next`, and runs both.
    struct Case {
        const char* name;
        std::function<void(const std::function<void()>&, std::atomic<bool>&)> run;
        const char* logged;
    };
    const Case cases[] = {
        {"main-thread queue item",
         [](const std::function<void()>& raise, std::atomic<bool>& next) {
             eng::MainThreadQueue queue;
             queue.Post(raise);
             queue.Post([&] { next = true; });
             queue.Drain();
         },
         "Main-thread job"},
        {"thread-pool job",
         [](const std::function<void()>& raise, std::atomic<bool>& next) {
             eng::ThreadPool pool(1, "loader");
             pool.Post(raise);
             pool.Post([&] { next = true; });
             pool.WaitIdle();
         },
         "loader: job "},
    };
    for (const auto& tc : cases)
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(tc.name) + ", " + raise.name);
            eng::LogCapture log;
            std::atomic<bool> next{false};
            EXPECT_NO_THROW(tc.run(raise.fn, next));
            EXPECT_TRUE(next.load());
            EXPECT_TRUE(log.Contains(tc.logged, eng::LogLevel::Error));
            EXPECT_TRUE(log.Contains(raise.logged, eng::LogLevel::Error));
        }
}

}  // namespace
