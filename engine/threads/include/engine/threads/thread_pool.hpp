#pragma once
/// A fixed set of worker threads fed from one unbounded job queue.
///
/// Posting never blocks beyond a short lock, whatever the queue length. Jobs run in posting
/// order as workers become free; with several workers, jobs posted one after another may run
/// at the same time. An exception escaping a job is caught, logged as an error with the job's
/// id and ends that job only.
///
/// Shutdown stops the workers: jobs already running always finish (a blocking HTTP call in one
/// can be cut short with HttpClient::AbortAll); jobs still queued are either run first or
/// dropped, as the caller chooses; then every worker is joined. Jobs posted after shutdown are
/// dropped with a warning. The destructor shuts down dropping queued jobs.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

/// Identifies a posted job in logs; 0 means "not accepted".
using JobId = uint64_t;

class ThreadPool {
public:
    /// What Shutdown does with jobs that are queued but not yet running.
    enum class QueuedJobs { Drop, Run };

    /// max(3, hardware threads / 2): enough for two long blocking jobs plus short ones.
    static size_t DefaultWorkerCount() noexcept;

    /// Starts `workerCount` workers (at least 1). `name` appears in log lines.
    explicit ThreadPool(size_t workerCount = DefaultWorkerCount(), std::string name = "thread pool");
    /// Shuts down, dropping queued jobs.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Queues `job`; returns its id, or 0 (job dropped, warning logged) after shutdown or for an empty job.
    JobId Post(std::function<void()> job);
    /// Blocks until the queue is empty and no job is running. Refused with an error on a worker
    /// of this pool (it would wait for itself).
    void WaitIdle();
    /// Stops the pool: running jobs finish, queued ones run or are dropped, workers are joined.
    /// Later calls (from any thread) only wait until the workers are joined. Refused with an
    /// error on a worker of this pool.
    void Shutdown(QueuedJobs queued = QueuedJobs::Drop);

    /// Number of worker threads.
    size_t WorkerCount() const noexcept { return workers_.size(); }
    /// Jobs waiting for a worker.
    size_t QueuedCount() const;
    /// True on one of this pool's workers.
    bool IsWorkerThread() const;

private:
    struct Job {
        JobId id;
        std::function<void()> fn;
    };
    void WorkerLoop();
    void RunJob(Job& job);

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::condition_variable joined_;
    std::deque<Job> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    bool dropQueued_ = false;
    bool workersJoined_ = false;
    std::thread::id stopper_;  // the thread of the first Shutdown
    JobId nextId_ = 1;
    std::vector<std::thread> workers_;
    std::vector<std::thread::id> workerIds_;
};

}  // namespace eng
