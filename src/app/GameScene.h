// GameScene: the scene of the game binary, every value "set in the scene" in one place —
//   "Main Camera"  orthographic camera framing the board (BoardLayout), dark background
//   "GlobalLight"  the scene's global 2D light (the held column's point light adds to it)
//   "Backdrop"     one lane per column, the dimmed preview rows, the separator above them and the
//                  line at the top that a column must not cross
//   "GameBoard"    BoardController, TilePool, VFXPool (BoardSceneBuilder); tiles are TileArt's rounded
//                  squares, one colour per tile colour, white for blank, with TileArt's outline as frame
//   "Canvas"       the header (time, score, combo), the column touch areas (BoardInputTouch over a
//                  HorizontalLayout covering the board's columns), the game-over panel
//   "Session"      PlaySession (starts the game), and a MovePlayer when moves are scripted
// Captions are localized (LocalizedText over UITextLabel) and follow the culture.
// Depends on app (BoardLayout, TileArt, PlaySession, MovePlayer), presentation, input, platform/core.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/BoardLayout.h"
#include "presentation/BoardSceneBuilder.h"

namespace Platform {
class Camera;
class Light2D;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

class BoardInputTouch;
class MovePlayer;
class PlaySession;

// The assembled scene.
struct GameScene {
    BoardLayout layout;
    Platform::Camera* camera = nullptr;
    Platform::Light2D* globalLight = nullptr;
    BoardScene board;
    Platform::SceneNode* canvas = nullptr;
    Platform::SceneNode* touchZone = nullptr;
    BoardInputTouch* input = nullptr;
    PlaySession* session = nullptr;
    MovePlayer* movePlayer = nullptr;  // null without scripted moves

    static constexpr float kGlobalLightIntensity = 1.0f;  // the world at its own colours

    // Builds the scene in the active (empty) engine scene; moves, when given, are played by a MovePlayer.
    static GameScene Build(std::vector<std::pair<int32_t, int32_t>> moves = {});
    // Registers the tile template with TileArt's frame and gives the tile visuals TileArt's faces.
    static void InstallTileArt();
};

}  // namespace Stackrise
