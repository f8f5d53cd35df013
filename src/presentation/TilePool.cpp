// TilePool: making, lending, finding and taking back tile visuals.
#include "presentation/TilePool.h"

#include <algorithm>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;

namespace {

void Erase(std::vector<TilePrefab*>& list, TilePrefab* visual) {
    const auto found = std::find(list.begin(), list.end(), visual);
    if (found != list.end()) list.erase(found);
}

}  // namespace

void TilePool::Awake() {
    root = &Node().OwnerScene().CreateNode(kRootName, &Node());
    availableTiles.reserve(static_cast<std::size_t>(std::max(poolSize, 0)));
    for (int32_t i = 0; i < poolSize; ++i) MakeVisual();
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &TilePool::HandleSkinModifiedEvent);
}

void TilePool::OnDestroy() {
    // The dispatcher outlives scenes; a handler left behind would call a destroyed pool.
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

void TilePool::MakeVisual() {
    const std::string name = "T" + std::to_string(_visualCount);
    Platform::SceneNode* node = Platform::Templates::Instantiate(tilePrefab, root);
    TilePrefab* visual = node != nullptr ? node->GetComponent<TilePrefab>() : nullptr;
    if (visual == nullptr) {
        if (!_missingTemplateLogged) {
            Platform::Log::Error("TILES: template '" + tilePrefab +
                                 "' does not make a TilePrefab -> built-in tile visuals");
            _missingTemplateLogged = true;
        }
        if (node != nullptr) Platform::DestroyImmediate(node);
        node = &TilePrefab::Build(root);
        visual = node->GetComponent<TilePrefab>();
    }
    node->SetName(name);
    node->SetActive(false);
    availableTiles.push_back(visual);
    ++_visualCount;
}

TilePrefab* TilePool::AcquireTile(const Tile& t, bool isGrid) {
    if (availableTiles.empty()) {
        if (!_exhaustionLogged) {
            Platform::Log::Warning("TILES: all " + std::to_string(_visualCount) +
                                   " tile visuals are in use -> the pool grows by one visual at a time");
            _exhaustionLogged = true;
        }
        MakeVisual();
    }
    TilePrefab* visual = availableTiles.back();
    availableTiles.pop_back();
    visual->Node().SetActive(true);
    visual->SetPrefabPosition(t.position.x, t.position.y);
    visual->SetTile(t);
    visual->SetState(TilePrefabState::Normal);
    visual->SetLifted(false);
    (isGrid ? gridTiles : usedTiles).push_back(visual);
    return visual;
}

void TilePool::ReleaseTile(TilePrefab* tilePrefab) {
    if (tilePrefab == nullptr) return;
    // A visual already free would be handed out twice.
    if (std::find(availableTiles.begin(), availableTiles.end(), tilePrefab) != availableTiles.end()) return;
    tilePrefab->Node().SetParent(root, false);
    tilePrefab->Node().SetActive(false);
    Erase(gridTiles, tilePrefab);
    Erase(usedTiles, tilePrefab);
    availableTiles.push_back(tilePrefab);
}

void TilePool::ReleaseAllTiles() {
    for (TilePrefab* visual : std::vector<TilePrefab*>(usedTiles)) ReleaseTile(visual);
    for (TilePrefab* visual : std::vector<TilePrefab*>(gridTiles)) ReleaseTile(visual);
}

TilePrefab* TilePool::GetPrefabAt(IntVector2 position) const {
    for (TilePrefab* visual : gridTiles) {
        if (visual->Tile().position == position) return visual;
    }
    return nullptr;
}

std::vector<TilePrefab*> TilePool::GetAllPrefabs() const {
    std::vector<TilePrefab*> all;
    all.reserve(gridTiles.size() + usedTiles.size());
    all.insert(all.end(), gridTiles.begin(), gridTiles.end());
    all.insert(all.end(), usedTiles.begin(), usedTiles.end());
    return all;
}

void TilePool::HandleSkinModifiedEvent() {
    for (TilePrefab* visual : gridTiles) visual->Refresh();
    for (TilePrefab* visual : usedTiles) visual->Refresh();
}

}  // namespace Stackrise
