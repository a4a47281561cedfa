/*
 * Checks that thread ids are stable within a thread and distinct between threads, and that the
 * spin lock really excludes other threads.
 */
#include "engine/threads/thread_id.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/threads/spin_lock.hpp"

namespace {

TEST(Threads_ThreadId, StablePerThreadDistinctAcrossThreadsAndPrintable) {
    const eng::ThreadId mine = eng::CurrentThreadId();
    EXPECT_FALSE(mine.IsNull());
    EXPECT_EQ(mine, eng::CurrentThreadId());

    std::vector<eng::ThreadId> others(6);
    std::vector<std::thread> threads;
    // The vector already has its full size, so each thread writes only its own element and nothing
    // is reallocated.
    for (size_t i = 0; i < others.size(); ++i)
        threads.emplace_back([&others, i] { others[i] = eng::CurrentThreadId(); });
    for (auto& t : threads) t.join();
    std::set<eng::ThreadId> all(others.begin(), others.end());
    all.insert(mine);
    // Six threads plus this one. Some may end before others start, so an id must not be given out
    // again when its thread ends.
    EXPECT_EQ(all.size(), 7u);

    std::ostringstream text;
    text << eng::ThreadId(12) << " " << eng::ThreadId();
    EXPECT_EQ(text.str(), "#12 #none");
}

TEST(Threads_SpinLock, KeepsOutOtherThreads) {
    eng::SpinLock lock;
    long counter = 0;  // deliberately not atomic
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                std::lock_guard guard(lock);
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    // 4 threads times 20000 steps. Two threads inside the lock at once could lose an increment and
    // leave the sum short.
    EXPECT_EQ(counter, 80000);
    EXPECT_TRUE(lock.TryLock());
    // The lock is not recursive: a second try fails even on the thread that holds it, so one
    // unlock is enough.
    EXPECT_FALSE(lock.TryLock());
    lock.Unlock();
}

}  // namespace
