// Concurrency utilities: per-key re-entrant locks, the whole-table lock, the concurrent map's
// compute operations, the queues and the singletons. Run these under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "publisher_sdk/core/vcomponent_singleton.hpp"
#include "publisher_sdk/core/vconcurrent_dict.hpp"
#include "publisher_sdk/core/vqueue.hpp"
#include "publisher_sdk/core/vsingleton.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;
using namespace std::chrono_literals;

using sdktest::Eventually;

// Each thread adds 1000 to "same" and spreads another 1000 over three keys (334, 333 and 333), so
// both sums are 2000 only if no read-modify-write is lost.
TEST(SdkConcurrency, ComputeIncrementsFromTwoThreadsSumExactly) {
    VConcurrentDict<std::string, int> counts;
    auto work = [&] {
        for (int i = 0; i < 1000; ++i) {
            counts.Compute("same", [](bool present, int value) { return present ? value + 1 : 1; });
            // Ignores the presence flag and so relies on an absent key handing the function a
            // value-initialised int, 0.
            counts.Compute("t" + std::to_string(i % 3), [](bool, int value) { return value + 1; });
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counts.Get("same"), 2000);
    EXPECT_EQ(counts.Get("t0") + counts.Get("t1") + counts.Get("t2"), 2000);
}

// The key goes from "x" to "xy" through the nested calls, then the outer result "mine" is stored
// last and replaces both. Without a re-entrant key lock the inner Set would block on its own
// thread.
TEST(SdkConcurrency, AStoreInsideComputeReentersTheKeyAndTheFunctionsResultWins) {
    VConcurrentDict<std::string, std::string> map;
    const std::string result = map.Compute("k", [&](bool, const std::string&) {
        map.Set("k", "x");
        EXPECT_EQ(map.Get("k"), "x");
        map.Compute("k", [](bool present, const std::string& v) { return present ? v + "y" : "?"; });
        return std::string("mine");
    });
    EXPECT_EQ(result, "mine");
    EXPECT_EQ(map.Get("k"), "mine");
}

TEST(SdkConcurrency, NullResultsRemoveAndValueResultsAreAlwaysStored) {
    VConcurrentDict<int, int> values;
    values.Compute(1, [](bool, int) { return 0; });
    EXPECT_TRUE(values.ContainsKey(1)) << "0 is a value, not null";

    VConcurrentDict<int, std::shared_ptr<int>> refs;
    refs.Set(1, std::make_shared<int>(5));
    refs.Compute(1, [](bool, const std::shared_ptr<int>&) { return std::shared_ptr<int>(); });
    EXPECT_FALSE(refs.ContainsKey(1));
    // The flag true says that the key was absent, not that something was stored; callers must not
    // read it as proof that the key now exists.
    auto absent = refs.ComputeIfAbsent(2, [] { return std::shared_ptr<int>(); });
    EXPECT_TRUE(absent.first);
    EXPECT_FALSE(refs.ContainsKey(2)) << "a null result of ComputeIfAbsent is not stored";

    int calls = 0;
    // The comma expression counts the call and then returns v. The final check that calls is still
    // 0 proves that neither this function nor the ComputeIfAbsent one below ran.
    auto missing = values.ComputeIfPresent(7, [&](int v) { return ++calls, v; });
    EXPECT_FALSE(missing.first);
    values.Set(7, 3);
    auto present = values.ComputeIfAbsent(7, [&] { return ++calls; });
    EXPECT_EQ(present, (std::pair<bool, int>{false, 3}));
    auto changed = values.ComputeIfPresent(7, [](int v) { return v * 10; });
    // The pair carries the new value, 3 * 10 = 30. VDataPool's ComputeIfPresent differs: it hands
    // back the previous value.
    EXPECT_EQ(changed, (std::pair<bool, int>{true, 30}));
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(values.Get(99), std::out_of_range);
}

TEST(SdkConcurrency, AThrowingFunctionReleasesTheKey) {
    VConcurrentDict<std::string, int> map;
    EXPECT_THROW(map.Compute("k", [](bool, int) -> int { throw std::runtime_error("no"); }), std::runtime_error);
    // The second Compute must come from another thread, because the first thread could re-enter a
    // key that was never released. A leaked lock would show as a join that never returns.
    std::thread other([&] { map.Compute("k", [](bool, int) { return 4; }); });
    other.join();
    EXPECT_EQ(map.Get("k"), 4);
}

TEST(SdkConcurrency, KeyLocksAreReentrantForTheirOwnerOnly) {
    LockMap<std::string> locks;
    auto outer = locks.Lock("a");
    auto inner = locks.Lock("a");
    // Probes from a fresh thread, since the test's own thread would succeed by re-entry. The key
    // handle is local to that thread, so a successful probe gives the key up again when it ends.
    auto otherThreadTakes = [&](const std::string& key) {
        bool taken = false;
        std::thread t([&] {
            LockKey<std::string> k;
            taken = locks.TryLock(key, k);
        });
        t.join();
        return taken;
    };
    EXPECT_FALSE(otherThreadTakes("a"));
    EXPECT_TRUE(otherThreadTakes("b"));
    // The owner holds two levels; this takes them to one, and only the second Dispose opens the
    // key to others.
    inner.Dispose();
    EXPECT_FALSE(otherThreadTakes("a")) << "one level is still held";
    outer.Dispose();
    EXPECT_TRUE(otherThreadTakes("a"));
}

// The flag release is used twice: true lets the key holder finish, and setting it back to false
// lets the table-lock thread finish.
TEST(SdkConcurrency, AWholeTableLockWaitsForHeldKeysAndKeepsNewHoldersOut) {
    LockMap<std::string> locks;
    std::atomic<bool> release{false}, holding{false}, allHeld{false};
    std::thread holder([&] {
        auto key = locks.Lock("a");
        holding = true;
        while (!release) std::this_thread::yield();
        auto again = locks.Lock("a");  // the holder re-enters while the table lock is wanted
    });
    // The table lock is requested only once "a" is surely held, so LockAll has to wait.
    ASSERT_TRUE(Eventually([&] { return holding.load(); }));
    std::thread all([&] {
        auto everything = locks.LockAll();
        allHeld = true;
        while (release) std::this_thread::yield();  // hold until the test lets go
    });
    // Once the table lock is wanted, a new key cannot be taken.
    ASSERT_TRUE(Eventually([&] {
        // A new handle for each poll, so a probe that succeeds too early frees "b" again at the
        // end of the scope. Keeping it would make the table lock wait on this thread.
        LockKey<std::string> probe;
        return !locks.TryLock("b", probe);
    }));
    // New keys are already refused while the table lock is still waiting for "a"; being wanted and
    // being held are separate states.
    EXPECT_FALSE(allHeld.load());
    release = true;
    // This must be seen before release is reset, as it shows that the holder has already left its
    // loop and let go of "a".
    ASSERT_TRUE(Eventually([&] { return allHeld.load(); }));
    holder.join();
    release = false;
    all.join();
    LockKey<std::string> after;
    EXPECT_TRUE(locks.TryLock("b", after));
}

TEST(SdkConcurrency, ClearWaitsForAKeyAnotherThreadHolds) {
    VConcurrentDict<std::string, int> map;
    map.Set("other", 1);
    std::atomic<bool> inside{false}, release{false}, cleared{false};
    std::thread computing([&] {
        map.Compute("k", [&](bool, int) {
            inside = true;
            while (!release) std::this_thread::yield();
            return 7;
        });
    });
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    std::thread clearing([&] {
        map.Clear();
        cleared = true;
    });
    // Gives Clear time to finish wrongly. If the clearing thread starts late the check merely
    // proves less; it cannot fail falsely.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(cleared.load()) << "Clear must wait for the held key";
    release = true;
    computing.join();
    clearing.join();
    EXPECT_TRUE(cleared.load());
    // Had the clear run before the compute stored 7, "k" would remain and the count would be 1.
    EXPECT_EQ(map.Count(), 0u) << "the computed value was stored before the clear";
}

TEST(SdkConcurrency, QueuesDrainInOrderAndTheLimitQueueHoldsOneAboveItsCap) {
    // With a cap of 2 three items stay: "a", "b" and "c" fit, and "d" pushes out "a".
    VLimitQueue<std::string> limited(2);
    for (const char* item : {"a", "b", "c", "d"}) limited.Enqueue(item);
    EXPECT_EQ(limited.ToArray(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(limited.Count(), 3u) << "ToArray leaves the items queued";

    VQueue<int> queue;
    queue.EnqueueAll({1, 2, 3});
    int first = 0;
    ASSERT_TRUE(queue.TryPeek(first));
    EXPECT_EQ(first, 1);
    // Clear hands back what it removed, still in order; the 1 is included because TryPeek did not
    // take it out.
    EXPECT_EQ(queue.Clear(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.TryDequeue(first));
}

// Counts its constructions, so a second instance made in a race is visible even if the pointers
// happened to agree.
struct Counted {
    static inline std::atomic<int> made{0};
    Counted() {
        ++made;
        std::this_thread::sleep_for(1ms);  // widen the window in which other threads arrive
    }
};

TEST(SdkConcurrency, ASingletonIsMadeOnceWhenManyThreadsAskAtOnce) {
    VSingleton<Counted>::ResetForTests();
    Counted::made = 0;
    std::vector<std::thread> threads;
    // Sized up front so that each thread writes only its own slot and the vector needs no lock.
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &VSingleton<Counted>::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::made.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    VSingleton<Counted>::ResetForTests();
}

class Keeper : public VComponentSingleton<Keeper> {};

class SdkComponentSingleton : public sdktest::SdkTest {
protected:
    // The singleton is reset before the base fixture ends, so no later test meets a component of
    // this one.
    void TearDown() override {
        Keeper::ResetForTests();
        SdkTest::TearDown();
    }
};

TEST_F(SdkComponentSingleton, LivesOnTheHostAndADuplicateDestroysItself) {
    Keeper::ResetForTests();
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetNode(), VGameObj::Instance()->GetNode());
    EXPECT_EQ(Keeper::Instance(), keeper);
    // The singleton already exists, so the newcomer marks itself for destruction while being
    // added; the pointer is still returned and is read only before the engine step.
    Keeper* duplicate = eng::Node::Create("elsewhere")->AddComponent<Keeper>();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_TRUE(duplicate->IsBeingDestroyed());
    Step();
    EXPECT_EQ(Keeper::Instance(), keeper);
}

}  // namespace
