// GameSceneBuilder: assembles the game scene (see GameScene.h for its nodes) from SceneSettings, the one
// place of the scene's values, and wires every reference the components need before they wake: one
// Build step per subsystem, in the order the scene's parts depend on each other (camera and lights,
// backdrop, sound, board, backgrounds, canvas with input, the automatic player, the views with the menu
// and the indicators, the flow, skins; the effects right after the board). Everything from the backgrounds on wakes together at the end, so
// the view controller finds every view, the menu included, and the game controller starts the game
// in the first frame.
// Depends on app (GameScene, SceneSettings, MovePlayer), flow, ui/indicators, effects, tutorial, ui/views,
// game (StatsController), presentation, skins, input, audio, localization/engine and platform/core.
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
