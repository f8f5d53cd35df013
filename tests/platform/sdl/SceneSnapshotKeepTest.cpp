// A snapshot that keeps what it gathered comes out the same as one taken from scratch after every kind of
// change its walk reads — moves of a node or a parent, activity, colours, fades, sorting orders, controls,
// cameras, components and children added or removed, reparenting, reordering, a shared material — and it
// walks again only the nodes on the way to a change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/ParticleSystem.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/sdl/SceneSnapshot.h"
#include "support/ManyComponentTypes.h"
#include "support/SnapshotDifference.h"

namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Sdl::SceneSnapshot;

// A small scene with something of every kind the walk reads: two cameras, a light, a world group with
// nested sprites, a line and particles, a canvas with a fade group, a button tinting its image, a text
// with a shared material, and a canvas drawn behind the world.
struct SmallScene {
    // Members initialise in declaration order, so the engine has to stay first: the scene, the
    // nodes and the components below are references to what it creates. It is also destroyed last,
    // after the material pointer. These references don't follow removals, so once a change has
    // destroyed a node or component, its member must not be used again.
    Platform::EngineHarness engine;
    Platform::Scene& scene = engine.GetScene();
    // Parents must be declared above their children, since each child takes its parent's address.
    // The tree has fourteen nodes under seven roots (both cameras, the light, group, effects and
    // the two canvases), and the walk counts expected further down depend on exactly this shape.
    SceneNode& cameraNode = engine.CreateNode("camera");
    SceneNode& otherCameraNode = engine.CreateNode("other camera");
    SceneNode& lightNode = engine.CreateNode("light");
    SceneNode& group = engine.CreateNode("group");
    SceneNode& tile = engine.CreateNode("tile", &group);
    SceneNode& mark = engine.CreateNode("mark", &tile);
    SceneNode& other = engine.CreateNode("other", &group);
    SceneNode& effects = engine.CreateNode("effects");
    SceneNode& canvasNode = engine.CreateNode("canvas");
    SceneNode& panel = engine.CreateNode("panel", &canvasNode);
    SceneNode& buttonNode = engine.CreateNode("button", &panel);
    SceneNode& labelNode = engine.CreateNode("label", &panel);
    SceneNode& backNode = engine.CreateNode("back canvas");
    SceneNode& backImageNode = engine.CreateNode("back image", &backNode);

    Platform::Camera& camera = cameraNode.AddComponent<Platform::Camera>();
    Platform::Camera& otherCamera = otherCameraNode.AddComponent<Platform::Camera>();
    Platform::Light2D& light = lightNode.AddComponent<Platform::Light2D>();
    Platform::SpriteRenderer& tileSprite = tile.AddComponent<Platform::SpriteRenderer>();
    Platform::SpriteRenderer& markSprite = mark.AddComponent<Platform::SpriteRenderer>();
    Platform::SpriteRenderer& otherSprite = other.AddComponent<Platform::SpriteRenderer>();
    Platform::LineRenderer& line = effects.AddComponent<Platform::LineRenderer>();
    Platform::ParticleSystem& particles = effects.AddComponent<Platform::ParticleSystem>();
    Platform::Canvas& canvas = canvasNode.AddComponent<Platform::Canvas>();
    Platform::FadeGroup& fade = panel.AddComponent<Platform::FadeGroup>();
    Platform::UIImage& buttonImage = buttonNode.AddComponent<Platform::UIImage>();
    Platform::Button& button = buttonNode.AddComponent<Platform::Button>();
    Platform::Text& label = labelNode.AddComponent<Platform::Text>();
    Platform::Canvas& backCanvas = backNode.AddComponent<Platform::Canvas>();
    Platform::UIImage& backImage = backImageNode.AddComponent<Platform::UIImage>();
    // Held here as well as by the label, so that a change can recolour the material without
    // calling anything on the label that shows it.
    std::shared_ptr<Platform::Material> labelMaterial = Platform::Material::Create();

