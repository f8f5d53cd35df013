// Mutex-guarded queue of main-thread callbacks; see MainThreadQueue.h.
#include "platform/core/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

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
    // One failing callback must not lose the others of its batch: each is guarded on its own.
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("ENGINE: main-thread callback failed: ") + e.what() + " -> skipped");
        } catch (...) {
            Log::Error("ENGINE: main-thread callback failed with an unknown exception -> skipped");
        }
    }
    return static_cast<int>(batch.size());
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(queueMutex);
    pending.clear();
}

}  // namespace Platform
