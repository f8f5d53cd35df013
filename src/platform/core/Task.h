// Frame tasks: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Platform::Task Blink(int times) {                  // a member of a Component subclass
//       for (int i = 0; i < times; ++i) {
//           Node().SetActive(...);                      // runs at once inside StartTask, then per wait
//           co_await Platform::WaitSeconds{0.25f};      // game seconds
//       }
//   }
//   StartTask(Blink(3));                                // eager: the first step runs before this returns
//   co_await StartTask(Other());                        // inside a task: start another and wait for it
//
// Waits: WaitFrame (next frame's resume-tasks phase), WaitEndOfFrame (after rendering), WaitSeconds
// (game time), a TaskHandle (until that task finishes or is stopped). Coroutine parameters are taken by
// value and lambdas never capture: the frame must not refer to anything its owner does not own.
// Depends on the standard library; the scheduler is TaskScheduler.h, the owner Component.h.
#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>

namespace Platform {

class Component;
namespace Detail {
struct TaskState;
class TaskScheduler;
}  // namespace Detail

// The return object of a frame-task coroutine; it does nothing until handed to Component::StartTask.
// Dropping a Task that was never started destroys its frame without running any of it.
class Task {
public:
    struct promise_type {
        Detail::TaskState* state = nullptr;  // set when the task is started
        std::exception_ptr error;

        Task get_return_object() noexcept {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Frame = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : _frame(other._frame) { other._frame = nullptr; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // True while this object still holds a coroutine that was not started.
    [[nodiscard]] bool Valid() const { return static_cast<bool>(_frame); }

private:
    friend class Component;
    explicit Task(Frame frame) : _frame(frame) {}
    Frame Release() {
        Frame frame = _frame;
        _frame = nullptr;
        return frame;
    }

    Frame _frame;
};

// A weak, move-only reference to a started task: it never keeps the task alive and dropping it does not
// stop the task. Awaiting it (`co_await handle`) resumes when the task ends, whether it finished or was
// stopped; awaiting a task that already ended, or an empty handle, continues at once.
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(TaskHandle&&) noexcept = default;
    TaskHandle& operator=(TaskHandle&&) noexcept = default;
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;

    // True from the start of the task until it finishes or is stopped.
    [[nodiscard]] bool Running() const;
    // Forgets the task (does not stop it).
    void Reset() { _state.reset(); }

    bool await_ready() const noexcept { return !Running(); }
    void await_suspend(Task::Frame awaiter) const;
    void await_resume() const noexcept {}

private:
    friend class Component;
    explicit TaskHandle(std::weak_ptr<Detail::TaskState> state) : _state(std::move(state)) {}

    std::weak_ptr<Detail::TaskState> _state;
};

// Resumes the task in the next frame's resume-tasks phase (after Update, before LateUpdate).
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame task) const;
    void await_resume() const noexcept {}
};

// Resumes the task at the end of the current frame, after rendering (the next frame's end when waited
// for during the end-of-frame phase itself).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame task) const;
    void await_resume() const noexcept {}
};

// Resumes the task in the resume-tasks phase of the first later frame at which at least `seconds` of
// game time (the sum of the frame steps) have passed; zero or less waits one frame.
struct WaitSeconds {
    float seconds = 0.0f;

    constexpr WaitSeconds() = default;
    template <class Number>
    requires std::is_arithmetic_v<Number>
    constexpr WaitSeconds(Number s)
        : seconds(static_cast<float>(s)) {}  // NOLINT: WaitSeconds{0.2} reads best

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame task) const;
    void await_resume() const noexcept {}
};

}  // namespace Platform
