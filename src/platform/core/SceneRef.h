// SceneRef<T>: a weak handle on a scene node or component that reads null once the object is destroyed
// (at the end of the frame after Destroy, at once after DestroyImmediate, and when a scene is cleared),
// so code that keeps a reference to something another part may destroy — a popup, an instantiated
// button, a view, the automatic player — never follows a dangling pointer. The object carries a shared
// life token (made on the first handle only); the handle keeps the token, never the object.
//
//   Platform::ComponentRef<Popup> popup = &node.AddComponent<Popup>();
//   Platform::Destroy(&popup->Node());   // popup still reads the component until the frame ends
//   if (Popup* shown = popup.Get()) ...  // null from the next frame on
//
// Dereferencing an empty or dead handle with -> or * is a programming error: it throws
// std::logic_error (the engine logs it and skips the call) instead of reading freed memory.
// Depends on Component.h and SceneNode.h (the life tokens).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/core/SceneNode.h"

namespace Platform {

// A weak handle on a SceneNode or a Component (or a class derived from one).
// T may be incomplete where a handle is only declared (a struct of references).
template <class T>
class SceneRef {
public:
    SceneRef() = default;
    SceneRef(std::nullptr_t) {}
    SceneRef(T* object) : _object(object) {
        static_assert(std::is_base_of_v<Component, std::remove_const_t<T>> ||
                          std::is_same_v<SceneNode, std::remove_const_t<T>>,
                      "SceneRef<T>: T must be a SceneNode or derive from Platform::Component");
        if (object != nullptr) _life = object->LifeToken();
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    SceneRef(const SceneRef<U>& other) : SceneRef(other.Get()) {}

    // The object, or nullptr when the handle is empty or the object was destroyed.
    [[nodiscard]] T* Get() const { return _life != nullptr && _life->alive ? _object : nullptr; }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    // True when the handle was given an object that has been destroyed since.
    [[nodiscard]] bool Expired() const { return _life != nullptr && !_life->alive; }

    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (object == nullptr)
            throw std::logic_error(Expired() ? "SceneRef: the object was destroyed" : "SceneRef: empty handle");
        return *object;
    }

    void Reset() { *this = SceneRef(); }

    friend bool operator==(const SceneRef& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const SceneRef& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const SceneRef& a, const SceneRef& b) { return a.Get() == b.Get(); }

private:
    T* _object = nullptr;
    std::shared_ptr<const Detail::LifeToken> _life;
};

template <class T>
using ComponentRef = SceneRef<T>;
using NodeRef = SceneRef<SceneNode>;

}  // namespace Platform
