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
    PutOn(availableTiles, TilePrefab::PoolList::Available, visual);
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
    visual->poolList = TilePrefab::PoolList::None;
    visual->Node().SetActive(true);
    visual->SetPrefabPosition(t.position.x, t.position.y);
    visual->SetTile(t);
    visual->SetState(TilePrefabState::Normal);
    visual->SetLifted(false);
    if (isGrid) {
        _gridCells.push_back(visual->Tile().position);
        PutOn(gridTiles, TilePrefab::PoolList::Grid, visual);
    } else {
        PutOn(usedTiles, TilePrefab::PoolList::Used, visual);
    }
    return visual;
}

std::vector<TilePrefab*>* TilePool::ListHolding(const TilePrefab& visual) {
    std::vector<TilePrefab*>* list = nullptr;
    switch (visual.poolList) {
        case TilePrefab::PoolList::Available:
            list = &availableTiles;
            break;
        case TilePrefab::PoolList::Grid:
            list = &gridTiles;
            break;
        case TilePrefab::PoolList::Used:
            list = &usedTiles;
            break;
        case TilePrefab::PoolList::None:
            return nullptr;
    }
    // Another pool's visual records a place in that pool's lists.
    const bool holds = visual.poolIndex < list->size() && (*list)[visual.poolIndex] == &visual;
    return holds ? list : nullptr;
}

void TilePool::PutOn(std::vector<TilePrefab*>& list, TilePrefab::PoolList which, TilePrefab* visual) {
    visual->pool = this;
    visual->poolList = which;
    visual->poolIndex = list.size();
    list.push_back(visual);
}

void TilePool::Park(TilePrefab* visual) {
    visual->Node().SetParent(root, false);
    visual->Node().SetActive(false);
    PutOn(availableTiles, TilePrefab::PoolList::Available, visual);
}

void TilePool::ReleaseTile(TilePrefab* tilePrefab) {
    if (tilePrefab == nullptr) return;
    std::vector<TilePrefab*>* list = ListHolding(*tilePrefab);
    // A visual already free would be handed out twice; one this pool never lent out is not its own.
    if (list == nullptr || list == &availableTiles) return;
    TilePrefab* last = list->back();
    (*list)[tilePrefab->poolIndex] = last;
    last->poolIndex = tilePrefab->poolIndex;
    list->pop_back();
    if (list == &gridTiles) {
        _gridCells[tilePrefab->poolIndex] = _gridCells.back();
        _gridCells.pop_back();
    }
    Park(tilePrefab);
}

void TilePool::ReleaseAllTiles() {
    // Every visual in use goes back in list order, the lists emptied once at the end.
    for (TilePrefab* visual : usedTiles) Park(visual);
    for (TilePrefab* visual : gridTiles) Park(visual);
    usedTiles.clear();
    gridTiles.clear();
    _gridCells.clear();
}

TilePrefab* TilePool::GetPrefabAt(IntVector2 position) const {
    for (std::size_t i = 0; i < _gridCells.size(); ++i) {
        if (_gridCells[i] == position) return gridTiles[i];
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
