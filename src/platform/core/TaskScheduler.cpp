// The frame-task scheduler; see TaskScheduler.h.
#include "platform/core/TaskScheduler.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Platform::Detail {
namespace {

// A suspended task waiting in a queue; it is current while the task still waits at that suspension.
struct Entry {
    enum class Kind { Frame, Seconds, Ready };
    std::shared_ptr<TaskState> task;
    std::uint64_t serial = 0;
    Kind kind = Kind::Frame;
    double resumeAt = 0.0;  // game seconds, for Kind::Seconds
    int queuedInFrame = 0;  // frame number the wait began in, for Kind::Frame

    [[nodiscard]] bool Current() const {
        return !task->ended && !task->stopRequested && task->serial == serial;
    }
};

struct Queues {
    std::vector<Entry> resume;      // resume-tasks phase: frame and seconds waits, awaiters of stopped tasks
    std::vector<Entry> endOfFrame;  // end-of-frame phase
    // The phases' working lists, kept with their capacity so a frame's resuming allocates nothing.
    std::vector<Entry> batch;
    std::vector<Entry> notYet;
};

Queues& TheQueues() {
    static Queues queues;
    return queues;
}

constexpr double secondsTolerance = 1e-5;  // seconds: float rounding of a wait against summed frame steps

}  // namespace

// Destroys the frame, detaches the task from its owner and wakes who waited for it: at once when it
// finished (like a returning call), at the next resume-tasks phase when it was stopped (the stop may
// come from code that is in the middle of changing the scene).
void TaskScheduler::End(const std::shared_ptr<TaskState>& task, bool finished) {
    if (task->ended) return;
    const std::shared_ptr<TaskState> keep = task;
    CallbackScope scope;
    keep->ended = true;
    Task::Frame frame = keep->frame;
    keep->frame = nullptr;
    const std::exception_ptr error = frame ? frame.promise().error : nullptr;
    Component* owner = keep->owner;
    keep->owner = nullptr;
    // Named only for the log: a task ends many times a frame during a turn, and the name demangles the
    // owner's type.
    std::string ownerName;
    if (error) ownerName = owner != nullptr ? owner->DebugName() : std::string("a destroyed component");
    if (owner != nullptr) std::erase(owner->_tasks, keep);
    if (frame) frame.destroy();
    if (error) {
        std::string what = "a non-standard exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
        Log::Error("TASK: a frame task of " + ownerName + " threw: " + what + " -> task ended");
    }
    const auto waiters = std::move(keep->waiters);
    keep->waiters.clear();
    for (const auto& waiter : waiters) {
        const auto waiting = waiter.task.lock();
        if (!waiting || waiting->ended || waiting->stopRequested || waiting->serial != waiter.serial)
            continue;
        if (finished) {
            Resume(waiting);
        } else {
            TheQueues().resume.push_back({waiting, waiter.serial, Entry::Kind::Ready, 0.0});
        }
    }
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& task) {
    if (task->ended || task->running || task->stopRequested || !task->frame) return;
    const std::shared_ptr<TaskState> keep = task;
    CallbackScope scope;
    keep->running = true;
    keep->frame.resume();
    keep->running = false;
    if (keep->stopRequested) {
        End(keep, false);
    } else if (keep->frame.done()) {
        End(keep, true);
    }
}

std::shared_ptr<TaskState> TaskScheduler::Start(Task::Frame frame, Component& owner) {
    auto task = std::make_shared<TaskState>();
    task->frame = frame;
    task->owner = &owner;
    frame.promise().state = task.get();
    owner._tasks.push_back(task);
    Resume(task);
    return task;
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& task) {
    if (!task || task->ended) return;
    if (task->running) {
        task->stopRequested = true;
        return;
    }
    const std::shared_ptr<TaskState> keep = task;  // the caller's reference may be the owner's list entry
    End(keep, false);
}

void TaskScheduler::ResumeFrameTasks(double now) {
    CallbackScope scope;
    auto& queues = TheQueues();
    // The waits queued so far move to the batch; the ones the resumed tasks queue gather in resume.
    std::vector<Entry>& batch = queues.batch;
    std::vector<Entry>& notYet = queues.notYet;
    batch.clear();
    notYet.clear();
    batch.swap(queues.resume);
    for (Entry& entry : batch) {
        if (!entry.Current()) continue;
        const bool due = entry.kind == Entry::Kind::Seconds ? now + secondsTolerance >= entry.resumeAt
                         : entry.kind == Entry::Kind::Frame ? entry.queuedInFrame < Time::FrameCount()
                                                            : true;
        if (!due) {
            notYet.push_back(std::move(entry));
            continue;
        }
        Resume(entry.task);
    }
    batch.clear();
    // Waits still running keep their place ahead of the ones queued during this phase.
    notYet.insert(notYet.end(), std::make_move_iterator(queues.resume.begin()),
                  std::make_move_iterator(queues.resume.end()));
    queues.resume.clear();
    queues.resume.swap(notYet);
}

void TaskScheduler::ResumeEndOfFrameTasks() {
    CallbackScope scope;
    auto& queues = TheQueues();
    std::vector<Entry>& batch = queues.batch;
    batch.clear();
    batch.swap(queues.endOfFrame);
    for (const Entry& entry : batch) {
        if (entry.Current()) Resume(entry.task);
    }
    batch.clear();
}

void TaskScheduler::Clear() {
    auto& queues = TheQueues();
    queues.resume.clear();
    queues.endOfFrame.clear();
    queues.batch.clear();
    queues.notYet.clear();
}

std::size_t TaskScheduler::PendingWaits() {
    const auto& queues = TheQueues();
    auto current = [](const Entry& entry) { return entry.Current(); };
    return static_cast<std::size_t>(
        std::count_if(queues.resume.begin(), queues.resume.end(), current) +
        std::count_if(queues.endOfFrame.begin(), queues.endOfFrame.end(), current));
}

void TaskScheduler::WaitFrame(TaskState& task) {
    ++task.serial;
    // A wait begun between frames belongs to the frame before, so the next frame resumes it.
    const int frame = Engine::InFrame() ? Time::FrameCount() : Time::FrameCount() - 1;
    TheQueues().resume.push_back({task.shared_from_this(), task.serial, Entry::Kind::Frame, 0.0, frame});
}

void TaskScheduler::WaitSeconds(TaskState& task, double seconds) {
    if (seconds <= secondsTolerance) {
        WaitFrame(task);
        return;
    }
    ++task.serial;
    TheQueues().resume.push_back({task.shared_from_this(), task.serial, Entry::Kind::Seconds,
                                  Time::TimeSinceStartPrecise() + seconds});
}

void TaskScheduler::WaitEndOfFrame(TaskState& task) {
    ++task.serial;
    TheQueues().endOfFrame.push_back({task.shared_from_this(), task.serial, Entry::Kind::Frame, 0.0});
}

void TaskScheduler::WaitTask(TaskState& task, const std::shared_ptr<TaskState>& target) {
    if (target.get() == &task) throw std::logic_error("a frame task cannot wait for itself");
    ++task.serial;
    if (!target || target->ended) {
        // Ended between the ready check and the suspension: continue at the next resume phase.
        TheQueues().resume.push_back({task.shared_from_this(), task.serial, Entry::Kind::Ready, 0.0});
        return;
    }
    target->waiters.push_back({task.weak_from_this(), task.serial});
}

}  // namespace Platform::Detail
