// BoardController's animation frame tasks: the board fill, the held run, every command and its undo, and
// the smooth move they share. Each brings the tile visuals into line with the grid after one rule step;
// the undo tasks also take the step back on the grid. Positions are local under the board node, one unit
// per cell. No task here creates or destroys scene objects: visuals come from the TilePool.
#include <algorithm>
#include <utility>
#include <vector>

#include "effects/VFXPool.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/render/Light2D.h"
#include "presentation/BoardController.h"
#include "presentation/TilePool.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

namespace {

// Blend from a to b with t clamped to 0..1; exactly b at t = 1, so a move ends on its cell.
float Blend(float a, float b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

// The world position and rotation of transforms, as Transform::Position and Rotation give them, with the
// parent's world step worked out once for a run of transforms under the same parent (a removal's tiles).
class WorldPoseOf {
public:
    std::pair<Platform::Vector3, Platform::Quaternion> operator()(const Platform::Transform& place) {
        const Platform::Transform* parent = place.Parent();
        if (parent == nullptr) return {place.Position(), place.Rotation()};
        if (parent != _parent) {
            _parent = parent;
            _toWorld = parent->LocalToWorldMatrix();
            _turn = parent->Rotation();
        }
        return {_toWorld.MultiplyPoint(place.LocalPosition()), (_turn * place.LocalRotation()).Normalized()};
    }

private:
    const Platform::Transform* _parent = nullptr;
    Platform::Matrix4x4 _toWorld;
    Platform::Quaternion _turn;
};

Platform::Vector3 CellPosition(const Tile& tile) {
    return {static_cast<float>(tile.position.x), static_cast<float>(tile.position.y), 0.0f};
}

}  // namespace

Platform::Task BoardController::FillBoard() {
    const auto game = DataCenter::GameData();
    if (game && tilePool != nullptr) {
        // The grid visuals already stand at their cells (TilePool::LendGrid, when the game was loaded).
        float distance = static_cast<float>(game->grid->MaxHeight());  // rows still to rise
        float speed = 0.0f;                                            // rows per frame
        // The visuals start lowered by the whole distance; that is folded into the first step's pass
        // (the same two additions per visual, so the same positions), and skipped by a fill that lands
        // before any frame shows it.
        float lowering = distance;
        auto shift = [this](float down, float up) {
            for (TilePrefab* visual : tilePool->gridTiles) {
                Platform::Transform& place = visual->GetTransform();
                Platform::Vector3 position = place.LocalPosition();
                position.y += -down;
                position.y += up;
                place.SetLocalPosition(position);
            }
        };
        while (distance > 0.0f) {
            speed = std::min(speed + acceleration, maxSpeed);
            speed = std::min(speed, distance);
            if (speed <= 0.0f) break;  // a fill that cannot speed up lands at once
            distance -= speed;
            shift(lowering, speed);
            lowering = 0.0f;
            co_await Platform::WaitFrame{};
        }
        for (TilePrefab* visual : tilePool->gridTiles) {
            visual->SetPrefabPosition(visual->Tile().position.x, visual->Tile().position.y);
            if (_hasEnded) visual->SetState(TilePrefabState::Blank);
        }
    }
    // An ended game stays blocked, as it was when it ended.
    if (!_hasEnded) SetIsExecutingCommands(false);
}

Platform::Task BoardController::PointSequence(int32_t column) {
    const auto game = DataCenter::GameData();
    if (!game || !IsColumn(column)) co_return;
    const int32_t h = game->grid->MaxHeight(column);
    const auto n = static_cast<int32_t>(selectedTiles.size());
    const bool ownColumn = column == sourceColumn;
    for (int32_t i = 0; i < n; ++i) {
        TilePrefab* held = selectedTiles[static_cast<std::size_t>(i)];
        // Over another column the run stands on its highest tile, the topmost held tile lowest; over its
        // own column each held visual stands on its own tile's cell.
        if (ownColumn)
            held->SetPrefabPosition(column, held->Tile().position.y);
        else
            held->SetPrefabPosition(column, h + i + 1);
    }
    if (pointColumn != nullptr) {
        const float totalRows = static_cast<float>(Tuning().BoardTotalHeight());
        const float y =
            totalRows / 2.0f + static_cast<float>(h) - 1.0f + (ownColumn ? 0.0f : static_cast<float>(n));
        pointColumn->GetTransform().SetLocalPosition({static_cast<float>(column), y, 0.0f});
        if (n > 0) pointColumn->SetColor(selectedTiles.front()->MainColor());
    }
    co_await Platform::WaitFrame{};
}

Platform::Task BoardController::HandleMoveCommand(std::shared_ptr<MoveCommand> mc) {
    std::vector<TilePrefab*> visuals = GetPrefabsFromTiles(mc->originalTiles);
    for (std::size_t i = 0; i < visuals.size() && i < mc->movedTiles.size(); ++i) {
        if (visuals[i] == nullptr) continue;
        visuals[i]->SetTile(*mc->movedTiles[i]);
        visuals[i]->SetState(TilePrefabState::Normal);
    }
    co_await StartTask(SmoothMove(std::move(visuals)));
}

Platform::Task BoardController::UndoMoveCommand(std::shared_ptr<MoveCommand> mc) {
    std::vector<TilePrefab*> visuals = GetPrefabsFromTiles(mc->movedTiles);
    mc->UndoOn(*boardLogic.grid);

    const float top = static_cast<float>(Tuning().BoardTotalHeight());
    std::vector<Platform::Vector3> lifted;
    std::vector<Platform::Vector3> carried;
    lifted.reserve(visuals.size());
    carried.reserve(visuals.size());
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        const float step = static_cast<float>(i);
        const float x = visuals[i] != nullptr ? visuals[i]->GetTransform().LocalPosition().x : 0.0f;
        const float column =
            i < mc->originalTiles.size() ? static_cast<float>(mc->originalTiles[i]->position.x) : x;
        lifted.push_back({x, top + kLiftRowStep * step, kLiftDepthStep * step});
        carried.push_back({column, top + kLiftRowStep * step, kLiftDepthStep * step});
    }
    // Over the board's top the run passes where the header is: it travels over it, not behind it.
    const auto setLifted = [&visuals](bool value) {
        for (TilePrefab* visual : visuals) {
            if (visual != nullptr) visual->SetLifted(value);
        }
    };
    setLifted(true);
    co_await StartTask(SmoothMove(visuals, std::move(lifted), smoothMoveTimePerTile, true, true));
    co_await StartTask(SmoothMove(visuals, std::move(carried), smoothMoveTimePerTile, true, true));
    for (std::size_t i = 0; i < visuals.size() && i < mc->originalTiles.size(); ++i) {
        if (visuals[i] != nullptr) visuals[i]->SetTilePosition(mc->originalTiles[i]->position);
    }
    co_await StartTask(SmoothMove(visuals));
    setLifted(false);
}

