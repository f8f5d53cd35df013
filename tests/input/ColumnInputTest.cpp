// Touch column input: one area per column laid side by side, and the gestures a finger makes on them
// turned into column events — hold, slides for every column entered, the drop three frames after the
// release, a press within those frames going on with the drag, and blocking while the board executes.
// A stand-in turn driver answers the selections and records the events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventDispatcher.h"
#include "input/BoardInputTouch.h"
#include "input/ColumnInput.h"
#include "platform/core/BuildScope.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/UILayout.h"

using namespace Nuvik::EventsService;
using Platform::PointerRouter;
using Stackrise::ColumnInput;
using Strings = std::vector<std::string>;

namespace {

// The zone starts away from the canvas origin in both axes, so positions measured from the zone
// and from the canvas differ and a mix-up shows in the tests.
constexpr float ZoneLeft = 50.0f;      // reference pixels
constexpr float ZoneBottom = 300.0f;   // reference pixels
constexpr float ColumnWidth = 140.0f;  // reference pixels
constexpr float ZoneHeight = 1300.0f;  // reference pixels
// One pointer id serves all the gestures, so a second Press in a test is the same finger coming
// back down, not another finger.
constexpr int Finger = 0;

class ColumnInputTest : public ::testing::Test {
protected:
    ColumnInputTest() {
        Platform::Log::SetEchoToStderr(false);
        // The dispatcher is static and may still hold an earlier test's handlers. Clearing it has
        // to come before the scene is built: done later, it would also drop whatever the new
        // components had registered.
        EventDispatcher::RemoveAllHandlers();
        auto& canvas = engine.CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        auto& zone = engine.CreateNode("TouchZone", &canvas);
        auto& rect = zone.AddRectTransform();
        // Anchors and pivot all sit at the lower left, so the anchored position is the zone's
        // lower left corner and the size delta is its whole size, 980 x 1300.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({ZoneLeft, ZoneBottom});
        rect.SetSizeDelta({ColumnWidth * 7, ZoneHeight});
        zone.AddComponent<Platform::HorizontalLayout>();
        {
            // touchZone is set inside the scope, so it is in place when the scope closes and
            // before the first frame runs.
            Platform::BuildScope build;
            input = &engine.CreateNode("BoardInput").AddComponent<Stackrise::BoardInputTouch>();
            input->touchZone = &zone;
        }
        engine.RunFrames(1);  // the layout places the areas

        // The stand-in turn driver: columns listed in `filled` have tiles to pick up.
        EventDispatcher::RegisterEventHandler<ColumnSelectedEvent>(
            this, std::function<void(ColumnSelectedEvent&)>([this](ColumnSelectedEvent& evt) {
                // Logged before the answer is given, so a refused selection still leaves its
                // "select" line.
                log.push_back("select " + std::to_string(evt.columnId));
                // The event arrives by reference: the answer written here is what the raiser finds
                // in it afterwards.
                evt.SetIsColumnSelected(filled[evt.columnId]);
            }));
        EventDispatcher::RegisterEventHandler<ColumnSlideEvent>(
            this, std::function<void(ColumnSlideEvent&)>([this](ColumnSlideEvent& evt) {
                log.push_back("slide " + std::to_string(evt.sourceColumnId) + ">" +
                              std::to_string(evt.destColumnId));
            }));
        EventDispatcher::RegisterEventHandler<ColumnDropEvent>(
            this, std::function<void(ColumnDropEvent&)>([this](ColumnDropEvent& evt) {
                log.push_back("drop " + std::to_string(evt.sourceColumnId) + ">" +
                              std::to_string(evt.destColumnId));
            }));
        EventDispatcher::RegisterEventHandler<InputDownEvent>(
            this, std::function<void()>([this] { log.push_back("down"); }));
    }
    // The handlers capture this fixture, and the dispatcher outlives it. This body runs before the
    // members are destroyed, so nothing raised while the engine goes down can reach a dead log.
    ~ColumnInputTest() override { EventDispatcher::RemoveAllHandlers(); }

    // The middle of a column's area: column 2 gives x = 50 + 140 * 2.5 = 400 and y = 300 + 650 =
    // 950.
    static Platform::Vector2 Over(int column) {
        return {ZoneLeft + ColumnWidth * (static_cast<float>(column) + 0.5f), ZoneBottom + ZoneHeight * 0.5f};
    }
    // These three act at once, without a frame: tests read the "select" or "slide" line straight
    // after the call. Frames matter for the drop alone.
    void Press(int column) { PointerRouter::Down(Finger, Over(column)); }
    void MoveTo(int column) { PointerRouter::Move(Finger, Over(column)); }
    void Release(int column) { PointerRouter::Up(Finger, Over(column)); }