    SmallScene() {
        cameraNode.SetTag(Platform::Camera::MainCameraTag);
        // Offsets other than zero keep local and world places apart: the tile at 0.5 inside a
        // group at (1, 2) ends up at (1.5, 2), and the other node at (0, 2). A kept position that
        // missed its parent's move would therefore show up as a difference.
        group.GetTransform().SetLocalPosition({1, 2, 0});
        tile.GetTransform().SetLocalPosition({0.5f, 0, 0});
        mark.GetTransform().SetLocalScale({2, 2, 1});
        other.GetTransform().SetLocalPosition({-1, 0, 0});
        // Explicit orders, set apart from each other; the sorting changes later use values outside
        // these (9, -4, 6), so each of them really alters what was gathered.
        tileSprite.SetSortingOrder(2);
        markSprite.SetSortingOrder(3);
        line.SetSortingOrder(1);
        panel.AddRectTransform().SetSizeDelta({600, 400});
        buttonNode.AddRectTransform().SetAnchoredPosition({10, 20});
        labelNode.AddRectTransform().SetSizeDelta({200, 50});
        button.SetTargetGraphic(&buttonImage);
        fade.SetAlpha(0.8f);
        label.SetText("score");
        label.SetSharedMaterial(labelMaterial);
        // Set after the material was handed to the label, so the label gets this colour through
        // sharing and not from a value present at assignment.
        labelMaterial->SetColor(Color{0.5f, 0.5f, 1.0f, 1.0f});
        backCanvas.SetDrawsBehindWorld(true);
        backImageNode.AddRectTransform().StretchToParent();
    }
};

// Compares against a second snapshot built on the spot with no memory, so nothing kept earlier can
// leak into the expected side. The helper returns a description of the difference, and an empty
// one means equal. The check is not fatal: the remaining changes still run after a mismatch.
void ExpectSameAsFromScratch(const SceneSnapshot& kept, const Platform::Scene& scene) {
    SceneSnapshot fresh(SceneSnapshot::Memory::None);
    fresh.Take(scene);
    EXPECT_EQ(TestSupport::SnapshotDifference(kept, fresh), "");
}

struct Change {
    // Only the pointer is stored, so give it a string literal; it labels failures through the
    // scoped trace.
    const char* name;
    // Receives the scene to alter as its argument and captures nothing, which lets one shared list
    // serve many separate scenes.
    std::function<void(SmallScene&)> apply;
};