Platform::Task BoardController::HandleRemoveCommand(std::shared_ptr<RemoveCommand> command) {
    std::vector<TilePrefab*> visuals = GetPrefabsFromTiles(command->tiles);
    std::erase(visuals, nullptr);
    for (TilePrefab* visual : visuals) visual->SetState(TilePrefabState::Match);
    co_await Platform::WaitSeconds{matchAnimationTime};
    if (vfxPool != nullptr) {
        // Every burst's place is taken before any tile goes back to the pool (which moves it).
        std::vector<VFXPool::Burst>& bursts = _bursts;
        bursts.clear();
        WorldPoseOf poses;
        for (TilePrefab* visual : visuals) {
            const auto [position, rotation] = poses(visual->GetTransform());
            bursts.push_back({position, rotation, visual->MainColor()});
        }
        vfxPool->ShowVFX(bursts);
    }
    if (tilePool != nullptr) {
        for (TilePrefab* visual : visuals) tilePool->ReleaseTile(visual);
    }
    co_await Platform::WaitSeconds{matchAnimationTime};
}

Platform::Task BoardController::UndoRemoveCommand(std::shared_ptr<RemoveCommand> rc) {
    rc->UndoOn(*boardLogic.grid);
    if (tilePool != nullptr) {
        for (const TilePtr& tile : rc->tiles) PutOnBoard(tilePool->AcquireTile(*tile, true));
    }
    co_await Platform::WaitFrame{};
}

Platform::Task BoardController::HandleGravityCommand(std::shared_ptr<GravityCommand> command) {
    std::vector<TilePrefab*> visuals = GetPrefabsFromPositions(command->startPositions);
    for (std::size_t i = 0; i < visuals.size() && i < command->updatedTiles.size(); ++i) {
        if (visuals[i] != nullptr) visuals[i]->SetTilePosition(command->updatedTiles[i]->position);
    }
    co_await StartTask(SmoothMove(std::move(visuals)));
}

