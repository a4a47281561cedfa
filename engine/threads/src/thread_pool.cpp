/*
 * Runs posted jobs on worker threads that share one queue, with one mutex guarding the queue, the
 * running count and the stop flags. Post queues a job and wakes a worker; WorkerLoop takes it,
 * runs it unlocked through RunJob and signals idle_ once nothing is left. Shutdown sets the flags,
 * wakes the workers, joins them and then releases other callers waiting on joined_.
 */
#include "engine/threads/thread_pool.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

namespace eng {

size_t ThreadPool::DefaultWorkerCount() noexcept {
    // hardware_concurrency may return 0 when the count is unknown, which gives 3; 4 threads also
    // give 3, and 16 give 8.
    return std::max<size_t>(3, std::thread::hardware_concurrency() / 2);
}

ThreadPool::ThreadPool(size_t workerCount, std::string name) : name_(std::move(name)) {
    workerCount = std::max<size_t>(1, workerCount);
    std::lock_guard lock(mutex_);  // workers wait on the mutex until every id is recorded
    workers_.reserve(workerCount);
    for (size_t i = 0; i < workerCount; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
        workerIds_.push_back(workers_.back().get_id());
    }
}

ThreadPool::~ThreadPool() { Shutdown(QueuedJobs::Drop); }

JobId ThreadPool::Post(std::function<void()> job) {
    if (!job) {
        Log::Warning(name_ + ": an empty job was not queued");
        return 0;
    }
    JobId id;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            Log::Warning(name_ + ": job dropped, the pool is shut down");
            return 0;
        }
        id = nextId_++;
        queue_.push_back({id, std::move(job)});
    }
    wake_.notify_one();
    return id;
}

void ThreadPool::WaitIdle() {
    // Must come before the lock below, since IsWorkerThread takes the same non-recursive mutex.
    if (IsWorkerThread()) {
        Log::Error(name_ + ": WaitIdle refused on one of its own workers (it would wait for itself)");
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && queue_.empty(); });
}

void ThreadPool::Shutdown(QueuedJobs queued) {
    if (IsWorkerThread()) {
        Log::Error(name_ + ": Shutdown refused on one of its own workers");
        return;
    }
    std::vector<std::thread> workers;
    std::deque<Job> dropped;
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            // Another call is stopping the pool: return once it has joined the workers (at once
            // when that call is on this thread, releasing the captures of dropped jobs).
            if (stopper_ != std::this_thread::get_id()) joined_.wait(lock, [this] { return workersJoined_; });
            return;
        }
        stopping_ = true;
        stopper_ = std::this_thread::get_id();
        if (queued == QueuedJobs::Drop) {
            dropQueued_ = true;
            dropped.swap(queue_);
        }
        // Joining from a local list lets the mutex stay free, which workers need to leave their
        // loop.
        workers.swap(workers_);
    }
    wake_.notify_all();
    const size_t droppedCount = dropped.size();
    dropped.clear();  // outside the lock: releasing a capture may use the pool
    for (auto& w : workers) w.join();
    {
        std::lock_guard lock(mutex_);
        // Cleared only after the joins, so a job still running during shutdown is recognised as
        // being on a worker.
        workerIds_.clear();
        workersJoined_ = true;
    }
    // Dropping jobs can empty the queue with no worker left to signal it, so WaitIdle callers are
    // woken here.
    idle_.notify_all();
    joined_.notify_all();
    if (droppedCount > 0) Log::Info(name_ + ": shut down, " + std::to_string(droppedCount) + " queued job(s) dropped");
}

size_t ThreadPool::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool ThreadPool::IsWorkerThread() const {
    std::lock_guard lock(mutex_);
    return std::find(workerIds_.begin(), workerIds_.end(), std::this_thread::get_id()) != workerIds_.end();
}

void ThreadPool::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // An empty queue here implies stopping_, as the wait has passed. With QueuedJobs::Run,
        // workers keep taking jobs until the queue is empty.
        if (queue_.empty() || (stopping_ && dropQueued_)) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Counted under the same lock as the pop, so WaitIdle cannot mistake a job in hand for an
        // idle pool.
        ++running_;
        lock.unlock();
        RunJob(job);
        job.fn = nullptr;  // release captures outside the lock
        lock.lock();
        // Lowered after the captures are released, so they are gone by the time WaitIdle returns.
        --running_;
        if (running_ == 0 && queue_.empty()) idle_.notify_all();
    }
}

void ThreadPool::RunJob(Job& job) {
    CallLogged([&] { return name_ + ": job " + std::to_string(job.id); }, job.fn);
}

}  // namespace eng
