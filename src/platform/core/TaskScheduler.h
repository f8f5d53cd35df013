// The frame-task scheduler: the state of every started task and the queues of tasks waiting for the next
// frame, for game seconds or for the end of the frame. Engine internals: game code uses Task.h and
// Component::StartTask. Depends on Task.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Task.h"

namespace Platform {
class Component;

namespace Detail {

// One started frame task: its coroutine frame, its owner, and who waits for it.
struct TaskState : std::enable_shared_from_this<TaskState> {
    Task::Frame frame;
    Component* owner = nullptr;  // cleared when the owner goes away while the task is still on the stack
    std::uint64_t serial = 0;    // changes at every suspension, so stale queue entries are ignored
    bool running = false;        // its code is on the call stack right now
    bool stopRequested = false;  // stopped while running: ends at its next suspension
    bool ended = false;

    struct Waiter {
        std::weak_ptr<TaskState> task;
        std::uint64_t serial = 0;
    };
    std::vector<Waiter> waiters;  // tasks awaiting this one
};

// Resumes suspended tasks at the frame loop's task phases and ends tasks that finish or are stopped.
class TaskScheduler {
public:
    // Creates the task's state, adds it to its owner's tasks and runs its first step.
    static std::shared_ptr<TaskState> Start(Task::Frame frame, Component& owner);
    // Ends a task at once, or at its next suspension when its code is running.
    static void Stop(const std::shared_ptr<TaskState>& task);

    // The resume-tasks phase: tasks waiting a frame, seconds that have passed, or for a stopped task.
    static void ResumeFrameTasks(double now);
    // The end-of-frame phase.
    static void ResumeEndOfFrameTasks();
    // Forgets every queued wait (engine reset); the tasks themselves belong to their components.
    static void Clear();
    // Queued waits still referring to live tasks (tests, benchmarks).
    [[nodiscard]] static std::size_t PendingWaits();

    // Suspension points, called from the awaitables of Task.h.
    static void WaitFrame(TaskState& task);
    static void WaitSeconds(TaskState& task, double seconds);
    static void WaitEndOfFrame(TaskState& task);
    static void WaitTask(TaskState& task, const std::shared_ptr<TaskState>& target);

private:
    static void Resume(const std::shared_ptr<TaskState>& task);
    static void End(const std::shared_ptr<TaskState>& task, bool finished);
};

}  // namespace Detail
}  // namespace Platform