// Built once on first use and read by two tests, one giving each change a new scene and one
// applying them all to the same scene. The second makes the order a rule: a change that destroys
// something must come after every change that touches it, as with the mark's sprite, then the
// mark, the label and the effects node. Entries such as "activate again" and "enable a canvas"
// undo the entry before them there, while on a new scene they set what already holds.
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"move a leaf", [](SmallScene& s) { s.mark.GetTransform().SetLocalPosition({0, 1, 0}); }},
        {"move a parent", [](SmallScene& s) { s.group.GetTransform().SetLocalPosition({3, -1, 0}); }},
        {"move by world position", [](SmallScene& s) { s.tile.GetTransform().SetPosition({0, 0, 0}); }},
        {"rotate a parent", [](SmallScene& s) { s.group.GetTransform().SetLocalEulerAngles({0, 0, 30}); }},
        {"scale a parent", [](SmallScene& s) { s.tile.GetTransform().SetLocalScale({0.5f, 0.5f, 1}); }},
        {"deactivate a parent", [](SmallScene& s) { s.group.SetActive(false); }},
        {"activate again", [](SmallScene& s) { s.group.SetActive(true); }},
        {"deactivate then activate",
         [](SmallScene& s) {
             // Both calls fall between two walks, so the snapshot never sees the inactive state.
             // The outcome equals the starting one, and the walk must still gather the tile and
             // the mark below it.
             s.tile.SetActive(false);
             s.tile.SetActive(true);
         }},
        {"disable a sprite", [](SmallScene& s) { s.markSprite.SetEnabled(false); }},
        {"sorting order", [](SmallScene& s) { s.otherSprite.SetSortingOrder(9); }},
        {"line sorting order", [](SmallScene& s) { s.line.SetSortingOrder(-4); }},
        {"particles sorting order", [](SmallScene& s) { s.particles.SetSortingOrder(6); }},
        {"over the UI", [](SmallScene& s) { s.tileSprite.SetOverUI(true); }},
        {"sprite", [](SmallScene& s) { s.tileSprite.SetSprite(nullptr); }},
        {"graphic colour", [](SmallScene& s) { s.backImage.SetColor(Color{1, 0, 0, 1}); }},
        {"graphic alpha", [](SmallScene& s) { s.label.SetAlpha(0.25f); }},
        {"text", [](SmallScene& s) { s.label.SetText("1 200"); }},
        {"disable a graphic", [](SmallScene& s) { s.buttonImage.SetEnabled(false); }},
        {"fade", [](SmallScene& s) { s.fade.SetAlpha(0.3f); }},
        {"disable a fade group", [](SmallScene& s) { s.fade.SetEnabled(false); }},
        {"fade group not interactable", [](SmallScene& s) { s.fade.SetInteractable(false); }},
        {"control not interactable", [](SmallScene& s) { s.button.SetInteractable(false); }},
        {"control pressed",
         [](SmallScene& s) {
             // The pointer enters before it presses, as it would in play. No setter of the image
             // is called, so a tint that reaches it comes from the button's state alone.
             Platform::PointerEventData data;
             s.button.OnPointerEnter(data);
             s.button.OnPointerDown(data);
         }},
        {"control tints", [](SmallScene& s) { s.button.SetStateTints({Color{0.1f, 0.2f, 0.3f, 1}}); }},
        {"control target", [](SmallScene& s) { s.button.SetTargetGraphic(nullptr); }},
        {"shared material colour", [](SmallScene& s) { s.labelMaterial->SetColor(Color{1, 1, 0, 1}); }},
        {"another material", [](SmallScene& s) { s.label.SetSharedMaterial(Platform::Material::Create()); }},
        {"rect size of a parent", [](SmallScene& s) { s.panel.GetRectTransform()->SetSizeDelta({300, 900}); }},
        {"rect anchors", [](SmallScene& s) { s.labelNode.GetRectTransform()->SetAnchorMax({1, 1}); }},
        {"rect pivot", [](SmallScene& s) { s.buttonNode.GetRectTransform()->SetPivot({0, 1}); }},
        {"rect moved by local position",
         [](SmallScene& s) { s.buttonNode.GetTransform().SetLocalPosition({-40, 5, 0}); }},
        {"disable a canvas", [](SmallScene& s) { s.canvas.SetEnabled(false); }},
        {"enable a canvas", [](SmallScene& s) { s.canvas.SetEnabled(true); }},
        {"canvas order and side",
         [](SmallScene& s) {
             // Two settings of one canvas altered before a single walk, which has to pick up both
             // at once.
             s.backCanvas.SetDrawsBehindWorld(false);
             s.backCanvas.SetSortingOrder(5);
         }},
        {"main camera tag moves",
         [](SmallScene& s) {
             // The tag is taken from the first camera before the second receives it, so the two
             // never carry it together.
             s.cameraNode.SetTag("Untagged");
             s.otherCameraNode.SetTag(Platform::Camera::MainCameraTag);
         }},
        {"disable a camera", [](SmallScene& s) { s.camera.SetEnabled(false); }},
        {"disable a light", [](SmallScene& s) { s.light.SetEnabled(false); }},
        {"add a component", [](SmallScene& s) { s.other.AddComponent<Platform::SpriteRenderer>(); }},
        {"remove a component", [](SmallScene& s) { Platform::DestroyImmediate(&s.markSprite); }},
        {"add a child",
         [](SmallScene& s) {
             // Hangs below the tile, two levels under a root, so the walk has to reach a node that
             // had no memo at all through parents that did.
             SceneNode& added = s.engine.CreateNode("added", &s.tile);
             added.AddComponent<Platform::SpriteRenderer>();
         }},
        {"add a UI child",
         [](SmallScene& s) {
             SceneNode& added = s.engine.CreateNode("added", &s.panel);
             added.AddRectTransform();
             added.AddComponent<Platform::UIImage>();
         }},
        {"reparent keeping the world place", [](SmallScene& s) { s.mark.SetParent(&s.other); }},
        {"reparent keeping the local place", [](SmallScene& s) { s.tile.SetParent(&s.effects, false); }},
        {"reparent into another canvas", [](SmallScene& s) { s.buttonNode.SetParent(&s.backNode, false); }},
        {"reparent to the roots", [](SmallScene& s) { s.panel.SetParent(nullptr); }},
        {"reorder children", [](SmallScene& s) { s.other.SetAsFirstSibling(); }},
        {"reorder UI children", [](SmallScene& s) { s.labelNode.SetAsFirstSibling(); }},
        {"reorder roots", [](SmallScene& s) { s.backNode.SetAsFirstSibling(); }},
        {"add a root", [](SmallScene& s) { s.engine.CreateNode("new root").AddComponent<Platform::SpriteRenderer>(); }},
        {"remove a child", [](SmallScene& s) { Platform::DestroyImmediate(&s.mark); }},
        {"remove at the frame's end",
         [](SmallScene& s) {
             // This removal is deferred, unlike DestroyImmediate, so a frame has to run before the
             // next walk. Without it the label would still be in the scene and the entry would not
             // test a removal.
             Platform::Destroy(&s.labelNode);
             s.engine.RunFrames(1);
         }},
        {"remove a root", [](SmallScene& s) { Platform::DestroyImmediate(&s.effects); }},
        {"frames run", [](SmallScene& s) { s.engine.RunFrames(3); }},
    };
    return changes;
}

