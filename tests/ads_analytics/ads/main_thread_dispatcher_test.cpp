// The main-thread queue: posts from any thread, the drain policy (what is queued at the start of
// a frame's drain runs in order; what a drained action posts waits a frame), routines on the
// dispatcher's node, and posts made before the dispatcher exists.

#include "ads_analytics/ads/main_thread_dispatcher.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ads_analytics/ads_analytics_state.hpp"
#include "engine/core/main_thread.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

// Queues closures on the dispatcher, steps frames by hand and reads the shared journal `j` to
// learn in which frame and order they ran. Posting goes through static calls, so the queue belongs
// to the class and not to a test; it is reset after the engine starts and again before the engine
// stops.
class DispatcherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAdsAnalyticsState();
    }
    void TearDown() override {
        ResetAdsAnalyticsState();
        EngineTest::TearDown();
    }
};

TEST_F(DispatcherTest, PostsFromOtherThreadsRunOnTheMainThreadInOrder) {
    MainThreadDispatcher::Post([this] { j.push_back("before the dispatcher"); });
    MainThreadDispatcher::Instance();
    std::vector<bool> onMain;
    std::thread worker([&] {
        // `i` is captured by value because the closures run after this loop and its thread have
        // ended.
        for (int i = 0; i < 3; ++i)
            MainThreadDispatcher::Post([&, i] {
                j.push_back("worker " + std::to_string(i));
                onMain.push_back(eng::MainThread::IsCurrent());
            });
    });
    // Joining before the step puts the three posts in the queue ahead of the drain, and lets the
    // test read `j` and `onMain` without a lock.
    worker.join();
    EXPECT_TRUE(j.empty()) << "nothing runs before the frame";
    Step();
    EXPECT_EQ(j, (testsupport::Journal{"before the dispatcher", "worker 0", "worker 1", "worker 2"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, WhatADrainedActionPostsWaitsForTheNextFrame) {
    MainThreadDispatcher::Instance();
    MainThreadDispatcher::Post([this] {
        j.push_back("first");
        MainThreadDispatcher::Post([this] { j.push_back("posted by first"); });
    });
    // The throwing action sits between two good ones: the drain logs it and still runs "second" in
    // the same frame.
    MainThreadDispatcher::Post([] { throw std::runtime_error("broken"); });
    MainThreadDispatcher::Post([this] { j.push_back("second"); });
    eng::LogCapture log;
    Step();
    EXPECT_EQ(j, (testsupport::Journal{"first", "second"}));
    EXPECT_TRUE(log.Contains("MainThreadDispatcher action threw: broken", eng::LogLevel::Error));
    Step();
    EXPECT_EQ(j.back(), "posted by first");
}

// The coroutine keeps the reference across its wait, so the journal has to outlive the routine.
eng::Routine WaitThenNote(testsupport::Journal& j) {
    j.push_back("routine started");
    co_await eng::WaitForSecondsRealtime(0.1);
    j.push_back("routine done");
}

TEST_F(DispatcherTest, ARoutineStartsOnTheDispatcherAndEndsWithIt) {
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    EXPECT_EQ(MainThreadDispatcher::Instance(), dispatcher) << "one dispatcher";
    MainThreadDispatcher::PostRoutine([this] { return WaitThenNote(j); });
    Step();
    EXPECT_EQ(j, (testsupport::Journal{"routine started"}));
    // Ten frames of 0.02 s make 0.2 s, past the routine's 0.1 s wait.
    Steps(10, 0.02);
    EXPECT_EQ(j.back(), "routine done");

    MainThreadDispatcher::PostRoutine([this] { return WaitThenNote(j); });
    Step();
    eng::Destroy(dispatcher->GetNode());
    // The same 0.2 s would have finished the wait, so a last entry of "routine started" means the
    // routine died with the node.
    Steps(10, 0.02);
    EXPECT_EQ(j.back(), "routine started") << "ended with its host";
}

}  // namespace
