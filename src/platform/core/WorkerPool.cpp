// Thread pool and one-shot signal; see WorkerPool.h.
#include "platform/core/WorkerPool.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace Platform {

WorkerPool::WorkerPool(std::size_t threadCount) {
    if (threadCount == 0) throw std::invalid_argument("WorkerPool needs at least one thread");
    // The log must outlive any pool that may log from a job while being destroyed at exit: touching it
    // here constructs it first, so it is destroyed after the pool.
    (void)Log::Recent();
    _threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

void WorkerPool::Run(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) throw std::logic_error("WorkerPool::Run called after Shutdown");
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::Shutdown() {
    _stop.request_stop();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
        if (thread.joinable()) thread.join();
    }
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) return;  // stopping and drained
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& error) {
            Log::Error(std::string("WORKER: job failed: ") + error.what() + " -> dropped");
        } catch (...) {
            Log::Error("WORKER: job failed with an unknown exception -> dropped");
        }
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void OneShotSignal::Set() {
    // Notified under the lock: a waiter that sees the flag may return and destroy the signal (one on its
    // stack) at once, and it cannot get past the lock before this call is done with the signal.
    std::lock_guard lock(_mutex);
    _set = true;
    _changed.notify_all();
}

bool OneShotSignal::IsSet() const {
    std::lock_guard lock(_mutex);
    return _set;
}

void OneShotSignal::Wait() const {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _set; });
}

bool OneShotSignal::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [this] { return _set; });
}

}  // namespace Platform
