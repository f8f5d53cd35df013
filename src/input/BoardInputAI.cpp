// The automatic player; see BoardInputAI.h.
#include "input/BoardInputAI.h"

#include <algorithm>

#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "input/ColumnInput.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/ui/UIImage.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

namespace {

constexpr std::size_t kLeastRunToStack =
    2;  // tiles: a fallback move must leave this many of one colour on top

// Falls back to the built-in default while no static data exists, so the search and the hand
// layout still get a width.
int32_t BoardWidth() {
    const auto tuning = DataCenter::StaticData();
    return tuning ? tuning->BoardWidth : kDefaultStaticData.BoardWidth;
}

double Now() {
    return Platform::Time::TimeSinceStartPrecise();
}

}  // namespace

// ---- lifecycle ----

void BoardInputAI::Awake() {
    boardLogic = BoardLogic();
    EventDispatcher::RegisterEventHandler<InputBlockEvent>(this, &BoardInputAI::HandleInputBlockEvent);
    EventDispatcher::RegisterEventHandler<GameOverEvent>(this, &BoardInputAI::HandleGameOverEvent);
}

void BoardInputAI::OnEnable() {
    // The game is created before Play starts, because Play takes its seed and its grid from
    // DataCenter.
    DataCenter::NewGameData(gameSeed, true);
    StartTask(Play());
    ShowHand(false);
}

void BoardInputAI::OnDisable() {
    Stop();
}

void BoardInputAI::OnDestroy() {
    // The dispatcher outlives scenes; a handler left behind would call a destroyed component.
    EventDispatcher::UnregisterEventHandler<InputBlockEvent>(this);
    EventDispatcher::UnregisterEventHandler<GameOverEvent>(this);
}

// Play polls this flag at two points: before it shows a move and after it drops one. The handler
// stays registered while the component is disabled, so the flag can change then too.
void BoardInputAI::HandleInputBlockEvent(InputBlockEvent& evt) {
    isInputBlocked = evt.block;
}

void BoardInputAI::HandleGameOverEvent() {
    Stop();
}

// Play hides the hand only after a drop, so a stop in the middle of a move has to hide it here.
// The flags are reset as well, or the next game's Play could wait on a block left over from this
// one.
void BoardInputAI::Stop() {
    SetCalculating(false);
    isInputBlocked = false;
    ShowHand(false);
    StopAllTasks();
}

// ---- the hand ----

bool BoardInputAI::IsDragging() const {
    return handTransform != nullptr && handTransform->Node().ActiveSelf();
}

void BoardInputAI::ShowHand(bool shown) const {
    if (handTransform != nullptr) handTransform->Node().SetActive(shown);
}

void BoardInputAI::PlaceHand(float x) const {
    if (handTransform == nullptr) return;
    handTransform->SetAnchoredPosition({x, handTransform->AnchoredPosition().y});
}

float BoardInputAI::HandX() const {
    return handTransform != nullptr ? handTransform->AnchoredPosition().x : 0.0f;
}

// ---- the search ----

bool BoardInputAI::IsCalculating() const {
    const std::lock_guard guard(_lock);
    return isCalculating;
}

void BoardInputAI::SetCalculating(bool value) {
    const std::lock_guard guard(_lock);
    isCalculating = value;
}

void BoardInputAI::LoadSimulator(const std::shared_ptr<Grid>& grid) {
    // Two pointers share ownership when neither orders before the other. Ownership is compared
    // instead of addresses because a new grid could be allocated where a destroyed one was. The
    // expired test also covers the time before the first load.
    const bool sameSource = !_simulatorSource.expired() && !_simulatorSource.owner_before(grid) &&
                            !grid.owner_before(_simulatorSource);
    // A grid changed in place still counts as the same source, so only the stale flag forces a new
    // copy of it. The grid must not be null, since loading dereferences it.
    if (!_simulatorStale && sameSource) return;
    _simulator.Load(*grid);
    _simulatorStale = false;
    _simulatorSource = grid;
}

int32_t BoardInputAI::SimulateTurn(const std::shared_ptr<Grid>& grid, int32_t source, int32_t dest) {
    LoadSimulator(grid);
    return _simulator.PlayTurn(source, dest);
}

