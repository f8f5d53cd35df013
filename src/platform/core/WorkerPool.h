// Background work: a small fixed thread pool and a one-shot signal that hands "done" from a worker to
// whoever waits or polls for it (for example a frame task testing it once per frame). Standard library
// threads only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace Platform {

// A fixed set of worker threads running queued jobs in submission order (several at a time when the
// pool has several threads). Shutdown (or destruction) first requests stop on StopToken(), then runs
// every job already queued and joins. A job that may wait long (on the network) watches the token, so
// the join at exit waits for no such wait.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threadCount = DefaultThreadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues a job. A job that throws is logged ("WORKER: ...") and the pool goes on.
    // Throws std::logic_error after Shutdown.
    void Run(std::function<void()> job);

    // Requests stop, finishes the queued jobs and joins the threads; idempotent. Must not be called
    // from a job.
    void Shutdown();

    // Stop is requested on this token when Shutdown begins; jobs that wait should end early then.
    [[nodiscard]] std::stop_token StopToken() const { return _stop.get_token(); }

    [[nodiscard]] std::size_t ThreadCount() const { return _threads.size(); }

    // The process-wide pool used by the services (remote settings fetch, asynchronous loads).
    // Shut down by its static destruction at process exit, which requests stop first, so a fetch
    // waiting on the network does not hold the exit up.
    [[nodiscard]] static WorkerPool& Shared();

    static constexpr std::size_t DefaultThreadCount = 2;  // threads

private:
    void WorkerLoop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::stop_source _stop;
    std::vector<std::thread> _threads;
};

// A flag that goes from unset to set once and stays set; any thread may set, test or wait on it.
class OneShotSignal {
public:
    void Set();
    [[nodiscard]] bool IsSet() const;
    void Wait() const;
    // True when the signal was set within the timeout.
    [[nodiscard]] bool WaitFor(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _set = false;
};

}  // namespace Platform
