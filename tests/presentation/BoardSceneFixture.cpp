// The board scene test fixture.
#include "presentation/BoardSceneFixture.h"

#include <map>

#include "audio/SoundSceneBuilder.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "platform/core/Log.h"
#include "platform/core/audio/AudioClip.h"
#include "presentation/TilePool.h"
#include "support/BoardPictures.h"

namespace PresentationTests {

using namespace Nuvik::EventsService;
using Stackrise::DataCenter;

// Every handler appends one string to events: a bare name, or a name with its payload in brackets.
// IndexOf and Count compare whole strings, so a search for "UndoStartEvent" alone finds nothing;
// it has to be "UndoStartEvent(true)" or "UndoStartEvent(false)".
void BoardSceneTest::SetUp() {
    // The trace registers before the board, so each event is logged before the board's reaction to it.
    auto trace = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(this, trace("GameDataLoadedEvent"));
    EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(this, trace("ComboFactorUpdateEvent"));
    EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this, trace("ScoreUpdateEvent"));
    EventDispatcher::RegisterEventHandler<MoveDataEvent>(this, trace("MoveDataEvent"));
    EventDispatcher::RegisterEventHandler<EndOfTurnEvent>(this, trace("EndOfTurnEvent"));
    EventDispatcher::RegisterEventHandler<GameOverEvent>(this, trace("GameOverEvent"));
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, trace("LevelFailedEvent"));
    EventDispatcher::RegisterEventHandler<UndoFinishEvent>(this, trace("UndoFinishEvent"));
    // The std::function fixes the event type, which a lambda taking auto& does not state by
    // itself, so the handler can read the payload.
    EventDispatcher::RegisterEventHandler<InputBlockEvent>(
        this, std::function<void(InputBlockEvent&)>([this](auto& e) {
            events.push_back(e.block ? "InputBlockEvent(true)" : "InputBlockEvent(false)");
        }));
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(
        this, std::function<void(UndoStartEvent&)>([this](auto& e) {
            events.push_back(e.isShortUndo ? "UndoStartEvent(true)" : "UndoStartEvent(false)");
        }));
    EventDispatcher::RegisterEventHandler<ScoreAccumulateEvent>(
        this, std::function<void(ScoreAccumulateEvent&)>([this](auto& e) {
            events.push_back("ScoreAccumulateEvent(" + std::to_string(e.deletedTilesCount) + ")");
        }));
    // The mixer is shared with this fixture, which is how Clips can read what the sound manager
    // started.
    Stackrise::SoundSceneBuilder::Build(nullptr, {_mixer});

    DataCenter::LoadStaticData();
    BuildBoard();
}

// A test may call this again for other settings. The old board is destroyed first, so two boards
// never answer the same events, and pointers a test took from the earlier scene or controller are
// then stale. The trace handlers stay registered from SetUp, still ahead of the new board's.
void BoardSceneTest::BuildBoard(const Stackrise::BoardSceneSettings& settings) {
    Platform::DestroyImmediate(scene.root.Get());
    scene = Stackrise::BoardSceneBuilder::Build(nullptr, settings);
    controller = scene.controller.Get();
}

void BoardSceneTest::TearDown() {}

// Moves the voices started since the last call into _clips, dropping those outside the Effects
// group. Repeated calls keep the earlier names. The result refers to the member itself, so a later
// Clips or ClearClips changes it.
const std::vector<std::string>& BoardSceneTest::Clips() {
    for (auto& started : _mixer->TakeStartedVoices()) {
        if (started.group == Platform::AudioGroup::Effects) _clips.push_back(std::move(started.clip));
    }
    return _clips;
}

// Drains the mixer first; otherwise effects started but not yet read would turn up in the next
// Clips.
void BoardSceneTest::ClearClips() {
    (void)Clips();
    _clips.clear();
}

