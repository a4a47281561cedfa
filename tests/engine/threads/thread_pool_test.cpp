/*
 * Tests a pool of worker threads: running jobs, waiting for idle, and above all the ways it can
 * shut down. Jobs are held at a gate so that a test can fix which ones are running and which are
 * queued before it calls Shutdown. Because Shutdown blocks until running jobs end, it is often
 * called from a helper thread while the test thread opens the gate. A post returns a job id, or 0
 * once the pool refuses work, and the tests use that 0 to see that shutdown has begun.
 */
#include "engine/threads/thread_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/log.hpp"

namespace {

// A gate that jobs wait on until the test opens it.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        // The gate stays open for good, so a job that arrives later passes straight through.
        open_ = true;
        cv_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The condition covers both a gate opened before the wait began and a wake-up without a
        // notification.
        cv_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

TEST(Threads_ThreadPool, RunsEveryJobOnItsWorkersAndWaitsForIdle) {
    eng::ThreadPool pool(4);
    EXPECT_EQ(pool.WorkerCount(), 4u);
    std::atomic<int> done{0};
    // Guards `threads`, which the workers fill. `ids` needs no lock because only the posting
    // thread touches it.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::set<eng::JobId> ids;
    for (int i = 0; i < 1000; ++i) {
        eng::JobId id = pool.Post([&] {
            EXPECT_TRUE(pool.IsWorkerThread());
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            ++done;
        });
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    // After this no job is running, so the results can be read without the mutex.
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 1000);
    EXPECT_EQ(ids.size(), 1000u);
    // Waiting must not make the calling thread help with the jobs.
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    EXPECT_FALSE(pool.IsWorkerThread());
    EXPECT_GE(eng::ThreadPool::DefaultWorkerCount(), 3u);
}

// A shutdown mode and how many of the five queued jobs should run under it.
struct ShutdownCase {
    eng::ThreadPool::QueuedJobs mode;
    int expectedQueuedRuns;
};
// GoogleTest finds this by argument lookup and uses it to show the parameter in its messages.
void PrintTo(const ShutdownCase& c, std::ostream* os) {
    *os << (c.mode == eng::ThreadPool::QueuedJobs::Drop ? "drop queued jobs" : "run queued jobs");
}

class Threads_ThreadPoolShutdown : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(Threads_ThreadPoolShutdown, FinishesJobsInFlightAndRunsOrDropsQueuedOnes) {
    eng::ThreadPool pool(2);
    Gate gate;
    std::atomic<int> started{0}, inFlightDone{0}, queuedDone{0};
    for (int i = 0; i < 2; ++i)
        pool.Post([&] {
            ++started;
            gate.Wait();
            ++inFlightDone;
        });
    while (started.load() < 2) std::this_thread::yield();
    // Both workers are held at the gate by now, so these five are certain to stay queued.
    for (int i = 0; i < 5; ++i) pool.Post([&] { ++queuedDone; });
    EXPECT_EQ(pool.QueuedCount(), 5u);

    // Runs on a helper thread because Shutdown waits for the two held jobs, and only this thread
    // opens the gate. The loop below may get a few empty jobs accepted before shutdown begins;
    // they do not touch the counters.
    std::thread stopper([&] { pool.Shutdown(GetParam().mode); });
    // Once shutdown has begun, posting is refused.
    eng::LogCapture log;
    while (pool.Post([] {}) != 0) std::this_thread::yield();
    EXPECT_TRUE(log.Contains("shut down", eng::LogLevel::Warning));
    // Opened only once posting is refused. Any earlier, the workers could run queued jobs before
    // shutdown began, and the Drop case would count more than 0.
    gate.Open();
    stopper.join();

