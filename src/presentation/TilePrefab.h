// TilePrefab: the visual of one tile — a picture of the tile's colour at the tile's cell, a frame node
// around it, and a look chosen by state. The visual keeps its own copy of the tile it shows; its place is
// its local position under its parent, one unit per cell: (column, row, 0). Settings: ghostAlpha (marker
// opacity), colors (main colour per colour index). Depends on the board's Tile, platform/core (scene,
// sprite renderer) and skins (SkinsController::SkinTiles, the current skin's tile pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/IntVector2.h"
#include "board/Tile.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class SceneNode;
class SpriteRenderer;
}  // namespace Platform

namespace Stackrise {

class TilePool;

// The looks of a tile visual.
enum class TilePrefabState : int32_t {
    Normal = 0,   // the plain tile
    Marker = 1,   // the translucent ghost left at the old cells of a held run
    Grabbed = 2,  // a tile of the held run
    Match = 3,    // about to be removed
    Blank = 4,    // greyed out on game over: only the frame shows
};

// One tile on screen, lent out by the TilePool.
class TilePrefab : public Platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "TilePrefab";  // the built-in template of Build()
    static constexpr float kDefaultGhostAlpha = 0.7f;           // opacity of a marker, 0..1

    Platform::SpriteRenderer* spriteRenderer = nullptr;  // shows the tile's picture; its colour tints it
    Platform::SceneNode* frame = nullptr;                // outline around the tile, shown in some states
    float ghostAlpha = kDefaultGhostAlpha;               // opacity of a marker
    std::vector<Platform::Color> colors;                 // main colour of each tile colour index

    // The visual's own copy of the tile it shows.
    [[nodiscard]] const Stackrise::Tile& Tile() const { return tile; }
    // Stores a copy of the tile and shows the current skin's picture for its colour index
    // (SkinsController::SkinTiles; none before the first skin is set).
    void SetTile(const Stackrise::Tile& value);
    // Changes the cell of the visual's own tile only (the picture stays): the animations set the cell a
    // visual must reach first, so look-ups by cell find it there at once, and then move it.
    void SetTilePosition(IntVector2 cell);

    [[nodiscard]] TilePrefabState State() const { return state; }
    // Stores the state and applies its look (frame, picture, tint).
    void SetState(TilePrefabState value);
    // A lifted visual (a tile of a move being taken back, carried over the board's top) draws over the
    // header, in the world overlay; a visual taken from the pool starts on the board again.
    void SetLifted(bool lifted);
    [[nodiscard]] bool Lifted() const { return lifted; }

    [[nodiscard]] Platform::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }
    // colors[tile.type]; white for a colour index without an entry.
    [[nodiscard]] Platform::Color MainColor() const;

    // Local position = (column, row, 0).
    void SetPrefabPosition(int32_t column, int32_t row);
    // Writes its own tile again through SetTile (takes the current skin's picture).
    void Refresh() { SetTile(tile); }

    // The text of its tile, e.g. "3|".
    [[nodiscard]] std::string ToString() const { return tile.ToString(); }

    // The default colours of the colour indices 0-4 (the built-in skin's, TileArt::TileColors).
    [[nodiscard]] static std::vector<Platform::Color> DefaultColors();
    // Builds a visual under parent: a "TilePrefab" node with the picture and this component, and a
    // hidden "Frame" child with its own renderer. Registered as the template kTemplateName.
    static Platform::SceneNode& Build(Platform::SceneNode* parent);

private:
    friend class TilePool;
    // Where the pool keeps the visual: the list it is on and its index there, so that taking it back
    // needs no search; a grid visual also tells the pool its tile's cell (TilePool::GetPrefabAt).
    enum class PoolList : std::uint8_t { None, Available, Grid, Used };
    TilePool* pool = nullptr;
    PoolList poolList = PoolList::None;
    std::size_t poolIndex = 0;
    void TellPoolTheCell() const;

    Stackrise::Tile tile;
    TilePrefabState state = TilePrefabState::Normal;
    bool lifted = false;
};

}  // namespace Stackrise
