// Buttons and toggles driven through the pointer router: when a click counts, interactivity from the
// control and its fade groups, listeners changing the listener list, and toggle values.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Toggle.h"
#include "platform/core/ui/UIImage.h"

using Platform::PointerRouter;

namespace {

// Sends one pointer's downs, moves and ups through the static PointerRouter and checks how the
// button or toggle under it reacts. Each test gets its own engine and canvas from CanvasFixture
// and puts the control on a node that also carries a UIImage. Listeners capture the test's locals
// by reference, so counts and values can be read straight after each tap.
class UIControls : public ::testing::Test, protected UITest::CanvasFixture {
protected:
    Platform::Button& MakeButton(Platform::SceneNode*& node) {
        node = &Rect("button", {100, 100, 300, 120});
        node->AddComponent<Platform::UIImage>();
        return node->AddComponent<Platform::Button>();
    }
    // No Move is sent between the two, so only the position given to Up can tell that the pointer
    // has left the button.
    void Tap(Platform::Vector2 down, Platform::Vector2 up) {
        PointerRouter::Down(0, down);
        PointerRouter::Up(0, up);
    }
};

TEST_F(UIControls, AButtonClicksWhenPressedAndReleasedOverIt) {
    Platform::SceneNode* node = nullptr;
    auto& button = MakeButton(node);
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    // The button spans x 100 to 400 and y 100 to 220, so (390, 210) is near its far corner and
    // (600, 600) is well outside.
    Tap({150, 150}, {390, 210});  // released still inside
    EXPECT_EQ(clicks, 1);
    Tap({150, 150}, {600, 600});  // dragged off before release
    EXPECT_EQ(clicks, 1);
    Tap({600, 600}, {150, 150});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIControls, NoClickWhenTheButtonOrAFadeGroupAboveIsNotInteractable) {
    auto& panel = Rect("panel", {0, 0, 1080, 1920});
    auto& group = panel.AddComponent<Platform::FadeGroup>();
    auto& node = Rect("button", {100, 100, 300, 120}, &panel);
    node.AddComponent<Platform::UIImage>();
    auto& button = node.AddComponent<Platform::Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    button.SetInteractable(false);
    Tap({150, 150}, {150, 150});
    // Calling Press directly must respect the flag too, not only taps that come through the
    // router.
    button.Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentTint(), button.StateTints().disabled);

    button.SetInteractable(true);
    // The button's own flag is on again here, so the false answer from IsInteractable comes from
    // the group on its parent.
    group.SetInteractable(false);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsInteractable());

    group.SetInteractable(true);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIControls, ListenersMayRemoveListenersDuringAClick) {
    Platform::SceneNode* node = nullptr;
    auto& button = MakeButton(node);
    std::vector<int> calls;
    // On the first tap this logs 1 and swaps the list, yet the listener logging 2 still runs. The
    // second tap finds only the new listener, which logs 3.
    button.OnClick().AddListener([&] {
        calls.push_back(1);
        button.OnClick().RemoveAllListeners();
        button.OnClick().AddListener([&] { calls.push_back(3); });
    });
    button.OnClick().AddListener([&] { calls.push_back(2); });
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "the running click finishes over its own list";
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(UIControls, ThePressedTintLastsWhileHeldOverTheButton) {
    Platform::SceneNode* node = nullptr;
    auto& button = MakeButton(node);
    PointerRouter::Down(0, {150, 150});
    EXPECT_TRUE(button.IsPressed());
    PointerRouter::Move(0, {700, 700});
    EXPECT_FALSE(button.IsPressed()) << "dragged off: looks released";
    // The pointer was never released, so coming back presses the button again without a new Down.
    PointerRouter::Move(0, {150, 150});
    EXPECT_EQ(button.CurrentTint(), button.StateTints().pressed);
    PointerRouter::Up(0, {150, 150});
    EXPECT_EQ(button.CurrentTint(), button.StateTints().normal);
}

TEST_F(UIControls, AToggleFlipsOnClickAndShowsItsCheckWhileOn) {
    auto& node = Rect("toggle", {100, 100, 120, 120});
    node.AddComponent<Platform::UIImage>();
    auto& toggle = node.AddComponent<Platform::Toggle>();
    auto& check = Rect("check", {10, 10, 100, 100}, &node).AddComponent<Platform::UIImage>();
    toggle.SetCheckGraphic(&check);
    std::vector<bool> values;
    toggle.OnValueChanged().AddListener([&](bool on) { values.push_back(on); });
    // Handing over the graphic already hides it to match the toggle's off state, before any tap.
    EXPECT_FALSE(check.Enabled());

    Tap({150, 150}, {150, 150});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    // This tap turns the toggle off and records false. Of the two setters after it, the first
    // repeats the current value and the second changes it silently, so the list stays at two
    // entries while the check still follows the value.
    Tap({150, 150}, {150, 150});
    toggle.SetIsOn(false);  // no change, no call
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check.Enabled());
}

}  // namespace
