// SingletonBehaviour<T>: base of the scene components of which exactly one may exist (T is the derived
// class itself). Instance finds the component in the scene on first use and wakes it early if needed;
// surplus copies destroy their node when created. Derived classes put their start-up and clean-up in
// OnSingletonAwake and OnSingletonDestroy, not in Awake and OnDestroy.
// Warnings name T by its class name without namespaces ("GameController"), taken from the compiler's
// type information (UnqualifiedTypeName), so a renamed class needs no second edit.
// Depends on platform/core (Component, Scene, Engine, Log) and TypeName.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "scene/TypeName.h"

namespace Stackrise {

// A behaviour with one process-wide instance per class T, found in the scene on demand.
template <class T>
class SingletonBehaviour : public Platform::Behaviour {
public:
    // True while an instance is known; false again once it is destroyed.
    [[nodiscard]] static bool Exists() { return _instance != nullptr; }

    // True once the instance has run its singleton start.
    [[nodiscard]] static bool IsAwake() { return _isAwake; }
    static void SetIsAwake(bool awake) { _isAwake = awake; }

    // The instance: looked up (first active T in the scene) when none is known, and woken at once if it
    // has not run its singleton start, so that OnSingletonAwake has run before the caller uses it.
    // Null when the scene has none: the base never creates a component.
    [[nodiscard]] static T* Instance() {
        if (_instance == nullptr) {
            if (T* found = Platform::Engine::ActiveScene().template FindFirstObjectOfType<T>()) {
                _instance = found;
                _self = found;
            }
        }
        if (_instance != nullptr && !_isAwake) {
            // The engine's own wake, so the component counts as awake and gets its OnEnable; a
            // component the engine will not wake (being destroyed) runs the creation handler directly.
            Platform::Engine::ActiveScene().WakeNow(*_self);
            if (!_isAwake) _self->Awake();
        }
        return _instance;
    }

protected:
    SingletonBehaviour() = default;

    // The instance may be released without a destruction call (destroyed before the engine woke it);
    // it must never be left behind as a dangling pointer.
    ~SingletonBehaviour() override {
        if (_self == this) ClearStatics();
    }

    // Creation handler: keeps the first instance, destroys the node of any other.
    void Awake() override {
        if (_instance != nullptr && _self != this) {
            Platform::Log::Warning("Multiple instances of '" + UnqualifiedTypeName<T>() +
                                   "' were found, Self destructing.");
            Platform::Destroy(&Node());
            return;
        }
        if (T* self = dynamic_cast<T*>(this)) {
            _instance = self;
            _self = this;
            // One engine reset clears the statics even of an instance released without OnDestroy.
            static const bool registered = [] {
                Platform::Engine::RegisterReset("SingletonBehaviour<" + UnqualifiedTypeName<T>() + ">",
                                                &SingletonBehaviour::ClearStatics);
                return true;
            }();
            (void)registered;
            if (!_isAwake) {
                _isAwake = true;
                OnSingletonAwake();
            }
            return;
        }
        Platform::Log::Warning(
            "Error in the inheritance tree: the instance must be of type or derive from T.");
        Platform::Destroy(&Node());
    }

    // Destruction handler: the instance runs its clean-up and is forgotten, even when the clean-up
    // throws; a surplus copy changes nothing.
    void OnDestroy() override {
        if (_self != this) return;
        struct Forget {
            ~Forget() { ClearStatics(); }
        } forget;
        OnSingletonDestroy();
    }

    virtual void OnSingletonAwake() {}
    virtual void OnSingletonDestroy() {}

private:
    static void ClearStatics() {
        _instance = nullptr;
        _self = nullptr;
        _isAwake = false;
    }

    static inline T* _instance = nullptr;
    // The same object seen as this base, so that comparisons with this never convert a T* (which would
    // be invalid once T's part of the object is destroyed).
    static inline SingletonBehaviour* _self = nullptr;
    static inline bool _isAwake = false;
};

}  // namespace Stackrise
