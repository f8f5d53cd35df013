// SDL events through the input pump: mouse and touch positions reach the UI through the same mapping as
// the drawing (bars and HiDPI included), touch-made mouse events are ignored, and window and lifecycle
// events reach the application.
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "platform/core/Application.h"
#include "platform/core/input/PointerEvents.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/Graphic.h"

namespace {

// Records the canvas positions of the presses it receives.
class PressProbe : public Platform::Behaviour,
                   public Platform::IPointerDownHandler,
                   public Platform::IPointerUpHandler {
public:
    // One entry per press, in arrival order: the pointer id, then the position in canvas units.
    std::vector<std::pair<int, Platform::Vector2>> downs;
    int ups = 0;
    void OnPointerDown(Platform::PointerEventData& data) override {
        downs.emplace_back(data.pointerId, data.position);
    }
    void OnPointerUp(Platform::PointerEventData&) override { ++ups; }
};

// The events go straight to the input pump instead of through SDL's queue, so a test can check the
// result right after each call, without running a frame.
class SdlInputTest : public ::testing::Test, protected SdlTest::SdlFixture {
protected:
    SdlInputTest() : SdlFixture(1280, 720) {  // landscape: the canvas is 405 × 720 pixels from x = 437
        auto& canvas = engine.CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        auto& area = engine.CreateNode("area", &canvas);
        // The area fills the canvas, so a press anywhere on the canvas can reach the probe while
        // one on the side bars cannot.
        area.AddRectTransform().StretchToParent();
        area.AddComponent<Platform::TouchArea>();
        probe = &area.AddComponent<PressProbe>();
    }

    // SDL_Event is a union, so motion and button events must each fill their own member. The
    // default `which` of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL made from
    // a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        platform->Input().Handle(event);
    }
    // Unlike the mouse's pixels, x and y run from 0 to 1 across the whole window, bars included.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        platform->Input().Handle(event);
    }

    PressProbe* probe = nullptr;
};

TEST_F(SdlInputTest, MouseAndTouchLandOnTheCanvasPointUnderThem) {
    const auto content = platform->GetDisplay().GetViewport().Content();
    // The canvas centre, by mouse (window pixels) and by touch (window fractions).
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(content.Center().x), 360);
    Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(content.Center().x), 360);
    // Half of 1280 × 720 is (640, 360), the point the mouse pressed. The release must repeat the
    // finger id to end the same touch.
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    // A press on the bar beside the canvas hits nothing.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 360);
    Mouse(SDL_MOUSEBUTTONUP, 100, 360);

    // Asserted, not expected, because the next lines index both entries.
    ASSERT_EQ(probe->downs.size(), 2u);
    EXPECT_EQ(probe->downs[0].first, Platform::PointerEventData::MousePointerId);
    EXPECT_EQ(probe->downs[1].first, 0) << "the first finger is pointer 0";
    for (const auto& [pointer, position] : probe->downs) {
        // The canvas is 1920 units over 720 pixels, about 2.67 units a pixel, so a tolerance of 3
        // allows for one pixel of rounding.
        EXPECT_NEAR(position.x, 540.0f, 3.0f);
        EXPECT_NEAR(position.y, 960.0f, 3.0f);
    }
    EXPECT_EQ(probe->ups, 2);
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(probe->downs.empty());
    // No held pointer shows that the event was dropped before routing, not just that it missed the
    // probe.
    EXPECT_EQ(Platform::PointerRouter::HeldPointerCount(), 0);
}

TEST_F(SdlInputTest, WindowAndLifecycleEventsReachTheApplication) {
    // Pressed and left held, so that the focus loss has a pointer to release.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    platform->Input().Handle(event);
    EXPECT_EQ(probe->ups, 1) << "losing focus releases the held pointer";

    // The event keeps its SDL_WINDOWEVENT type; only the window event inside it changes.
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    platform->Input().Handle(event);
    EXPECT_TRUE(Platform::Application::IsPaused());
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    platform->Input().Handle(event);
    EXPECT_FALSE(Platform::Application::IsPaused());

    // Clears the window fields before the union is used for another type.
    event = {};
    event.type = SDL_QUIT;
    platform->Input().Handle(event);
    EXPECT_TRUE(Platform::Application::QuitRequested());
}

}  // namespace
