// TilePool: making, lending, finding and taking back tile visuals.
#include "presentation/TilePool.h"

#include <algorithm>
#include <utility>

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
    // Every list can hold the whole pool, so lending and taking back never reallocate mid-game.
    const auto size = static_cast<std::size_t>(std::max(poolSize, 0));
    availableTiles.reserve(size);
    gridTiles.reserve(size);
    usedTiles.reserve(size);
    _gridCells.reserve(size);
    _gridOrder.reserve(size);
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

void TilePool::LendGrid(const Grid& grid, Platform::SceneNode* parent) {
    for (TilePrefab* visual : usedTiles) Park(visual);
    usedTiles.clear();
    if (parent == nullptr || !SortGridAsLastChildrenOf(*parent)) {
        // Released in list order and lent again, as ReleaseAllTiles and AcquireTile do.
        for (TilePrefab* visual : gridTiles) Park(visual);
        gridTiles.clear();
        _gridCells.clear();
    }
    const std::size_t kept = gridTiles.size();
    std::size_t tiles = 0;
    grid.ForEachTile([&](const TilePtr& tile) {
        if (tiles < kept) {
            Rebind(tiles, *tile);
        } else if (TilePrefab* visual = AcquireTile(*tile, true); parent != nullptr) {
            visual->Node().SetParent(parent, false);
        }
        ++tiles;
    });
    // The surplus goes back from parent's end, so the visuals kept stay its last children. (With a
    // surplus nothing was lent above, so parking it last hands out the same visuals later as parking
    // it first would.)
    while (gridTiles.size() > tiles) {
        TilePrefab* surplus = gridTiles.back();
        gridTiles.pop_back();
        _gridCells.pop_back();
        Park(surplus);
    }
}

bool TilePool::SortGridAsLastChildrenOf(const Platform::SceneNode& parent) {
    const std::size_t n = gridTiles.size();
    const std::size_t count = parent.ChildCount();
    if (n > count) return false;
    // Matches parent's last n children to the grid visuals, one by one; the search for each starts
    // where it would stand if the list were in order already, which it mostly is.
    _gridOrder.assign(gridTiles.begin(), gridTiles.end());
    for (std::size_t k = 0; k < n; ++k) {
        const Platform::SceneNode* child = parent.ChildAt(count - n + k);
        std::size_t j = k;
        while (j < n && &_gridOrder[j]->Node() != child) ++j;
        if (j == n || !child->ActiveSelf()) return false;
        std::swap(_gridOrder[k], _gridOrder[j]);
    }
    gridTiles.swap(_gridOrder);
    for (std::size_t i = 0; i < n; ++i) gridTiles[i]->poolIndex = i;
    return true;
}

void TilePool::Rebind(std::size_t index, const Stackrise::Tile& t) {
    TilePrefab* visual = gridTiles[index];
    visual->SetPrefabPosition(t.position.x, t.position.y);
    visual->SetTile(t);  // also tells _gridCells[index] the cell
    visual->SetState(TilePrefabState::Normal);
    visual->SetLifted(false);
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
