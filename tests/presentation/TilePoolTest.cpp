// TilePool and TilePrefab: lending and taking back visuals, showing a new grid, finding them by cell, the
// looks of the states, skin changes, and a pool that runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/Grid.h"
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

// What a board shows: its children in order, a visual by what it looks like and where it stands (its
// name and pool aside), any other node by its name.
std::vector<std::string> Showing(const Platform::SceneNode& board) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < board.ChildCount(); ++i) {
        const Platform::SceneNode& child = *board.ChildAt(i);
        const TilePrefab* visual = child.GetComponent<TilePrefab>();
        if (visual == nullptr) {
            shown.push_back(child.Name());
            continue;
        }
        const Platform::Vector3 at = visual->GetTransform().LocalPosition();
        const Platform::SpriteRenderer& picture = *visual->SpriteRenderer();
        const Platform::Color tint = picture.Color();
        shown.push_back(visual->ToString() + visual->Tile().position.ToString() + " at " +
                        std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
                        " state " + std::to_string(int(visual->State())) +
                        (visual->Lifted() ? " lifted" : "") + (child.ActiveSelf() ? "" : " inactive") +
                        (visual->frame->ActiveSelf() ? " framed" : "") +
                        (picture.Enabled() ? "" : " hidden") + (picture.OverUI() ? " over" : "") + " tint " +
                        std::to_string(tint.r) + "," + std::to_string(tint.a));
    }
    return shown;
}

TEST_F(TilePoolTest, LendingANewGridLeavesWhatReleasingAndLendingEveryTileLeaves) {
    // Two pools live through the same game, then one shows a new grid with LendGrid and the other by
    // releasing everything and lending each tile: both boards must show the same, in the same order.
    // Where the grid visuals are the board's last children they are kept in place (the same objects).
    struct Case {
        const char* name;
        int32_t before;    // grid visuals lent first (tiles i % 7, i / 7)
        int32_t released;  // of those, every released-th taken back (0: none)
        bool marked;       // a held run: two markers, one visual grabbed and one lifted
        bool stranger;     // a node that is not a visual is put under the board after the visuals
        int32_t after;     // tiles of the new grid
        bool keptInPlace;  // (when there were grid visuals and are tiles)
    } cases[] = {
        {"more tiles than before", 3, 0, false, false, 9, true},
        {"fewer, some taken back in between", 12, 3, false, false, 4, true},
        {"a held run and a greyed board", 8, 0, true, false, 8, true},
        {"another node after the visuals", 5, 0, false, true, 6, false},
        {"an empty new grid", 6, 2, true, false, 0, true},
        {"a first board", 0, 0, false, false, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto live = [this, &c](TilePool& pool, Platform::SceneNode& board) {
            std::vector<TilePrefab*> grid;
            for (int32_t i = 0; i < c.before; ++i) {
                grid.push_back(pool.AcquireTile(Tile(i % 4, i % 7, i / 7), true));
                grid.back()->Node().SetParent(&board, false);
            }
            for (int32_t i = 0; c.released > 0 && i < c.before; i += c.released) pool.ReleaseTile(grid[i]);
            if (c.marked && !pool.gridTiles.empty()) {
                for (int32_t i = 0; i < 2; ++i) {
                    TilePrefab* marker = pool.AcquireTile(Tile(1, i, 9), false);
                    marker->Node().SetParent(&board, false);
                    marker->SetState(TilePrefabState::Marker);
                }
                pool.gridTiles.front()->SetState(TilePrefabState::Grabbed);
                pool.gridTiles.back()->SetState(TilePrefabState::Blank);
                pool.gridTiles.back()->SetLifted(true);
            }
            if (c.stranger) engine.CreateNode("Stranger", &board);
        };
        Stackrise::Grid next(7, 20);
        for (int32_t i = 0; i < c.after; ++i) next.SetItem(i % 7, i / 7, MakeTile((i + 2) % 5, 0, 0));

        TilePool& lending = MakePool(16);
        auto& lendingBoard = engine.CreateNode("Board");
        engine.CreateNode("Light", &lendingBoard);
        live(lending, lendingBoard);
        std::vector<TilePrefab*> before;  // the grid visuals in use, in their order on the board
        for (std::size_t i = 0; i < lendingBoard.ChildCount(); ++i) {
            auto* visual = lendingBoard.ChildAt(i)->GetComponent<TilePrefab>();
            if (std::find(lending.gridTiles.begin(), lending.gridTiles.end(), visual) !=
                lending.gridTiles.end())
                before.push_back(visual);
        }
        lending.LendGrid(next, &lendingBoard);

        TilePool& releasing = MakePool(16);
        auto& releasingBoard = engine.CreateNode("Board");
        engine.CreateNode("Light", &releasingBoard);
        live(releasing, releasingBoard);
        releasing.ReleaseAllTiles();
        for (const Stackrise::TilePtr& tile : next.GetAllTiles())
            releasing.AcquireTile(*tile, true)->Node().SetParent(&releasingBoard, false);

        EXPECT_EQ(Showing(lendingBoard), Showing(releasingBoard));
        ASSERT_EQ(lending.gridTiles.size(), std::size_t(c.after));
        EXPECT_TRUE(lending.usedTiles.empty());
        EXPECT_EQ(lending.availableTiles.size(), releasing.availableTiles.size());
        for (TilePrefab* visual : lending.availableTiles) {
            EXPECT_FALSE(visual->Node().ActiveSelf());
            EXPECT_EQ(visual->Node().Parent(), lending.root);
        }
        bool inPlace = true;  // the first tiles went to the visuals that stood on the board, in order
        for (std::size_t i = 0; i < lending.gridTiles.size(); ++i) {
            TilePrefab* visual = lending.gridTiles[i];
            EXPECT_EQ(lending.GetPrefabAt(visual->Tile()), visual);
            EXPECT_EQ(visual->ToString(), releasing.gridTiles[i]->ToString());
            if (i < before.size()) inPlace = inPlace && visual == before[i];
        }
        if (!before.empty() && c.after > 0) {
            EXPECT_EQ(inPlace, c.keptInPlace);
        }
        // Still consistent: every visual can be taken back.
        lending.ReleaseAllTiles();
        EXPECT_EQ(lending.availableTiles.size(), std::size_t(lending.VisualCount()));
    }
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
