// Mutex-guarded queue of main-thread callbacks; see MainThreadQueue.h.
#include "platform/core/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Platform {
namespace {

std::mutex queueMutex;
std::vector<std::function<void()>> pending;

}  // namespace

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(queueMutex);
    pending.push_back(std::move(callback));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(pending);
    }
    for (auto& callback : batch) callback();
    return static_cast<int>(batch.size());
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(queueMutex);
    pending.clear();
}

}  // namespace Platform
