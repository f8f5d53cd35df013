// TilePrefab: tile pictures and the looks of the states.
#include "presentation/TilePrefab.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/render/SpriteRenderer.h"
#include "presentation/TilePool.h"
#include "skins/SkinsController.h"
#include "skins/TileArt.h"

namespace Stackrise {

namespace {
constexpr int kFrameSortingOffset = 1;  // sorting steps: the frame draws over the picture
}

void TilePrefab::SetTile(const Stackrise::Tile& value) {
    tile = value;
    // Reads the position out of tile, so the copy has to be stored first.
    TellPoolTheCell();
    if (spriteRenderer != nullptr) spriteRenderer->SetSprite(SkinsController::SkinTile(tile.type));
}

void TilePrefab::SetTilePosition(IntVector2 cell) {
    tile.position = cell;
    TellPoolTheCell();
}

void TilePrefab::TellPoolTheCell() const {
    // poolIndex counts within the list the visual is on, so it fits _gridCells only while that
    // list is the grid one; for a used visual the write would change some other visual's cell.
    // During AcquireTile the list is still None, so SetTile skips this and the pool appends the
    // cell itself.
    if (poolList == PoolList::Grid && pool != nullptr) pool->_gridCells[poolIndex] = tile.position;
}

void TilePrefab::SetState(TilePrefabState value) {
    state = value;
    auto showFrame = [this](bool shown) {
        if (frame != nullptr) frame->SetActive(shown);
    };
    // Normal is the only state that sets frame, visibility and tint together. The others change
    // just their own part and leave the rest as the previous state had it: Marker after Match
    // keeps the frame, Grabbed after Marker keeps the ghost tint. Go through Normal to clear a
    // look.
    switch (value) {
        case TilePrefabState::Normal:
            showFrame(false);
            if (spriteRenderer != nullptr) {
                spriteRenderer->SetEnabled(true);
                spriteRenderer->SetColor(Platform::Color::White());
            }
            break;
        case TilePrefabState::Marker:
            if (spriteRenderer != nullptr) spriteRenderer->SetColor({1.0f, 1.0f, 1.0f, ghostAlpha});
            break;
        case TilePrefabState::Grabbed:
        case TilePrefabState::Match:
            showFrame(true);
            break;
        case TilePrefabState::Blank:
            showFrame(true);
            if (spriteRenderer != nullptr) spriteRenderer->SetEnabled(false);
            break;
    }
}

void TilePrefab::SetLifted(bool value) {
    // Only this call marks the renderers, so they already draw where an unchanged value says; a
    // visual handed out again is almost always not lifted, and the frame's renderer lookup is skipped.
    if (value == lifted) return;
    lifted = value;
    if (spriteRenderer != nullptr) spriteRenderer->SetOverUI(value);
    if (frame != nullptr) {
        // A frame made by another template may have no renderer of its own; it is then left alone.
        if (auto* renderer = frame->GetComponent<Platform::SpriteRenderer>()) renderer->SetOverUI(value);
    }
}

Platform::Color TilePrefab::MainColor() const {
    // With five colours, type 4 reads the last entry and type 5 gives white.
    if (tile.type < 0 || static_cast<std::size_t>(tile.type) >= colors.size())
        return Platform::Color::White();
    return colors[static_cast<std::size_t>(tile.type)];
}

void TilePrefab::SetPrefabPosition(int32_t column, int32_t row) {
    GetTransform().SetLocalPosition({static_cast<float>(column), static_cast<float>(row), 0.0f});
}

std::vector<Platform::Color> TilePrefab::DefaultColors() {
    return TileArt::TileColors();
}

Platform::SceneNode& TilePrefab::Build(Platform::SceneNode* parent) {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    Platform::SceneNode& node = scene.CreateNode(kTemplateName, parent);
    auto& picture = node.AddComponent<Platform::SpriteRenderer>();
    Platform::SceneNode& frameNode = scene.CreateNode("Frame", &node);
    // The order is taken relative to the picture's, so the frame stays one step above it whatever
    // a new renderer starts with.
    frameNode.AddComponent<Platform::SpriteRenderer>().SetSortingOrder(picture.SortingOrder() +
                                                                       kFrameSortingOffset);
    frameNode.SetActive(false);
    // The fields are filled after the component is added, so they are still null while it is being
    // added. The node is returned active; the pool names and deactivates it.
    auto& visual = node.AddComponent<TilePrefab>();
    visual.spriteRenderer = &picture;
    visual.frame = &frameNode;
    visual.colors = DefaultColors();
    return node;
}

}  // namespace Stackrise
