/*
 * Covers a queue that takes jobs from any thread and runs them on the main thread when it is
 * drained. A drain works on the batch present when it starts and returns how many jobs it ran,
 * counting those that threw. Once attached to an engine, the queue is drained as part of each
 * frame. Several tests capture the log, because refusals and job errors are reported there and not
 * thrown.
 */
#include "engine/threads/main_thread_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/scene/clock.hpp"

namespace {

// Each job appends its index to the list of the thread that posted it. Comparing every list with 0
// to 9999 then exposes lost, repeated and reordered jobs alike, over 80000 jobs in all.
TEST(Threads_MainThreadQueue, ManyPostingThreadsLoseNothingAndKeepEachThreadsOrder) {
    eng::MainThread::Claim();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 10000;
    eng::MainThreadQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // written by jobs, on this thread only
    std::atomic<int> finished{0};

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
            // Raised only after the thread's last post, so when the count reaches 8 nothing more
            // will be posted.
            ++finished;
        });
    // Drain while the posters run, so swaps race with appends.
    while (finished.load() < kThreads) queue.Drain();
    for (auto& p : posters) p.join();
    // The last posts can arrive after the loop's final drain has taken its batch, so one more
    // drain collects them.
    queue.Drain();

    EXPECT_EQ(queue.PendingCount(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(Threads_MainThreadQueue, JobsPostedDuringADrainRunInTheNextDrain) {
    eng::MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("a");
        // Posted while the batch of a and b is running, so c must wait. If it joined the current
        // batch, a job that posts itself again would keep the drain from ever ending.
        queue.Post([&] { ran.push_back("c"); });
        EXPECT_EQ(queue.Drain(), 0u) << "a nested drain must not run anything";
    });
    queue.Post([&] { ran.push_back("b"); });

    eng::LogCapture log;
    // Only a and b count. The nested call ran nothing and left a warning in the log.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains("own jobs", eng::LogLevel::Warning));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Threads_MainThreadQueue, AThrowingJobIsLoggedAndTheRestStillRun) {
    eng::MainThreadQueue queue;
    int after = 0;
    queue.Post([] { throw std::runtime_error("bad callback"); });
    // An int carries no message, so the log can only call it an unknown exception.
    queue.Post([] { throw 7; });
    queue.Post([&] { ++after; });
    eng::LogCapture log;
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("bad callback", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("unknown exception", eng::LogLevel::Error));
}

TEST(Threads_MainThreadQueue, DrainIsRefusedOffTheMainThread) {
    eng::MainThread::Claim();
    eng::MainThreadQueue queue;
    bool ran = false;
    queue.Post([&] { ran = true; });
    eng::LogCapture log;
    // A start value other than 0 shows that the refused drain really returned 0.
    size_t count = 99;
    // Joined at once, so the plain variables can be read without further locking.
    std::thread([&] { count = queue.Drain(); }).join();
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("MainThreadQueue::Drain", eng::LogLevel::Error));
    // The refused drain must leave the job in the queue, so the main thread can still run it.
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_TRUE(ran);
}

TEST(Threads_MainThreadQueue, AttachedQueueDrainsInEarlyUpdateBeforePerFrameSteps) {
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    auto queue = std::make_unique<eng::MainThreadQueue>();
    queue->Attach(engine);
    std::vector<std::string> order;
    engine.AddFrameHook(eng::FramePhase::Input, [&] { order.push_back("input"); });
    engine.AddFrameHook(eng::FramePhase::BeforeUpdate, [&] { order.push_back("update"); });

    // Posting from another thread and joining before the frame makes sure the job is pending when
    // the frame starts.
    std::thread([&] { queue->Post([&] { order.push_back("job"); }); }).join();
    engine.StepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "job", "update"}));

    // The hook outlives the queue harmlessly.
    queue->Post([&] { order.push_back("never"); });
    // The pending job is discarded with the queue, so "never" must not appear in the next frame's
    // order.
    queue.reset();
    order.clear();
    engine.StepFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update"}));
}

}  // namespace
