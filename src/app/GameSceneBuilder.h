// GameSceneBuilder: assembles the game scene (see GameScene.h for its nodes) from SceneSettings, the one
// place of the scene's values, and wires every reference the components need before they wake: one
// Build step per subsystem, in the order the scene's parts depend on each other (camera and lights,
// backdrop, board, skins, canvas with input, header and game-over panel, session).
// Depends on app (GameScene, SceneSettings, PlaySession, MovePlayer, UITextLabel), presentation,
// skins, input, localization/engine and platform/core.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "app/SceneSettings.h"

namespace Stackrise {

// Builds the game scene.
class GameSceneBuilder {
public:
    GameSceneBuilder() = delete;

    // Builds the scene in the active (empty) engine scene; moves, when given, are played by a MovePlayer.
    static GameScene Build(const SceneSettings& settings = {},
                           std::vector<std::pair<int32_t, int32_t>> moves = {});
    // Registers the tile template: the presentation's tile visual with TileArt's outline as its frame.
    static void RegisterTileTemplate(const TileSettings& settings);
};

}  // namespace Stackrise