// Each pass removes combos among the tiles that just moved, then lets gravity name the tiles to
// check next; the loop ends when gravity moves nothing. Removing 3 tiles, then 3 more, then none
// gives 3 steps * 6 tiles = 18, while 6 at once and then none gives 2 * 6 = 12, so chains rank
// higher. A move that shifts no tiles gives 0.
int32_t BoardInputAI::ProcessTurn(int32_t source, int32_t dest) {
    const auto move = boardLogic.PerformMove(source, dest);
    TileList toCheck = move->movedTiles;
    int32_t steps = 0;
    int32_t removed = 0;
    while (!toCheck.empty()) {
        removed += static_cast<int32_t>(boardLogic.PerformCombo(toCheck)->tiles.size());
        toCheck = boardLogic.PerformGravity()->updatedTiles;
        steps += 1;
    }
    return steps * removed;
}

void BoardInputAI::FindBestMove() {
    // The flag is cleared however the search ends, so a failed search never holds the player back.
    struct Calculating {
        BoardInputAI& player;
        explicit Calculating(BoardInputAI& p) : player(p) { player.SetCalculating(true); }
        ~Calculating() { player.SetCalculating(false); }
        Calculating(const Calculating&) = delete;
        Calculating& operator=(const Calculating&) = delete;
    } calculating(*this);
    // The pair 0 and 0 remains when there is no game or no useful move. Play then selects column 0
    // and drops on it without a slide.
    sourceColumn = 0;
    destColumn = 0;
    const auto game = DataCenter::GameData();
    if (!game || !game->grid) return;
    const std::shared_ptr<Grid>& grid = game->grid;
    // The grid may be narrower than the configured board, so the smaller width keeps every pair
    // inside it.
    const int32_t width = std::min(BoardWidth(), grid->width);
    _simulatorStale = true;  // the game's grid has changed since the last search
    LoadSimulator(grid);

    int32_t best = 0;
    for (int32_t source = 0; source < width; ++source) {
        for (int32_t dest = 0; dest < width; ++dest) {
            if (dest == source) continue;
            const int32_t value = _simulator.PlayTurn(source, dest);
            // Strictly greater keeps the earliest of equal moves: if (0, 1) and (2, 1) both give
            // 6, (0, 1) stays. As best starts at 0, a move that removes nothing is not taken here.
            if (value > best) {
                best = value;
                sourceColumn = source;
                destColumn = dest;
            }
        }
    }

    // No move removes anything: stack two or more of one colour, which a later move may complete. A
    // source without tiles to pick up is skipped: its "move" would only spend a turn on a new line.
    for (int32_t source = 0; best == 0 && source < width; ++source) {
        if (_simulator.LoadedRunLength(source) == 0) continue;
        for (int32_t dest = 0; dest < width; ++dest) {
            if (dest == source) continue;
            (void)_simulator.PlayTurn(source, dest);
            // Reads the top of the destination as the PlayTurn just above left it, whereas
            // LoadedRunLength looks at the board before any move.
            if (_simulator.RunLength(dest) >= kLeastRunToStack) {
                sourceColumn = source;
                destColumn = dest;
                // The break leaves only the inner loop; the outer one ends because best is no
                // longer 0.
                best = -1;  // found: stop searching
                break;
            }
        }
    }
}

// ---- playing ----