    Platform::EngineHarness engine;
    Stackrise::BoardInputTouch* input = nullptr;
    // Indexed by column id. A test empties a column before pressing it, as the answer is read at
    // the press.
    bool filled[7] = {true, true, true, true, true, true, true};
    Strings log;
};

TEST_F(ColumnInputTest, OneAreaPerColumnSideBySideFromTheLeft) {
    const auto areas = engine.GetScene().FindObjectsOfType<ColumnInput>();
    ASSERT_EQ(areas.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(areas[static_cast<std::size_t>(i)]->ColNumber(), i);
        EXPECT_EQ(areas[static_cast<std::size_t>(i)]->columnInputController, input);
        // Measured on the canvas, so the zone's own offset is included: area 3 starts at 50 + 140
        // * 3 = 470.
        const auto rect = Platform::UILayout::CanvasRect(areas[static_cast<std::size_t>(i)]->Node());
        EXPECT_FLOAT_EQ(rect.x, ZoneLeft + ColumnWidth * static_cast<float>(i));
        EXPECT_FLOAT_EQ(rect.height, ZoneHeight) << "each area covers its column's full height";
    }
}

// A release over the source column is still reported, as "drop 2>2": the input does not filter out
// a move that goes nowhere.
TEST_F(ColumnInputTest, ReleasingOnThePressedColumnDropsThereAfterThreeFrames) {
    Press(2);
    Release(2);
    engine.RunFrames(2);
    EXPECT_EQ(log, (Strings{"down", "select 2"})) << "no drop before the third frame ends";
    EXPECT_TRUE(ColumnInput::Waiting());
    engine.RunFrames(1);
    EXPECT_EQ(log, (Strings{"down", "select 2", "drop 2>2"}));
    EXPECT_FALSE(ColumnInput::Dragging());
}

TEST_F(ColumnInputTest, SlidingReportsEveryColumnEnteredAndDropsOnTheLast) {
    Press(2);
    MoveTo(3);
    MoveTo(4);
    MoveTo(5);
    Release(5);
    engine.RunFrames(3);
    // A slide names the column just left, a drop the column first picked up: hence "slide 4>5" but
    // "drop 2>5".
    EXPECT_EQ(log, (Strings{"down", "select 2", "slide 2>3", "slide 3>4", "slide 4>5", "drop 2>5"}));
}

TEST_F(ColumnInputTest, APressOnAnEmptyColumnStartsNoDrag) {
    filled[1] = false;
    Press(1);
    MoveTo(4);
    Release(4);
    // Longer than the three-frame delay, so a drop wrongly started by the release would have shown
    // up in the log.
    engine.RunFrames(5);
    EXPECT_EQ(log, (Strings{"down", "select 1"}));
}

TEST_F(ColumnInputTest, APressWithinTheDelayGoesOnWithTheDrag) {
    Press(2);
    Release(2);
    engine.RunFrames(1);
    // The drag is still held, so this press raises "down" but no second "select", and the jump
    // from 2 to 4 is a single slide. The four frames that follow run past the moment the first
    // release would have dropped.
    Press(4);  // within the three frames
    engine.RunFrames(4);
    EXPECT_EQ(log, (Strings{"down", "select 2", "down", "slide 2>4"})) << "no drop: the drag goes on over 4";
    EXPECT_TRUE(ColumnInput::Dragging());
    Release(4);
    engine.RunFrames(3);
    EXPECT_EQ(log.back(), "drop 2>4");
}

TEST_F(ColumnInputTest, TwoReleasesWithinTheDelayDropOnce) {
    Press(2);
    Release(2);
    engine.RunFrames(1);
    Press(3);
    Release(3);
    // The first release would drop at frame 3 and the second at frame 4, counted from the first.
    // Six frames cover both, so a doubled drop would be seen.
    engine.RunFrames(6);
    EXPECT_EQ(log, (Strings{"down", "select 2", "down", "slide 2>3", "drop 2>3"}));
}

TEST_F(ColumnInputTest, WhileBlockedPressesOnlyRaiseInputDown) {
    EventDispatcher::Raise(InputBlockEvent(true));
    Press(2);
    MoveTo(3);
    Release(3);
    engine.RunFrames(4);
    EXPECT_EQ(log, (Strings{"down"}));
    EXPECT_FALSE(input->OnHold(2));

    EventDispatcher::Raise(InputBlockEvent(false));
    Press(2);
    EXPECT_EQ(log.back(), "select 2");
}

TEST_F(ColumnInputTest, BlockingDuringADragEndsItWithoutADrop) {
    Press(2);
    MoveTo(3);
    EventDispatcher::Raise(InputBlockEvent(true));
    EXPECT_FALSE(ColumnInput::Dragging());
    MoveTo(4);
    Release(4);
    // Input is unblocked before the frames run, so a drop still pending could get through. Its
    // absence shows that the block ended the drag and did not just mute it.
    EventDispatcher::Raise(InputBlockEvent(false));
    engine.RunFrames(4);
    EXPECT_EQ(log, (Strings{"down", "select 2", "slide 2>3"}));
}

TEST_F(ColumnInputTest, ATouchTakesOverADragBegunElsewhere) {
    // The automatic player held column 1 and hovered over column 3 when the finger came down on 5.
    ColumnInput::sourceColumn = 1;
    // The two columns feed different events: the slide starts from currentColumn (3>5), the drop
    // from sourceColumn (1>5). No "select" is raised, because a drag is already under way.
    ColumnInput::currentColumn = 3;
    ColumnInput::SetDragging(true);
    Press(5);
    Release(5);
    engine.RunFrames(3);
    EXPECT_EQ(log, (Strings{"down", "slide 3>5", "drop 1>5"}));
}

}  // namespace
