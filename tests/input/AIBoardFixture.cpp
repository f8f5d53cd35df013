// The automatic player's test fixture.
#include "AIBoardFixture.h"

#include "events/Events.h"
#include "game/DataCenter.h"
#include "input/ColumnInput.h"
#include "platform/core/RectTransform.h"
#include "presentation/BoardController.h"
#include "support/BoardPictures.h"

namespace InputTests {

using namespace Nuvik::EventsService;
using Stackrise::DataCenter;

// Logs the board's events as text, then builds the board and the automatic player with fixed
// waits, so a test can compare the log with an expected sequence. The handlers read `ai` only when
// a slide is raised, which must not happen before the last line here sets it.
void AIBoardTest::SetUp() {
    // Registered before the board, so each event is logged before the board reacts to it.
    EventDispatcher::RegisterEventHandler<ColumnSelectedEvent>(
        this, std::function<void(ColumnSelectedEvent&)>(
                  [this](auto& e) { log.push_back("select " + std::to_string(e.columnId)); }));
    EventDispatcher::RegisterEventHandler<ColumnSlideEvent>(
        this, std::function<void(ColumnSlideEvent&)>([this](auto& e) {
            log.push_back("slide " + std::to_string(e.sourceColumnId) + ">" + std::to_string(e.destColumnId));
            // Adds one hand position per "slide" entry, in the same order, so the nth slide can be
            // matched with where the hand was.
            handAtSlide.push_back(ai->handTransform->AnchoredPosition().x);
        }));
    EventDispatcher::RegisterEventHandler<ColumnDropEvent>(
        this, std::function<void(ColumnDropEvent&)>([this](auto& e) {
            log.push_back("drop " + std::to_string(e.sourceColumnId) + ">" + std::to_string(e.destColumnId));
        }));
    EventDispatcher::RegisterEventHandler<GameOverEvent>(
        this, std::function<void()>([this] { log.push_back("game over"); }));

    DataCenter::LoadStaticData();
    board = Stackrise::BoardSceneBuilder::Build();
    Stackrise::BoardInputAISettings settings;
    settings.boardWidth = kBoardWidth;
    // Both values of each wait are the same constant, so the timing does not vary between runs.
    settings.timeBeforeMoving = {kTimeBeforeMoving, kTimeBeforeMoving};
    settings.timeBeforeSliding = {kTimeBeforeSliding, kTimeBeforeSliding};
    settings.timeBetweenSlides = {kTimeBetweenSlides, kTimeBetweenSlides};
    settings.timeBeforeDropping = {kTimeBeforeDropping, kTimeBeforeDropping};
    settings.gameSeed = 1;
    ai = &Stackrise::BoardInputAI::Build(nullptr, settings);
}

void AIBoardTest::TearDown() {}

std::shared_ptr<Stackrise::Grid> AIBoardTest::MakeGrid(const Picture& rows) {
    return TestSupport::GridFromPicture(rows);
}

// Puts the position in the DataCenter as the current game through SetGameData, whereas
// LoadPosition goes through LoadGameData and marks the game as a tutorial.
std::shared_ptr<Stackrise::GameData> AIBoardTest::SetPosition(const Picture& rows) {
    auto game = std::make_shared<Stackrise::GameData>();
    game->seed = 1;
    game->lineNumber = 4;
    game->comboFactor = 1;
    game->grid = MakeGrid(rows);
    DataCenter::SetGameData(game);
    return game;
}

std::shared_ptr<Stackrise::GameData> AIBoardTest::LoadPosition(const Picture& rows, int32_t seed) {
    auto game = std::make_shared<Stackrise::GameData>();
    game->seed = seed;
    game->lineNumber = 4;
    game->comboFactor = 1;
    game->SetIsTutorial(true);
    game->grid = MakeGrid(rows);
    // Handed over last, once the seed, counters, tutorial flag and grid are all set.
    DataCenter::LoadGameData(game);
    return game;
}

std::shared_ptr<Stackrise::GameData> AIBoardTest::PlayOn(const Picture& rows) {
    // The player is enabled before the position is loaded, so it is already active when the game
    // arrives.
    ai->SetEnabled(true);
    auto game = LoadPosition(rows);
    RunUntilBoardIdle();
    return game;
}

void AIBoardTest::RunUntilBoardIdle() {
    // The frame budget keeps a stuck board from hanging the test. A failed ASSERT leaves only this
    // helper, so PlayOn still returns its game and the calling test runs on.
    ASSERT_TRUE(engine.RunUntil([this] { return board.controller->IsIdle(); }, kFrameBudget))
        << "the board never became idle";
}

}  // namespace InputTests