// Each change gets its own scene and snapshot, so a failure points to that change alone and the
// removals cannot spoil later entries.
TEST(SceneSnapshotKeep, AfterEachKindOfChangeTheListsEqualAWalkFromScratch) {
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        SmallScene s;
        SceneSnapshot kept;
        // The first walk fills the memos and the second must find nothing to do. That proves
        // keeping is at work before the change; a snapshot that walked everything each time would
        // pass the comparisons without testing them.
        kept.Take(s.scene);
        kept.Take(s.scene);
        // Fatal on purpose, unlike the checks below: if an unchanged scene is walked again, what
        // follows says nothing about keeping, and the test ends here for the remaining changes
        // too.
        ASSERT_EQ(kept.LastWalk().nodesWalked, 0u) << "an unchanged scene is copied root by root";
        change.apply(s);
        kept.Take(s.scene);
        ExpectSameAsFromScratch(kept, s.scene);
        kept.Take(s.scene);  // and the walk after, which keeps what the change's walk wrote
        // Zero again shows that the walk after the change left complete memos. The comparison that
        // follows then checks lists put together purely from kept parts, where a wrong memo would
        // surface even if the walk that wrote it gathered correctly.
        EXPECT_EQ(kept.LastWalk().nodesWalked, 0u);
        ExpectSameAsFromScratch(kept, s.scene);
    }
}

// One scene through every change in turn (the removals last), a walk after each: memos written by walks
// that kept some subtrees whole and walked others stay true for the walks after them.
TEST(SceneSnapshotKeep, ChangesInTurnOnOneSceneStayEqualToAWalkFromScratch) {
    SmallScene s;
    SceneSnapshot kept;
    kept.Take(s.scene);
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.name);
        // Effects pile up here, so an entry can meet a different tree than on a new scene. By the
        // time the panel moves to the roots, for instance, the button has already left it for the
        // back canvas, and only the label and the added image go along.
        change.apply(s);
        kept.Take(s.scene);
        ExpectSameAsFromScratch(kept, s.scene);
    }
}

