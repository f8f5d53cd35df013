// TilePool: every tile visual of the board, made once from a template and lent out. Visuals in use are
// grid visuals (they stand for tiles of the running game's grid and are found by cell) or other visuals
// (the ghost markers of a held run, never found by cell). A free visual is inactive, under root and on
// availableTiles; a visual in use is active and in exactly one of gridTiles and usedTiles. Each visual
// knows its list and index, so taking one back is O(1): the last visual of its list fills its place.
// When every visual is in use, AcquireTile makes one more from the template (the pool then keeps it) and
// logs a warning once, so play never fails: a full board (91 tiles) with the markers of a held run of
// ten needs 101 visuals. Settings: tilePrefab (template name), poolSize (visuals made up front).
// Depends on TilePrefab, the board's Tile and Grid, the event service (SkinModifiedEvent) and
// platform/core.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/IntVector2.h"
#include "board/Tile.h"
#include "platform/core/Component.h"
#include "presentation/TilePrefab.h"

namespace Platform {
class SceneNode;
}

namespace Stackrise {

// The pool of tile visuals.
class TilePool : public Platform::Behaviour {
public:
    static constexpr const char* kRootName = "TilePool";
    static constexpr int32_t kDefaultPoolSize = 100;  // visuals

    std::string tilePrefab = TilePrefab::kTemplateName;  // template every visual is made from
    int32_t poolSize = kDefaultPoolSize;                 // visuals made when the pool is created

    std::vector<TilePrefab*> availableTiles;  // free visuals, inactive; the last is handed out next
    std::vector<TilePrefab*> usedTiles;       // visuals in use that are not grid visuals
    std::vector<TilePrefab*> gridTiles;       // grid visuals in use (no particular order)
    Platform::SceneNode* root = nullptr;      // parent of every free visual

    // Hands out a free visual, active, at t's cell, showing a copy of t in state Normal, as a grid visual
    // (isGrid) or another one. Never fails: with none free, one more is made.
    TilePrefab* AcquireTile(const Tile& t, bool isGrid);
    // Puts the visual back under root (local position kept as it is), inactive, out of both lists; the
    // last visual of its list takes its place there.
    void ReleaseTile(TilePrefab* tilePrefab);
    // Releases every visual of usedTiles, then every one of gridTiles.
    void ReleaseAllTiles();
    // Shows a new board: leaves gridTiles holding one visual per tile of the grid, in GetAllTiles order,
    // each active under parent at its tile's cell in state Normal and not lifted, and usedTiles empty -
    // what ReleaseAllTiles, then AcquireTile(tile, true) and SetParent(parent) for each tile in turn
    // leave. When the grid visuals in use are the last children of parent, they keep their place there
    // and take the first tiles (the surplus goes back, more are lent for the rest): parent's children
    // end in the same order, and no visual leaves parent only to come back.
    void LendGrid(const Grid& grid, Platform::SceneNode* parent);

    // The first grid visual whose own tile stands at the tile's (or the given) cell; null when none.
    [[nodiscard]] TilePrefab* GetPrefabAt(const Tile& tile) const { return GetPrefabAt(tile.position); }
    [[nodiscard]] TilePrefab* GetPrefabAt(IntVector2 position) const;
    // A new list of the grid visuals.
    [[nodiscard]] std::vector<TilePrefab*> GetAllGridPrefabs() const { return gridTiles; }
    // A new list of the grid visuals followed by the other visuals in use.
    [[nodiscard]] std::vector<TilePrefab*> GetAllPrefabs() const;

    // Visuals made so far (free and in use).
    [[nodiscard]] int32_t VisualCount() const { return _visualCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleSkinModifiedEvent();
    // The visual's list, or null for a visual this pool does not hold in use or free.
    [[nodiscard]] std::vector<TilePrefab*>* ListHolding(const TilePrefab& visual);
    // Appends the visual to a list and records where it stands.
    void PutOn(std::vector<TilePrefab*>& list, TilePrefab::PoolList which, TilePrefab* visual);
    // Back under root, inactive, on availableTiles (already off its list).
    void Park(TilePrefab* visual);
    // One more free visual from the template (a built-in visual when the template is missing).
    void MakeVisual();
    // Orders gridTiles as they stand under parent and returns true when they are its last children,
    // active; otherwise leaves them as they are and returns false.
    bool SortGridAsLastChildrenOf(const Platform::SceneNode& parent);
    // Gives the grid visual in use at that index of gridTiles a new tile, as AcquireTile would.
    void Rebind(std::size_t index, const Stackrise::Tile& t);

    friend class TilePrefab;
    // The cell of each grid visual's tile, index for index with gridTiles (its visuals write theirs):
    // GetPrefabAt reads one small array instead of every visual.
    std::vector<IntVector2> _gridCells;
    std::vector<TilePrefab*> _gridOrder;  // SortGridAsLastChildrenOf's working copy, kept with its capacity
    int32_t _visualCount = 0;
    bool _exhaustionLogged = false;
    bool _missingTemplateLogged = false;
};

}  // namespace Stackrise
