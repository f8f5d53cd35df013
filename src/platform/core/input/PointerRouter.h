// PointerRouter: turns raw pointer input (finger or mouse down, move, up, in canvas reference pixels)
// into pointer events for the UI. Each press hits the topmost graphic under it that catches the pointer
// (the drawing order of UILayout, fade groups respected) and then:
//   - enter goes to the handlers on the hit node and its parents, and again to every new area the held
//     pointer moves over (exit to the areas it left);
//   - down goes to the nearest node on that path with a down handler (else with a click handler): the
//     pressed node;
//   - up goes to the pressed node's handlers wherever the pointer is released, then click when it is
//     released over the same click handler, then exit from every area it was over.
// With Application::MultiTouchEnabled() off only the first pointer down is followed; other fingers are
// ignored until it is released. Handlers destroyed or disabled between events are skipped.
// The backend calls Handle from the engine's input hook; tests call it between frames. Main thread only.
// Depends on PointerEvents.h, ui/UILayout.h, ui/FadeGroup.h, Application.h, Engine.h.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/input/PointerEvents.h"

namespace Platform {

class Graphic;
class Scene;

enum class PointerPhase { Down, Move, Up, Cancel };

// One raw pointer change from the backend.
struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = PointerEventData::MousePointerId;
    Vector2 position;  // canvas reference pixels
};

// Static router of pointer input to UI handlers.
class PointerRouter {
public:
    static void Handle(const PointerInput& input);
    static void Down(int pointerId, Vector2 position) { Handle({PointerPhase::Down, pointerId, position}); }
    static void Move(int pointerId, Vector2 position) { Handle({PointerPhase::Move, pointerId, position}); }
    static void Up(int pointerId, Vector2 position) { Handle({PointerPhase::Up, pointerId, position}); }
    // Ends every followed pointer as if released, without clicks (focus lost, touches cancelled).
    static void CancelAll();

    // The topmost graphic catching the pointer at a canvas point, or nullptr.
    [[nodiscard]] static Graphic* Raycast(Vector2 canvasPosition);
    // Pointers currently held and followed.
    [[nodiscard]] static int HeldPointerCount();
    // Forgets every pointer without events (the engine's reset does this too).
    static void Reset();
    // Does ahead what the first press would: learns what each component type of the scene is to the
    // router (and whether it is a fade group), on inactive nodes too (views not shown yet), so no press
    // tells them apart by dynamic_cast, and lists the top canvases and the targets of those shown. Call
    // it once the scene is built (the loading frame); types added later are learnt as they are met.
    static void WarmUp(const Scene& scene);
};

}  // namespace Platform
