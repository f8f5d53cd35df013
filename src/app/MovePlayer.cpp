// A scripted finger on the board; see MovePlayer.h.
#include "app/MovePlayer.h"

#include "game/DataCenter.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/UILayout.h"
#include "presentation/BoardController.h"

namespace Stackrise {
namespace {

// Plays scripted moves by sending pointer events to the router, as a finger would. Start launches
// one task, which taps the start control through a nested task, applies an optional start
// position, then drags from column to column. Game and board state is polled once per frame, and
// those waits are capped, so a stuck board ends the script instead of hanging it.
bool CountedGameOn() {
    const auto game = DataCenter::GameData();
    return game && !game->IsTutorial();
}

// A lost game counts as not idle, so waiting on this after game over runs to the full timeout.
bool BoardIdle() {
    const BoardController* board = BoardController::Instance();
    return board != nullptr && board->IsIdle() && !board->IsGameOver();
}

}  // namespace

void MovePlayer::Start() {
    StartTask(PlayMoves());
}

Platform::Vector2 MovePlayer::OverColumn(int32_t column) const {
    // Halfway up the playing rows: inside the column's area, below the header.
    return layout.CellCentre(static_cast<float>(column), static_cast<float>(layout.rows) * 0.5f);
}

Platform::Task MovePlayer::PressStart() {
    int waited = 0;
    const auto pressable = [this] {
        const Platform::Button* button = startButton.Get();
        return button != nullptr && button->Node().ActiveInHierarchy() && button->IsInteractable();
    };
    while (!pressable() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
    // Giving up here leaves _started false, which makes PlayMoves finish without playing a move.
    if (!pressable()) co_return;
    const Platform::Vector2 at = Platform::UILayout::CanvasRect(startButton->Node()).Center();
    Platform::PointerRouter::Down(kPointerId, at);
    co_await Platform::WaitFrame{};
    Platform::PointerRouter::Up(kPointerId, at);
    waited = 0;
    while (!CountedGameOn() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
    _started = CountedGameOn();
    for (int i = 0; i < kReadFrames && _started; ++i) co_await Platform::WaitFrame{};
}

Platform::Task MovePlayer::PlayMoves() {
    if (startButton != nullptr) {
        co_await StartTask(PressStart());
        if (!_started) {
            _finished = true;
            co_return;
        }
    }
    if (!start.Empty()) {
        int waited = 0;
        while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
        if (start.Apply()) {
            waited = 0;
            co_await Platform::WaitFrame{};  // the board takes the loaded game and fills
            while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
        }
    }
    // The loop keeps references into moves across frames, so the list must not change while the
    // script runs.
    for (const auto& [source, dest] : moves) {
        int waited = 0;
        while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
        // Still not idle here means a timeout or game over; the remaining moves are dropped.
        if (!BoardIdle()) break;
        Platform::PointerRouter::Down(kPointerId, OverColumn(source));
        for (int i = 0; i < kHoldFrames; ++i) co_await Platform::WaitFrame{};
        const int32_t step = dest > source ? 1 : -1;
        // From column 1 to 3 this makes two passes of five frames, at 1.2, 1.4 and so on up to
        // 3.0. Equal columns skip it, leaving a press and release in place.
        for (int32_t column = source; column != dest; column += step) {
            for (int i = 1; i <= kFramesPerColumn; ++i) {
                const float t = static_cast<float>(i) / kFramesPerColumn;
                Platform::PointerRouter::Move(
                    kPointerId, Platform::Vector2::Lerp(OverColumn(column), OverColumn(column + step), t));
                co_await Platform::WaitFrame{};
            }
        }
        Platform::PointerRouter::Up(kPointerId, OverColumn(dest));
        // Counts releases, whether or not the board accepted the move.
        ++_played;
        // Without this pause the next idle check could pass before the turn has begun.
        for (int i = 0; i < kSettleFrames; ++i) co_await Platform::WaitFrame{};
    }
    int waited = 0;
    while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
    _finished = true;
}

}  // namespace Stackrise