Platform::Task BoardInputAI::Play() {
    co_await Platform::WaitSeconds{startTutorialDelay};

    const auto game = DataCenter::GameData();
    boardLogic.SetLevel(game ? game->seed : 0);
    const Platform::RectTransform* rect = Node().GetRectTransform();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    const float columnSize = width / static_cast<float>(BoardWidth());
    // With 5 columns over a width of 980, columnSize is 196 and handStart is -(980 - 196) / 2 =
    // -392, which puts column 4 at +392. Without a rect the width is 0 and the hand stays at x =
    // 0.
    const float handStart = -(width - columnSize) / 2.0f;  // x of column 0's centre
    // Taken before the search, so the time spent searching counts as thinking time.
    double startTime = Now();
    FindBestMove();

    // The loop has no exit of its own; it runs until Stop ends the component's tasks.
    while (true) {
        // Ready: thought long enough (a fresh draw every frame), no search running, the board idle.
        while (Now() - startTime < double(timeBeforeMoving.Value()) || IsCalculating() || isInputBlocked)
            co_await Platform::WaitFrame{};

        // Local copies keep the select, the slides and the drop on one pair, even if FindBestMove
        // is called from elsewhere during the waits.
        const int32_t source = sourceColumn;
        const int32_t dest = destColumn;
        ColumnInput::sourceColumn = source;
        ColumnInput::currentColumn = source;
        ColumnSelectedEvent select(source);
        EventDispatcher::Raise(select);  // its answer is not needed: the drop decides
        PlaceHand(handStart + columnSize * static_cast<float>(source));
        ShowHand(true);
        co_await Platform::WaitSeconds{timeBeforeSliding.Value()};

        // One event is raised per column crossed: from 1 to 3 the slides are (1, 2) and (2, 3).
        const int32_t direction = dest < source ? -1 : 1;
        for (int32_t current = source; current != dest; current += direction) {
            ColumnInput::currentColumn = current + direction;
            EventDispatcher::Raise(ColumnSlideEvent(current, current + direction));
            // Drawn once per column, because the interpolation below needs a fixed duration.
            const float duration = timeBetweenSlides.Value();
            const float from = HandX();
            const float to = from + columnSize * static_cast<float>(direction);
            const double slideStart = Now();
            // A duration of 0 skips the loop, and with it the division by duration.
            for (double t = 0.0; t < double(duration); t = Now() - slideStart) {
                PlaceHand(from + (to - from) * std::clamp(float(t) / duration, 0.0f, 1.0f));
                co_await Platform::WaitFrame{};
            }
            // The last frame drawn usually falls short of the target, so the hand is set exactly
            // on the column; the next slide starts from this position.
            PlaceHand(to);
        }

        co_await Platform::WaitSeconds{timeBeforeDropping.Value()};
        EventDispatcher::Raise(ColumnDropEvent(source, dest));
        ShowHand(false);

        while (isInputBlocked) co_await Platform::WaitFrame{};
        // Thinking time starts once the board is idle again, not at the drop, and the search sees
        // the grid the finished turn left.
        startTime = Now();
        FindBestMove();
    }
}

// ---- assembly ----

BoardInputAI& BoardInputAI::Build(Platform::SceneNode* parent, const BoardInputAISettings& settings) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    const Platform::BuildScope build(scene);
    Platform::SceneNode& node = scene.CreateNode("BoardInputAI", parent);
    Platform::RectTransform& area = node.AddRectTransform();
    // Play divides this rect's width into columns, so it should span the same width as the board
    // shown.
    area.SetSizeDelta({settings.boardWidth, settings.boardHeight});

    Platform::SceneNode& hand = scene.CreateNode("Hand", &node);
    Platform::RectTransform& handRect = hand.AddRectTransform();
    handRect.SetSizeDelta({settings.handSize, settings.handSize});
    handRect.SetAnchoredPosition({0.0f, settings.handY});
    auto& image = hand.AddComponent<Platform::UIImage>();
    image.SetColor(settings.handColor);
    image.SetCornerRadius(settings.handSize / 2.0f);  // round: a fingertip
    image.SetRaycastTarget(false);                    // the finger's touches go to the columns below
    hand.SetActive(false);

    auto& player = node.AddComponent<BoardInputAI>();
    // Enabling starts a game and Play at once, so the component is disabled while its settings are
    // filled in.
    player.SetEnabled(false);
    // A plain pointer without ownership; the hand is a child of this component's own node.
    player.handTransform = &handRect;
    player.startTutorialDelay = settings.startTutorialDelay;
    player.timeBeforeMoving = settings.timeBeforeMoving;
    player.timeBeforeSliding = settings.timeBeforeSliding;
    player.timeBetweenSlides = settings.timeBetweenSlides;
    player.timeBeforeDropping = settings.timeBeforeDropping;
    player.gameSeed = settings.gameSeed;
    return player;
}

}  // namespace Stackrise
