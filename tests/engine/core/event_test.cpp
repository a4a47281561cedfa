/*
 * Checks how events treat their listeners: removal by token, changes made while a call is running,
 * throwing callbacks, adds from many threads, and copies. Each test builds its own event, lets the
 * listeners write to a local vector or counter, then compares that record after Invoke. The
 * listeners capture those locals by reference, so the locals must still be alive at the last
 * Invoke.
 */
#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Event_Listeners, TokensRemoveExactlyOneListener) {
    eng::Event<int> ev;
    std::vector<std::string> calls;
    auto same = [&](int v) { calls.push_back("same " + std::to_string(v)); };
    auto t1 = ev.Add(same);
    auto t2 = ev.Add(same);  // an identical callable, added twice
    ev.Add([&](int v) { calls.push_back("other " + std::to_string(v)); });
    EXPECT_TRUE(ev.Remove(t1));
    EXPECT_FALSE(ev.Remove(t1));
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"same 1", "other 1"}));
    EXPECT_TRUE(ev.Remove(t2));
    EXPECT_EQ(ev.Count(), 1u);
    // A null callable gets token 0, which leaves 0 free as the starting value of a token not yet
    // filled in.
    EXPECT_EQ(ev.Add(nullptr), 0u);
}

TEST(Event_Listeners, ChangesDuringInvokeAndThrowingListeners) {
    eng::LogCapture log;
    eng::Event<> ev;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // invoked, after the later Add has stored the real token.
    eng::ListenerToken second = 0;
    ev.Add([&] {
        calls.push_back(1);
        ev.Remove(second);          // not called after its removal
        ev.Add([&] { calls.push_back(9); });  // waits for the next Invoke
    });
    second = ev.Add([&] { calls.push_back(2); });
    ev.Add([] { throw std::runtime_error("listener failed"); });
    ev.Add([&] { calls.push_back(3); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("Event listener threw: listener failed", eng::LogLevel::Error));
}

TEST(Event_Listeners, SyncEventAcceptsListenersFromManyThreads) {
    eng::SyncEvent<int> ev;
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) ev.Add([&](int v) { sum += v; });
        });
    for (auto& th : threads) th.join();
    ev.Invoke(1);
    // 8 threads times 50 adds, each listener adding 1: a single lost registration would give less
    // than 400.
    EXPECT_EQ(sum.load(), 400);
}

}  // namespace

namespace {

TEST(Event_Listeners, ACopyOwnsItsListeners) {
    eng::Event<> original;
    int calls = 0;
    auto token = original.Add([&] { ++calls; });
    eng::Event<> copy = original;
    // The token came from the original, yet it also finds the copied listener; removing that one
    // leaves the original able to raise calls to 1.
    EXPECT_TRUE(copy.Remove(token));
    original.Invoke();
    EXPECT_EQ(calls, 1);
    copy.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
