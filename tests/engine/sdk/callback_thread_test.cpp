/*
 * Checks the queue that delivers SDK callbacks: order, delays, exceptions, inline mode and
 * shutdown. Post hands a function to one worker thread, or runs it at once in inline mode, and
 * WaitIdle blocks until the queue is empty, including delayed entries. Callbacks capture locals by
 * reference, so each test waits or destroys the queue before those locals go away.
 */
#include "engine/sdk/callback_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/core/log.hpp"
#include "recorder.hpp"

namespace {

using eng::sdk::CallbackThread;
using eng::sdk::Delivery;
using std::chrono::milliseconds;
using Entries = std::vector<std::string>;

TEST(SdkCallbackThread, RunsByDueTimeThenPostingOrderOffTheCaller) {
    CallbackThread t;
    sdktest::Recorder r;
    // Posted first but due last. The three without a delay keep their posting order and overtake
    // it.
    t.Post([&] { r.Add("late"); }, milliseconds(30));
    t.Post([&] { r.Add("a"); });
    t.Post([&] { r.Add("b"); });
    t.Post([&] { r.Add("c"); });
    ASSERT_TRUE(t.WaitIdle());
    EXPECT_EQ(r.Entries(), (Entries{"a", "b", "c", "late"}));
    EXPECT_TRUE(r.AllOn(t.WorkerId()));
    EXPECT_NE(t.WorkerId(), std::this_thread::get_id());
}

TEST(SdkCallbackThread, ThrowingCallbackIsLoggedAndTheNextStillRuns) {
    eng::LogCapture cap;
    CallbackThread t;
    std::atomic<bool> ran{false};
    // One exception with a message and one that is not a std::exception; each has its own log
    // text, and neither may end the worker.
    t.Post([] { throw std::runtime_error("listener bug"); });
    t.Post([] { throw 42; });
    t.Post([&] { ran = true; });
    ASSERT_TRUE(t.WaitIdle());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(cap.Contains("SDK callback threw: listener bug", eng::LogLevel::Error));
    EXPECT_TRUE(cap.Contains("SDK callback threw an unknown exception", eng::LogLevel::Error));
}

TEST(SdkCallbackThread, InlineDeliveryRunsAtOnceIgnoringTheDelay) {
    CallbackThread t(Delivery::Inline);
    std::thread::id where;
    t.Post([&] { where = std::this_thread::get_id(); }, milliseconds(500));
    // Read without waiting: the callback has already run although the delay was 500 ms.
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(t.WorkerId(), std::thread::id()) << "no worker is started for inline delivery";
}

TEST(SdkCallbackThread, DestroyingDropsPendingCallbacksAndSurvivesSelfDestruction) {
    std::atomic<int> ran{0};
    {
        CallbackThread t;
        // Due in ten seconds, so leaving the scope must drop it rather than wait for it.
        t.Post([&] { ++ran; }, milliseconds(10000));
    }
    EXPECT_EQ(ran, 0);

    // The last owner lets go from inside a callback, as an SDK destroyed by its own listener.
    std::promise<void> done;
    auto* t = new CallbackThread;
    // The pointer is captured by value. After the delete the callback still reads done from its
    // own closure, so the closure has to outlive the object that ran it.
    t->Post([t, &done] {
        delete t;
        done.set_value();
    });
    // The time limit turns a worker that waits for itself into a failed test instead of a hang.
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(SdkCallbackThread, WaitIdleFromItsOwnCallbackRefuses) {
    eng::LogCapture cap;
    CallbackThread t;
    // Starts as true, so the check for false passes only if the inner call really returned false.
    std::atomic<bool> answer{true};
    // The queue cannot become idle while this callback is running, so waiting here could never
    // succeed.
    t.Post([&] { answer = t.WaitIdle(milliseconds(10)); });
    ASSERT_TRUE(t.WaitIdle());
    EXPECT_FALSE(answer);
    EXPECT_TRUE(cap.Contains("WaitIdle called from its own callback", eng::LogLevel::Error));
}

}  // namespace
