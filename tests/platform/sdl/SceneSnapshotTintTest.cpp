// A control's target graphic is drawn in the tint Selectable::CurrentTint answers, which the walk works
// out from the fade groups it passes on the way down: groups above the control and on its node count
// (enabled ones only), a group between the control and its graphic does not; the control's own flag and
// its pressed state count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerEvents.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/UIImage.h"
#include "platform/sdl/SceneSnapshot.h"

namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::Sdl::SceneSnapshot;

// canvas > outer (fade) > control (button, fade) > between (fade) > picture (the button's target)
struct TintedScene {
    Platform::EngineHarness engine;
    SceneNode& canvasNode = engine.CreateNode("canvas");
    SceneNode& outer = engine.CreateNode("outer", &canvasNode);
    SceneNode& controlNode = engine.CreateNode("control", &outer);
    SceneNode& between = engine.CreateNode("between", &controlNode);
    SceneNode& pictureNode = engine.CreateNode("picture", &between);
    Platform::Canvas& canvas = canvasNode.AddComponent<Platform::Canvas>();
    Platform::FadeGroup& outerFade = outer.AddComponent<Platform::FadeGroup>();
    Platform::Button& button = controlNode.AddComponent<Platform::Button>();
    Platform::FadeGroup& ownFade = controlNode.AddComponent<Platform::FadeGroup>();  // after the control
    Platform::FadeGroup& betweenFade = between.AddComponent<Platform::FadeGroup>();
    Platform::UIImage& picture = pictureNode.AddComponent<Platform::UIImage>();

    TintedScene() {
        for (SceneNode* node : {&outer, &controlNode, &between, &pictureNode}) node->AddRectTransform();
        button.SetTargetGraphic(&picture);
        button.SetStateTints({Color{0.9f, 0.8f, 0.7f, 1}, Color{0.5f, 0.4f, 0.3f, 1}, Color{0.2f, 0.2f, 0.2f, 0.5f}});
        picture.SetColor(Color{1, 0.5f, 0.25f, 1});
    }

    [[nodiscard]] Color Drawn() const {
        SceneSnapshot snapshot(SceneSnapshot::Memory::None);
        snapshot.Take(engine.GetScene());
        for (const SceneSnapshot::UIItem& item : snapshot.Graphics(false))
            if (item.graphic == &picture) return item.color;
        ADD_FAILURE() << "the picture is not drawn";
        return {};
    }
    [[nodiscard]] Color Expected() const { return picture.DrawColor() * button.CurrentTint(); }
};

struct Case {
    const char* name;
    std::function<void(TintedScene&)> apply;
};

TEST(SceneSnapshotTintTest, TheTargetGraphicWearsTheControlsCurrentTint) {
    const std::vector<Case> cases = {
        {"as built", [](TintedScene&) {}},
        {"a group above not interactable", [](TintedScene& s) { s.outerFade.SetInteractable(false); }},
        {"that group disabled", [](TintedScene& s) {
             s.outerFade.SetInteractable(false);
             s.outerFade.SetEnabled(false);
         }},
        {"the group on the control's node", [](TintedScene& s) { s.ownFade.SetInteractable(false); }},
        {"a group between the control and its graphic",
         [](TintedScene& s) { s.betweenFade.SetInteractable(false); }},
        {"the control not interactable", [](TintedScene& s) { s.button.SetInteractable(false); }},
        {"pressed", [](TintedScene& s) {
             Platform::PointerEventData data;
             s.button.OnPointerEnter(data);
             s.button.OnPointerDown(data);
         }},
        {"pressed under a group not interactable", [](TintedScene& s) {
             Platform::PointerEventData data;
             s.button.OnPointerEnter(data);
             s.button.OnPointerDown(data);
             s.outerFade.SetInteractable(false);
         }},
    };
    for (const Case& change : cases) {
        TintedScene scene;
        change.apply(scene);
        EXPECT_EQ(scene.Drawn(), scene.Expected()) << change.name;
    }
}

}  // namespace