    EXPECT_EQ(inFlightDone.load(), 2);
    EXPECT_EQ(queuedDone.load(), GetParam().expectedQueuedRuns);
    EXPECT_EQ(pool.QueuedCount(), 0u);
    EXPECT_EQ(pool.Post([] {}), 0u);
    pool.Shutdown();  // a second shutdown does nothing
}

INSTANTIATE_TEST_SUITE_P(Modes, Threads_ThreadPoolShutdown,
                         ::testing::Values(ShutdownCase{eng::ThreadPool::QueuedJobs::Drop, 0},
                                           ShutdownCase{eng::ThreadPool::QueuedJobs::Run, 5}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // text with spaces from PrintTo cannot serve here.
                             return param.param.mode == eng::ThreadPool::QueuedJobs::Drop ? "DropQueued" : "RunQueued";
                         });

// Shutdown with a job in flight that waits on `gate` and returns once that job has started.
void StartGatedJob(eng::ThreadPool& pool, Gate& gate, std::atomic<bool>& finished) {
    // A local is enough, because this function waits until the job has set it. The job keeps using
    // `gate` and `finished` afterwards, so the caller must see it finish before those go out of
    // scope.
    std::atomic<bool> started{false};
    pool.Post([&] {
        started = true;
        gate.Wait();
        finished = true;
    });
    while (!started.load()) std::this_thread::yield();
}

TEST(Threads_ThreadPool, DroppedJobsReleaseTheirCapturesOutsideThePoolsLock) {
    eng::ThreadPool pool(1);
    Gate gate;
    std::atomic<bool> finished{false};
    // Occupies the only worker, so the job posted below stays queued until shutdown drops it.
    StartGatedJob(pool, gate, finished);

    // A queued job whose capture uses the pool when it is released, as a job holding the last
    // reference to an object that posts its own clean-up would. The use runs on a helper thread,
    // so that a release under the pool's lock shows as a wait instead of a deadlock.
    struct Capture {
        eng::ThreadPool& pool;
        std::future<eng::JobId>& use;
        std::atomic<bool>& released;
        bool& usable;
        ~Capture() {
            pool.Shutdown();  // on the thread that is shutting down: returns at once
            // The future is stored outside this object because the destructor of a future from
            // std::async waits for its task, which would hang here if the lock were held. The
            // lambda binds the pool itself and not `this`, since the task may outlive this object.
            use = std::async(std::launch::async, [&p = pool] { return p.Post([] {}); });
            // Ready within 2 seconds means that the post got through the pool's lock; a timeout
            // means that the lock was held during the release.
            usable = use.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
            released = true;
        }
    };
    std::future<eng::JobId> use;
    std::atomic<bool> released{false};
    bool usable = false;
    // The shared pointer lets the job be copied while the destructor above still runs just once,
    // when the last copy goes.
    pool.Post([capture = std::make_shared<Capture>(pool, use, released, usable)] {});

    eng::LogCapture log;
    std::thread stopper([&] { pool.Shutdown(eng::ThreadPool::QueuedJobs::Drop); });
    while (!released.load()) std::this_thread::yield();
    // The gate stays shut until the capture is gone, so the release is seen while a job is still
    // in flight.
    gate.Open();
    stopper.join();
    EXPECT_TRUE(usable) << "the capture was released while the pool's lock was held";
    EXPECT_EQ(use.get(), 0u) << "posting during shutdown is refused";
    EXPECT_TRUE(finished.load());
}

TEST(Threads_ThreadPool, ASecondShutdownReturnsOnlyOnceTheWorkersAreJoined) {
    eng::ThreadPool pool(1);
    Gate gate;
    std::atomic<bool> finished{false};
    StartGatedJob(pool, gate, finished);

    eng::LogCapture log;
    std::thread first([&] { pool.Shutdown(eng::ThreadPool::QueuedJobs::Run); });
    while (pool.Post([] {}) != 0) std::this_thread::yield();  // the first shutdown has begun
    // Opens the gate a little later, so that the second Shutdown is normally called while the job
    // is still held. If that call returned without waiting, `finished` would still be false.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    pool.Shutdown();
    EXPECT_TRUE(finished.load()) << "Shutdown returned while a job was still running";
    opener.join();
    first.join();
}

TEST(Threads_ThreadPool, AThrowingJobIsLoggedAndTheWorkerGoesOn) {
    eng::ThreadPool pool(1);
    eng::LogCapture log;
    // The id is kept because the log line must name this very job.
    eng::JobId bad = pool.Post([] { throw std::runtime_error("disk on fire"); });
    std::atomic<bool> later{false};
    pool.Post([&] { later = true; });
    // With a single worker, this can return with `later` set only if that worker survived the
    // exception.
    pool.WaitIdle();
    EXPECT_TRUE(later.load());
    EXPECT_TRUE(log.Contains("job " + std::to_string(bad) + " threw: disk on fire", eng::LogLevel::Error));
}

TEST(Threads_ThreadPool, WaitingOrShuttingDownFromOwnWorkerIsRefusedInsteadOfDeadlocking) {
    eng::ThreadPool pool(1);
    eng::LogCapture log;
    // WaitIdle here would wait for the very job that calls it, and Shutdown would have the worker
    // join itself. Both calls must therefore return with an error in the log.
    pool.Post([&] {
        pool.WaitIdle();
        pool.Shutdown();
    });
    // The same call is allowed from the test thread, and it makes sure the job has logged both
    // refusals before they are checked.
    pool.WaitIdle();
    EXPECT_TRUE(log.Contains("WaitIdle refused", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Shutdown refused", eng::LogLevel::Error));
    EXPECT_NE(pool.Post([] {}), 0u) << "the pool must still run";
}

}  // namespace
