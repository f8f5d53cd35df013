// Components: node access, the enabled flag and frame-task ownership; see Component.h.
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TaskScheduler.h"

namespace Platform {
namespace {

// __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling fails,
// the raw type name is used.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

// Handles are told first, so they already read the component as gone while its tasks are being
// stopped.
Component::~Component() {
    MarkGone();
    ReleaseTasks();
}

std::shared_ptr<const Detail::LifeToken> Component::LifeToken() const {
    if (_life == nullptr) {
        _life = std::make_shared<Detail::LifeToken>();
        // A token first requested after MarkGone must start out dead, as MarkGone had no token to
        // update.
        _life->alive = !_gone;
    }
    return _life;
}

void Component::MarkGone() {
    // MarkGone may run again from the destructor; the check counts the change once.
    if (!_gone) SceneNode::CountPlacementChange();
    _gone = true;
    if (_life != nullptr) _life->alive = false;
}

SceneNode& Component::Node() const {
    if (_node == nullptr) {
        throw std::logic_error("Component::Node: " + TypeName(typeid(*this)) +
                               " is not attached to a node yet (use Awake, not the constructor)");
    }
    return *_node;
}

Transform& Component::GetTransform() const {
    return Node().GetTransform();
}

std::string Component::DebugName() const {
    return TypeName(typeid(*this)) + " on '" + (_node != nullptr ? _node->Name() : std::string("<no node>")) +
           "'";
}

void Component::ApplyEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before attachment just the flag is stored. There is no node to stamp and no scene to bring
    // up to date.
    if (_node == nullptr) return;
    _node->MarkChanged();
    Detail::CallbackScope scope;
    _node->OwnerScene().RefreshLive(*this);
}

void Component::MarkDrawChanged() {
    if (_node != nullptr) _node->MarkChanged();
}

TaskHandle Component::StartTask(Task task) {
    // An unusable task is a caller's mistake and throws, while a node in the wrong state is logged
    // and gives an empty handle.
    if (!task.Valid())
        throw std::invalid_argument("Component::StartTask: the task is empty or was started already");
    if (_node == nullptr || _destroying || _node->IsBeingDestroyed() || !_node->ActiveInHierarchy()) {
        Log::Error("TASK: cannot start a frame task on " + DebugName() +
                   " while its node is inactive or being destroyed -> not started");
        return {};
    }
    return TaskHandle(Detail::TaskScheduler::Start(task.Release(), *this));
}

void Component::StopTask(const TaskHandle& handle) {
    // The handle holds a weak reference, so if the task state is already gone there is nothing to
    // stop.
    if (auto state = handle._state.lock()) Detail::TaskScheduler::Stop(state);
}

void Component::StopAllTasks() {
    if (_tasks.empty()) return;  // the common case on deactivation: no copy made
    const auto tasks = _tasks;   // stopping removes entries
    for (const auto& task : tasks) Detail::TaskScheduler::Stop(task);
}

int Component::RunningTaskCount() const {
    int running = 0;
    for (const auto& task : _tasks) {
        // A task asked to stop can stay in the list until its next wait, so the list size would
        // overcount.
        if (!task->ended && !task->stopRequested) ++running;
    }
    return running;
}

void Component::ReleaseTasks() {
    if (_tasks.empty()) return;
    StopAllTasks();
    // Clears the back pointer so that a task outliving this component does not keep a dangling
    // owner.
    for (const auto& task : _tasks) task->owner = nullptr;  // still on the stack; ends at its next wait
    _tasks.clear();
}

}  // namespace Platform