Platform::Task BoardController::UndoGravityCommand(std::shared_ptr<GravityCommand> gc) {
    gc->UndoOn(*boardLogic.grid);
    std::vector<TilePrefab*> visuals = GetPrefabsFromPositions(gc->finalPositions);
    for (std::size_t i = 0; i < visuals.size() && i < gc->startPositions.size(); ++i) {
        if (visuals[i] != nullptr) visuals[i]->SetTilePosition(gc->startPositions[i]);
    }
    co_await StartTask(SmoothMove(std::move(visuals)));
}

Platform::Task BoardController::HandleNewLineCommand(std::shared_ptr<NewLineCommand> nlc, bool isWhiteLine) {
    if (tilePool == nullptr) co_return;
    std::vector<TilePrefab*> old = tilePool->GetAllGridPrefabs();
    for (TilePrefab* visual : old) {
        const IntVector2 cell = visual->Tile().position;
        visual->SetTilePosition({cell.x, cell.y + 1});
    }
    std::vector<TilePrefab*> entering;
    entering.reserve(nlc->tiles.size());
    const std::size_t width = std::min(nlc->tiles.size(), static_cast<std::size_t>(Tuning().BoardWidth));
    for (std::size_t c = 0; c < width; ++c) {
        TilePrefab* visual = tilePool->AcquireTile(*nlc->tiles[c], true);
        PutOnBoard(visual);
        visual->SetPrefabPosition(static_cast<int32_t>(c), -1);
        entering.push_back(visual);
    }
    // Both moves last smoothMoveTimePerTile, so the line and the board rise together; the line's move is
    // awaited as well (it has ended by then) so no turn starts while a visual is still moving.
    const Platform::TaskHandle line = StartTask(SmoothMove(std::move(entering)));
    co_await StartTask(SmoothMove(std::move(old)));
    co_await line;
}

Platform::Task BoardController::UndoNewLineCommand(std::shared_ptr<NewLineCommand> nlc) {
    std::vector<TilePrefab*> visuals =
        tilePool != nullptr ? tilePool->GetAllGridPrefabs() : std::vector<TilePrefab*>{};
    std::vector<TilePrefab*> line = GetPrefabsFromTiles(nlc->tiles);
    nlc->UndoOn(*boardLogic.grid);
    for (TilePrefab* visual : visuals) {
        const IntVector2 cell = visual->Tile().position;
        visual->SetTilePosition({cell.x, cell.y - 1});
    }
    co_await StartTask(SmoothMove(std::move(visuals)));
    if (tilePool != nullptr) {
        for (TilePrefab* visual : line) tilePool->ReleaseTile(visual);
    }
    if (const auto game = DataCenter::GameData()) game->lineNumber -= 1;
}

Platform::Task BoardController::SmoothMove(std::vector<TilePrefab*> prefabs) {
    // Not a task of its own: the ends are known now, so the caller starts the general move directly.
    std::vector<Platform::Vector3> ends;
    ends.reserve(prefabs.size());
    for (TilePrefab* visual : prefabs)
        ends.push_back(visual != nullptr ? CellPosition(visual->Tile()) : Platform::Vector3::Zero());
    return SmoothMove(std::move(prefabs), std::move(ends), smoothMoveTimePerTile, true, true);
}

Platform::Task BoardController::SmoothMove(std::vector<TilePrefab*> prefabs,
                                           std::vector<Platform::Vector3> endPositions, float duration,
                                           bool changeX, bool changeY) {
    const std::size_t count = std::min(prefabs.size(), endPositions.size());
    std::vector<Platform::Vector3> starts(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (prefabs[i] != nullptr) starts[i] = prefabs[i]->GetTransform().LocalPosition();
    }
    float timeline = 0.0f;  // seconds
    // A move of no duration lands at once (it would otherwise never leave its start).
    bool instant = !(duration > 0.0f);
    while (instant || timeline < duration) {
        timeline += Platform::Time::DeltaTime();
        const float t = instant ? 1.0f : easingCurve.Evaluate(timeline / duration);
        for (std::size_t i = 0; i < count; ++i) {
            TilePrefab* visual = prefabs[i];
            if (visual == nullptr) continue;
            Platform::Transform& place = visual->GetTransform();
            Platform::Vector3 position = place.LocalPosition();
            if (changeX) position.x = Blend(starts[i].x, endPositions[i].x, t);
            if (changeY) position.y = Blend(starts[i].y, endPositions[i].y, t);
            place.SetLocalPosition(position);
        }
        instant = false;
        co_await Platform::WaitFrame{};
        while (IsPaused()) co_await Platform::WaitFrame{};
    }
}

}  // namespace Stackrise
