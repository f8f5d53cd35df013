// TilePool and TilePrefab: lending and taking back visuals, finding them by cell, the looks of the
// states, skin changes, and a pool that runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "events/Events.h"
#include "platform/core/BuildScope.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/Texture.h"
#include "presentation/BoardSceneBuilder.h"
#include "presentation/TilePool.h"
#include "skins/SkinsController.h"
#include "support/GameWorldFixture.h"

namespace {

using Stackrise::MakeTile;
using Stackrise::Tile;
using Stackrise::TilePool;
using Stackrise::TilePrefab;
using Stackrise::TilePrefabState;

class TilePoolTest : public TestSupport::GameWorldFixture {
protected:
    void SetUp() override { Stackrise::BoardSceneBuilder::RegisterTemplates(); }

    TilePool& MakePool(int32_t size) {
        Platform::BuildScope build;
        auto& node = engine.CreateNode("Pool");
        auto& pool = node.AddComponent<TilePool>();
        pool.poolSize = size;
        return pool;
    }
};

TEST_F(TilePoolTest, MakesInactiveNamedVisualsUnderItsRoot) {
    TilePool& pool = MakePool(3);
    ASSERT_NE(pool.root, nullptr);
    EXPECT_EQ(pool.root->Name(), "TilePool");
    EXPECT_EQ(pool.root->Parent(), &pool.Node());
    ASSERT_EQ(pool.availableTiles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        TilePrefab* visual = pool.availableTiles[std::size_t(i)];
        EXPECT_EQ(visual->Node().Name(), "T" + std::to_string(i));
        EXPECT_FALSE(visual->Node().ActiveSelf());
        EXPECT_EQ(visual->Node().Parent(), pool.root);
        EXPECT_NE(visual->SpriteRenderer(), nullptr);
        ASSERT_NE(visual->frame, nullptr);
    }
}

TEST_F(TilePoolTest, AcquireAndReleaseReuseTheLastReleasedVisual) {
    TilePool& pool = MakePool(3);
    auto& board = engine.CreateNode("Board");
    TilePrefab* a = pool.AcquireTile(Tile(2, 4, 6), true);
    a->Node().SetParent(&board, false);
    EXPECT_TRUE(a->Node().ActiveSelf());
    EXPECT_EQ(a->GetTransform().LocalPosition(), (Platform::Vector3{4.0f, 6.0f, 0.0f}));
    EXPECT_EQ(a->Tile().type, 2);
    EXPECT_EQ(a->State(), TilePrefabState::Normal);
    EXPECT_EQ(pool.gridTiles, std::vector<TilePrefab*>{a});

    a->SetPrefabPosition(1, 2);
    pool.ReleaseTile(a);
    EXPECT_FALSE(a->Node().ActiveSelf());
    EXPECT_EQ(a->Node().Parent(), pool.root);
    EXPECT_EQ(a->GetTransform().LocalPosition(),
              (Platform::Vector3{1.0f, 2.0f, 0.0f}));  // kept, not converted
    EXPECT_TRUE(pool.gridTiles.empty());
    EXPECT_TRUE(pool.usedTiles.empty());
    EXPECT_EQ(pool.availableTiles.size(), 3u);
    pool.ReleaseTile(a);  // a second release must not free it twice
    EXPECT_EQ(pool.availableTiles.size(), 3u);

    EXPECT_EQ(pool.AcquireTile(Tile(0, 0, 0), false), a);
    EXPECT_EQ(pool.usedTiles, std::vector<TilePrefab*>{a});
}

TEST_F(TilePoolTest, ReleasesInAnyOrderLeaveEveryVisualOnExactlyOneList) {
    // Each visual is taken back from its recorded place (the last of its list fills it): after every
    // release, free and in-use visuals are each listed once, the rest are still found by cell (also
    // after one of them moved to another cell), and visuals that are free or belong to another pool
    // are refused.
    TilePool& pool = MakePool(12);
    TilePool& other = MakePool(1);
    TilePrefab* stranger = other.AcquireTile(Tile(0, 6, 6), true);
    auto& board = engine.CreateNode("Board");
    std::vector<TilePrefab*> grid;
    std::vector<TilePrefab*> markers;
    for (int32_t i = 0; i < 8; ++i) grid.push_back(pool.AcquireTile(Tile(i % 5, i % 7, i / 7), true));
    for (int32_t i = 0; i < 3; ++i) markers.push_back(pool.AcquireTile(Tile(1, i, 9), false));
    for (TilePrefab* visual : grid) visual->Node().SetParent(&board, false);

    const std::vector<TilePrefab*> releases = {grid[0], markers[2], grid[7], grid[3], grid[3],
                                               markers[0], stranger,  grid[5], grid[1]};
    std::vector<TilePrefab*> released;
    int32_t step = 0;
    for (TilePrefab* visual : releases) {
        pool.ReleaseTile(visual);
        grid[6]->SetTilePosition({6, 10 + step++});  // never released: moves to a new cell each time
        if (visual != stranger && std::find(released.begin(), released.end(), visual) == released.end())
            released.push_back(visual);
        std::map<TilePrefab*, int> listed;
        for (TilePrefab* v : pool.availableTiles) ++listed[v];
        for (TilePrefab* v : pool.gridTiles) ++listed[v];
        for (TilePrefab* v : pool.usedTiles) ++listed[v];
        EXPECT_EQ(listed.size(), 12u);
        for (const auto& [v, times] : listed) EXPECT_EQ(times, 1) << v->Node().Name();
        EXPECT_EQ(pool.availableTiles.size(), 1u + released.size());
        for (TilePrefab* v : grid) {
            const bool free = std::find(released.begin(), released.end(), v) != released.end();
            EXPECT_EQ(pool.GetPrefabAt(v->Tile()), free ? nullptr : v) << v->Node().Name();
            EXPECT_EQ(v->Node().ActiveSelf(), !free);
            EXPECT_EQ(v->Node().Parent(), free ? pool.root : &board);
        }
    }
    EXPECT_TRUE(stranger->Node().ActiveSelf());
    EXPECT_EQ(other.gridTiles, std::vector<TilePrefab*>{stranger});

    pool.ReleaseAllTiles();
    EXPECT_TRUE(pool.GetAllPrefabs().empty());
    EXPECT_EQ(pool.availableTiles.size(), 12u);
    // Still consistent after the whole board went back: every visual can be lent and taken back again.
    TilePrefab* again = pool.AcquireTile(Tile(2, 3, 4), true);
    pool.ReleaseTile(again);
    EXPECT_EQ(pool.availableTiles.size(), 12u);
}

TEST_F(TilePoolTest, FindsGridVisualsByTheirOwnTileCellOnly) {
    TilePool& pool = MakePool(4);
    TilePrefab* grid = pool.AcquireTile(Tile(1, 2, 3), true);
    TilePrefab* marker = pool.AcquireTile(Tile(1, 5, 5), false);
    EXPECT_EQ(pool.GetPrefabAt(Tile(3, 2, 3)), grid);                   // by cell, whatever the colour
    EXPECT_EQ(pool.GetPrefabAt(Stackrise::IntVector2(5, 5)), nullptr);  // a marker is never found
    EXPECT_EQ(pool.GetPrefabAt(Stackrise::IntVector2(0, 0)), nullptr);

    // Found at the cell it is told to stand for, even before it has moved there.
    grid->SetTilePosition({2, 7});
    EXPECT_EQ(pool.GetPrefabAt(Stackrise::IntVector2(2, 7)), grid);
    EXPECT_EQ(pool.GetPrefabAt(Stackrise::IntVector2(2, 3)), nullptr);
    EXPECT_EQ(pool.GetAllPrefabs(), (std::vector<TilePrefab*>{grid, marker}));

    pool.ReleaseAllTiles();
    EXPECT_TRUE(pool.GetAllPrefabs().empty());
    EXPECT_EQ(pool.availableTiles.size(), 4u);
}

TEST_F(TilePoolTest, StatesApplyTheirLooks) {
    TilePool& pool = MakePool(1);
    TilePrefab* visual = pool.AcquireTile(Tile(0, 0, 0), true);
    Platform::SpriteRenderer& picture = *visual->SpriteRenderer();
    const Platform::Color ghost{1.0f, 1.0f, 1.0f, TilePrefab::kDefaultGhostAlpha};

    struct Step {
        TilePrefabState state;
        bool frameShown;
        bool pictureShown;
        Platform::Color tint;
    } steps[] = {
        {TilePrefabState::Normal, false, true, Platform::Color::White()},
        {TilePrefabState::Grabbed, true, true, Platform::Color::White()},
        {TilePrefabState::Marker, true, true, ghost},  // only the tint changes
        {TilePrefabState::Normal, false, true, Platform::Color::White()},
        {TilePrefabState::Blank, true, false, Platform::Color::White()},
        {TilePrefabState::Marker, true, false, ghost},  // a hidden picture stays hidden
        {TilePrefabState::Match, true, false, ghost},
        {TilePrefabState::Normal, false, true, Platform::Color::White()},
    };
    for (const Step& step : steps) {
        visual->SetState(step.state);
        SCOPED_TRACE(int(step.state));
        EXPECT_EQ(visual->State(), step.state);
        EXPECT_EQ(visual->frame->ActiveSelf(), step.frameShown);
        EXPECT_EQ(picture.Enabled(), step.pictureShown);
        EXPECT_EQ(picture.Color(), step.tint);
    }
}

TEST_F(TilePoolTest, MainColorAndTextFollowTheTile) {
    TilePool& pool = MakePool(1);
    TilePrefab* visual = pool.AcquireTile(Tile(3, 0, 0), true);
    EXPECT_EQ(visual->MainColor(), TilePrefab::DefaultColors()[3]);
    EXPECT_EQ(visual->ToString(), "3|");
    visual->SetTile(Tile(9, 0, 0));  // a colour index without an entry
    EXPECT_EQ(visual->MainColor(), Platform::Color::White());
}

TEST_F(TilePoolTest, PicturesComeFromTheSkinAndFollowSkinChanges) {
    TilePool& pool = MakePool(3);
    TilePrefab* none = pool.AcquireTile(Tile(1, 0, 0), true);
    EXPECT_EQ(none->SpriteRenderer()->Sprite(), nullptr);  // no skin set yet: no picture

    std::vector<std::shared_ptr<Platform::Sprite>> skin;
    auto makeSkin = [&skin](const std::string& name) {
        skin.clear();
        for (int32_t type = 0; type < 5; ++type) {
            auto texture =
                Platform::Texture::Solid(name + std::to_string(type), 4, 4, Platform::Color::White());
            skin.push_back(Platform::Sprite::Create(texture, {0, 0, 4, 4}));
        }
        Stackrise::SkinsController::SetSkinTiles(skin);
    };
    makeSkin("first");
    TilePrefab* held = pool.AcquireTile(Tile(2, 1, 3), true);
    TilePrefab* marker = pool.AcquireTile(Tile(2, 1, 3), false);
    EXPECT_EQ(held->SpriteRenderer()->Sprite(), skin[2]);

    makeSkin("second");
    Nuvik::EventsService::EventDispatcher::Raise(Nuvik::EventsService::SkinModifiedEvent());
    EXPECT_EQ(none->SpriteRenderer()->Sprite(), skin[1]);
    EXPECT_EQ(held->SpriteRenderer()->Sprite(), skin[2]);
    EXPECT_EQ(marker->SpriteRenderer()->Sprite(), skin[2]);
}

TEST_F(TilePoolTest, AnExhaustedPoolGrowsAndWarnsOnce) {
    TilePool& pool = MakePool(2);
    std::vector<TilePrefab*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.AcquireTile(Tile(0, i, 0), true));
    EXPECT_EQ(pool.VisualCount(), 5);
    EXPECT_EQ(pool.gridTiles.size(), 5u);
    EXPECT_EQ(out[4]->Node().Name(), "T4");
    int warnings = 0;
    for (const auto& entry : Platform::Log::Recent())
        warnings += entry.level == Platform::LogLevel::Warning && entry.message.rfind("TILES:", 0) == 0;
    EXPECT_EQ(warnings, 1);
    for (TilePrefab* visual : out) pool.ReleaseTile(visual);
    EXPECT_EQ(pool.availableTiles.size(), 5u);  // the pool keeps what it grew
}

TEST_F(TilePoolTest, AMissingTemplateFallsBackToBuiltInVisuals) {
    TilePool* pool = nullptr;
    {
        Platform::BuildScope build;
        pool = &engine.CreateNode("Pool").AddComponent<TilePool>();
        pool->poolSize = 2;
        pool->tilePrefab = "NoSuchTemplate";
    }
    ASSERT_EQ(pool->availableTiles.size(), 2u);
    EXPECT_NE(pool->AcquireTile(Tile(0, 0, 0), true)->SpriteRenderer(), nullptr);
}

}  // namespace
