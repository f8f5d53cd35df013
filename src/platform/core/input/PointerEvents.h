// Pointer events as UI code receives them, and the interfaces a component implements to receive them.
// A "pointer" is one finger (or the mouse with its button held: the mouse plays a finger, so it has no
// hover without a press). Positions are canvas reference pixels (origin bottom left, y up).
//
//   class ColumnArea : public Platform::Behaviour, public Platform::IPointerDownHandler {
//       void OnPointerDown(Platform::PointerEventData& data) override { ... }
//   };
// Every handler object derives from PointerTarget, which keeps a registry of live handlers so the router
// never calls one that was destroyed between two events. Depends on Math.h.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/Math.h"

namespace Platform {

class Component;

// One pointer event delivered to a handler.
struct PointerEventData {
    static constexpr int MousePointerId = -1;  // the mouse; fingers use their own ids (0 and up)

    int pointerId = MousePointerId;
    Vector2 position;       // canvas reference pixels, now
    Vector2 pressPosition;  // canvas reference pixels, where the press began
    Vector2 delta;          // canvas reference pixels moved since the previous event of this pointer
    // True for the enter events that come with a press, just before its down event (a handler that
    // treats the press itself as an entering can skip these).
    bool atPress = false;
};

class IPointerDownHandler;
class IPointerUpHandler;
class IPointerEnterHandler;
class IPointerExitHandler;
class IPointerClickHandler;

// The common base of pointer handlers: registers itself while alive, and knows which handler interfaces
// it has (each interface names its own part as it is built), so the router reaches them without a cast
// down from this virtual base (which searches the whole class hierarchy).
class PointerTarget {
public:
    PointerTarget();
    PointerTarget(const PointerTarget&);
    PointerTarget& operator=(const PointerTarget&) { return *this; }
    virtual ~PointerTarget();

    // A number no other handler of this run has had; with the address it identifies this object.
    [[nodiscard]] std::uint64_t PointerSerial() const { return _serial; }
    // True when a handler with this address and serial is alive.
    [[nodiscard]] static bool IsAlive(const PointerTarget* target, std::uint64_t serial);
    // The handler as one of the interfaces below (I), or nullptr when it does not implement it: what
    // dynamic_cast<I*> answers once the object is built.
    template <class I>
    [[nodiscard]] I* As() const;

private:
    friend class IPointerDownHandler;
    friend class IPointerUpHandler;
    friend class IPointerEnterHandler;
    friend class IPointerExitHandler;
    friend class IPointerClickHandler;

    std::shared_ptr<void> _registry;  // keeps the registry alive while this handler is
    std::uint64_t _serial;
    // Set by the interfaces' constructors; a copy gets its own (PointerTarget's copy takes none).
    IPointerDownHandler* _down = nullptr;
    IPointerUpHandler* _up = nullptr;
    IPointerEnterHandler* _enter = nullptr;
    IPointerExitHandler* _exit = nullptr;
    IPointerClickHandler* _click = nullptr;
};

// The pointer went down on the handler's area.
class IPointerDownHandler : public virtual PointerTarget {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

protected:
    IPointerDownHandler() { _down = this; }
    IPointerDownHandler(const IPointerDownHandler&) : IPointerDownHandler() {}
    IPointerDownHandler& operator=(const IPointerDownHandler&) = default;
};
// The pointer that went down on the handler's area was released (wherever it is now).
class IPointerUpHandler : public virtual PointerTarget {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;

protected:
    IPointerUpHandler() { _up = this; }
    IPointerUpHandler(const IPointerUpHandler&) : IPointerUpHandler() {}
    IPointerUpHandler& operator=(const IPointerUpHandler&) = default;
};
// A pointer came over the handler's area: at its press, or moving there while held.
class IPointerEnterHandler : public virtual PointerTarget {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;

protected:
    IPointerEnterHandler() { _enter = this; }
    IPointerEnterHandler(const IPointerEnterHandler&) : IPointerEnterHandler() {}
    IPointerEnterHandler& operator=(const IPointerEnterHandler&) = default;
};
// A pointer left the handler's area: moving away while held, or released.
class IPointerExitHandler : public virtual PointerTarget {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;

protected:
    IPointerExitHandler() { _exit = this; }
    IPointerExitHandler(const IPointerExitHandler&) : IPointerExitHandler() {}
    IPointerExitHandler& operator=(const IPointerExitHandler&) = default;
};
// The pointer went down and came up on the handler's area.
class IPointerClickHandler : public virtual PointerTarget {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;

protected:
    IPointerClickHandler() { _click = this; }
    IPointerClickHandler(const IPointerClickHandler&) : IPointerClickHandler() {}
    IPointerClickHandler& operator=(const IPointerClickHandler&) = default;
};

template <class I>
I* PointerTarget::As() const {
    if constexpr (std::is_same_v<I, IPointerDownHandler>) return _down;
    else if constexpr (std::is_same_v<I, IPointerUpHandler>) return _up;
    else if constexpr (std::is_same_v<I, IPointerEnterHandler>) return _enter;
    else if constexpr (std::is_same_v<I, IPointerExitHandler>) return _exit;
    else {
        static_assert(std::is_same_v<I, IPointerClickHandler>, "PointerTarget::As: not a pointer handler interface");
        return _click;
    }
}

}  // namespace Platform
