// A scripted finger on the board; see MovePlayer.h.
#include "app/MovePlayer.h"

#include "platform/core/input/PointerRouter.h"
#include "presentation/BoardController.h"

namespace Stackrise {
namespace {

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

Platform::Task MovePlayer::PlayMoves() {
    for (const auto& [source, dest] : moves) {
        int waited = 0;
        while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
        if (!BoardIdle()) break;
        Platform::PointerRouter::Down(kPointerId, OverColumn(source));
        for (int i = 0; i < kHoldFrames; ++i) co_await Platform::WaitFrame{};
        const int32_t step = dest > source ? 1 : -1;
        for (int32_t column = source; column != dest; column += step) {
            for (int i = 1; i <= kFramesPerColumn; ++i) {
                const float t = static_cast<float>(i) / kFramesPerColumn;
                Platform::PointerRouter::Move(
                    kPointerId, Platform::Vector2::Lerp(OverColumn(column), OverColumn(column + step), t));
                co_await Platform::WaitFrame{};
            }
        }
        Platform::PointerRouter::Up(kPointerId, OverColumn(dest));
        ++_played;
        for (int i = 0; i < kSettleFrames; ++i) co_await Platform::WaitFrame{};
    }
    int waited = 0;
    while (!BoardIdle() && waited++ < kIdleTimeoutFrames) co_await Platform::WaitFrame{};
    _finished = true;
}

}  // namespace Stackrise
