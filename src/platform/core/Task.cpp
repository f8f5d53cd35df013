// Frame-task return objects, handles and awaitables; see Task.h. The scheduling lives in TaskScheduler.
#include "platform/core/Task.h"

#include "platform/core/TaskScheduler.h"

namespace Platform {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        // A frame still held here was never released, so overwriting the handle without destroying
        // it would leak it.
        if (_frame) _frame.destroy();
        _frame = other._frame;
        other._frame = nullptr;
    }
    return *this;
}

Task::~Task() {
    if (_frame) _frame.destroy();
}

bool TaskHandle::Running() const {
    // Locking keeps the state alive while its flags are read; an empty or expired handle counts as
    // not running.
    const auto state = _state.lock();
    return state && !state->ended && !state->stopRequested;
}

void TaskHandle::await_suspend(Task::Frame awaiter) const {
    // Start sets the promise's state before the first step; a task awaiting itself gets
    // std::logic_error here.
    Detail::TaskScheduler::WaitTask(*awaiter.promise().state, _state.lock());
}

void WaitFrame::await_suspend(Task::Frame task) const {
    Detail::TaskScheduler::WaitFrame(*task.promise().state);
}

void WaitEndOfFrame::await_suspend(Task::Frame task) const {
    Detail::TaskScheduler::WaitEndOfFrame(*task.promise().state);
}

void WaitSeconds::await_suspend(Task::Frame task) const {
    // A wait of 1e-5 seconds or less becomes a one-frame wait.
    Detail::TaskScheduler::WaitSeconds(*task.promise().state, static_cast<double>(seconds));
}

}  // namespace Platform