TEST(SceneSnapshotKeep, AChangeWalksOnlyTheNodesOnItsWay) {
    SmallScene s;
    SceneSnapshot kept;
    kept.Take(s.scene);
    // The first walk has no memos to rely on, so it visits all fourteen nodes of the small scene.
    const std::size_t everyNode = kept.LastWalk().nodesWalked;
    EXPECT_EQ(everyNode, 14u);
    s.mark.GetTransform().SetLocalPosition({4, 4, 0});
    kept.Take(s.scene);
    EXPECT_EQ(kept.LastWalk().nodesWalked, 3u) << "group, tile, mark";
    // Six roots other than the group, plus the node beside the tile, make seven. A kept subtree
    // counts once however many nodes it holds: the canvas with its panel, button and label is one
    // of them.
    EXPECT_EQ(kept.LastWalk().subtreesKept, 7u) << "the other roots and the tile's sibling";
    // A real move, from (1, 2, 0) to the origin. World places below depend on it, so the tile, the
    // mark and the other node are walked although their own local values stayed the same: four
    // with the group.
    s.group.GetTransform().SetLocalPosition({0, 0, 0});
    kept.Take(s.scene);
    EXPECT_EQ(kept.LastWalk().nodesWalked, 4u) << "the group moves everything below it";
    // A value set again as it stands changes nothing.
    s.group.GetTransform().SetLocalPosition({0, 0, 0});
    // Writes back what the getter returns, so the getter must give exactly the stored value and
    // the setter must recognise it as no change.
    s.fade.SetAlpha(s.fade.Alpha());
    kept.Take(s.scene);
    EXPECT_EQ(kept.LastWalk().nodesWalked, 0u);
}

TEST(SceneSnapshotKeep, SnapshotsOfOneSceneDoNotShareWhatTheyKept) {
    SmallScene s;
    SceneSnapshot first;
    SceneSnapshot second;
    // Both snapshots hold full memos before anything moves, so each later walk depends on noticing
    // changes made since its own last walk.
    first.Take(s.scene);
    second.Take(s.scene);
    s.tile.GetTransform().SetLocalPosition({7, 7, 0});
    first.Take(s.scene);  // the second's memos are not the first's: it walks what it has not seen
    ExpectSameAsFromScratch(first, s.scene);
    s.panel.GetRectTransform()->SetAnchoredPosition({3, 3});
    // Has to pick up two changes: the panel's, and the tile's move that the first snapshot has
    // already taken in. If one snapshot's walk used up the marks of a change, the second would
    // still show the tile at its old place.
    second.Take(s.scene);
    ExpectSameAsFromScratch(second, s.scene);
    // The same check the other way round: the panel moved after the first snapshot's last walk,
    // and only the second has seen it since.
    first.Take(s.scene);
    ExpectSameAsFromScratch(first, s.scene);
}

// The kinds learnt ahead of play, over a table filled by other types first: what the walk then tells of
// the nodes shown afterwards (and of a type met later) is what a walk from scratch tells.
TEST(SceneSnapshotKeep, KindsLearntAheadOverAFullTableChangeNothingGathered) {
    SmallScene s;
    SceneNode& crowded = s.engine.CreateNode("crowded");
    TestSupport::AddNumberedComponents<300>(crowded);
    crowded.SetSiblingIndex(0);  // met first: the table is full before the drawn kinds come
    // Hidden while the kinds are learnt and shown again before the first walk, so the sprites, the
    // image and the text below must be gathered correctly even though they were inactive at
    // learning time.
    s.group.SetActive(false);
    s.canvasNode.SetActive(false);
    SceneSnapshot kept;
    kept.LearnKinds(s.scene);
    s.group.SetActive(true);
    s.canvasNode.SetActive(true);
    // Added after the learning, to a node that already holds a text, so the label's node now has
    // to yield both a text and a light.
    s.labelNode.AddComponent<Platform::Light2D>();
    kept.Take(s.scene);
    ExpectSameAsFromScratch(kept, s.scene);
    // Asked directly, because the comparison above would also pass if both snapshots misjudged a
    // type in the same way.
    EXPECT_EQ(kept.KindOf(s.label), SceneSnapshot::Kind::Text);
    EXPECT_EQ(kept.KindOf(*crowded.ComponentAt(0)), SceneSnapshot::Kind::Other);
}

}  // namespace