std::shared_ptr<Stackrise::GameData> BoardSceneTest::LoadGame(const std::vector<std::string>& rows,
                                                              int32_t lineNumber, int32_t seed, bool tutorial,
                                                              float matchTime) {
    auto game = TestSupport::GameOnPicture(rows, lineNumber, seed, tutorial, matchTime);
    DataCenter::LoadGameData(game);
    RunUntilIdle();
    return game;
}

std::shared_ptr<Stackrise::GameData> BoardSceneTest::NewGame(int32_t seed, bool tutorial, float matchTime) {
    DataCenter::NewGameData(seed, tutorial);
    // Set before the frames below run, so they already count against the requested time.
    DataCenter::GameData()->matchTime = matchTime;
    RunUntilIdle();
    return DataCenter::GameData();
}

bool BoardSceneTest::Drag(int32_t source, int32_t dest) {
    return TestSupport::DragByEvents(source, dest);
}

// Only raises the button event and runs no frames, so a test has to run the engine afterwards to
// see the turn play out.
void BoardSceneTest::Pass() {
    EventDispatcher::Raise(PressNewLineButtonEvent());
}
void BoardSceneTest::Undo() {
    EventDispatcher::Raise(PressUndoButtonEvent());
}

// The ASSERT leaves only this function: after a timeout the test is marked failed, but the caller
// carries on.
void BoardSceneTest::RunUntilIdle() {
    ASSERT_TRUE(engine.RunUntil([this] { return controller->IsIdle(); }, kFrameBudget))
        << "the board never became idle";
}

std::vector<std::string> BoardSceneTest::Rows(const Stackrise::Grid& grid) {
    std::vector<std::string> rows;
    // Counting y down puts row 0 last, the layout LoadGame takes, so the two can be compared
    // directly.
    for (int32_t y = grid.height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < grid.width; ++x) {
            const auto& tile = grid.Item(x, y);
            // The type becomes one digit: type 3 gives '3', an empty cell '.'.
            row += Stackrise::HasTile(tile) ? static_cast<char>('0' + tile->type) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Checks both directions: each grid visual against the tile under it, then each tile against the
// number of visuals claiming its cell. Visuals still moving fail the position check, so call it
// once the board is idle. Markers lent outside gridTiles are not looked at.
void BoardSceneTest::ExpectVisualsOnCells() const {
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(game);
    std::map<std::pair<int, int>, int> visualsAt;
    for (Stackrise::TilePrefab* visual : scene.tilePool->gridTiles) {
        const auto cell = visual->Tile().position;
        const Platform::Vector3 at = visual->GetTransform().LocalPosition();
        EXPECT_EQ(at, (Platform::Vector3{float(cell.x), float(cell.y), 0.0f}))
            << "visual of cell " << cell.ToString();
        EXPECT_EQ(visual->Node().Parent(), scene.board.Get()) << "visual of cell " << cell.ToString();
        visualsAt[{cell.x, cell.y}] += 1;
        if (cell.y >= 0 && cell.y < game->grid->height && cell.x >= 0 && cell.x < game->grid->width) {
            const auto& tile = game->grid->Item(cell);
            // Must stop here on an empty cell, since the next line dereferences the tile.
            ASSERT_TRUE(Stackrise::HasTile(tile)) << "a visual stands on the empty cell " << cell.ToString();
            EXPECT_EQ(visual->Tile().type, tile->type) << "at " << cell.ToString();
        } else {
            ADD_FAILURE() << "a visual stands outside the grid at " << cell.ToString();
        }
    }
    for (const auto& tile : game->grid->GetAllTiles()) {
        // A cell with no visual reads as 0 from the map and a doubled one as 2, so both fail.
        EXPECT_EQ((visualsAt[{tile->position.x, tile->position.y}]), 1)
            << "visuals for the tile at " << tile->position.ToString();
    }
}

int BoardSceneTest::IndexOf(const std::string& name, int from) const {
    // A negative from, such as the -1 of an earlier failed search, starts at 0 instead of becoming
    // a huge index.
    for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
        if (events[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

int BoardSceneTest::Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

}  // namespace PresentationTests
