// SceneSettings: every value of the game scene that is "set in the scene" — the scene's references are
// made by GameSceneBuilder, the values are here, one settings struct per subsystem:
//   layout     where the board stands on the canvas (BoardLayout)
//   camera     the main camera's clear colour until a skin sets its own
//   lights     the global light and the held column's glow
//   backdrop   the lanes, the preview shade and the lines behind the tiles
//   board      the board presentation: pools, templates, clips (BoardSceneSettings)
//   tiles      the tile visual's frame tint
//   hud        the header boxes of time, score and combo
//   gameOver   the game-over panel of the stand-in session
//   skins      the skins controller: the skins by name (index = skin number), their icons, the
//              backgrounds behind the world, the board background and the danger zone
//   sound      the sound manager: where the clips are read from, whether the music starts
// Depends on BoardLayout, presentation (BoardSceneSettings), platform/core (Color).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/BoardLayout.h"
#include "platform/core/Math.h"
#include "presentation/BoardSceneBuilder.h"

namespace Stackrise {

struct CameraSettings {
    Platform::Color background = Platform::Color::FromBytes(14, 18, 27);
};

struct LightSettings {
    float globalIntensity = 1.0f;     // 0..1: the world at its own colours
    float columnLightRadius = 0.9f;   // cells across the held column's glow's half width
    float columnLightStretch = 8.0f;  // the glow is this many times taller than wide
    float columnLightIntensity = 0.35f;  // colour added at the glow's centre, 0..1
};

struct BackdropSettings {
    // The lanes darken what is behind them (the skin's board background, or the camera's colour).
    Platform::Color stripeEven = Platform::Color::FromBytes(31, 38, 55, 200);
    Platform::Color stripeOdd = Platform::Color::FromBytes(28, 34, 50, 200);
    Platform::Color previewShade = Platform::Color::FromBytes(14, 18, 27, 110);
    Platform::Color separator = Platform::Color::FromBytes(255, 255, 255, 60);
    Platform::Color dangerLine = Platform::Color::FromBytes(231, 76, 60, 150);
    int stripeOrder = -20;       // sorting: behind everything
    int previewShadeOrder = 5;   // sorting: over the tiles of the preview rows
    int lineOrder = 6;           // sorting: separators over the shade
    float boardPadding = 0.08f;  // cells of shade beyond the outer lanes
    float stripeWidth = 0.94f;   // cells
    float lineWidth = 0.035f;    // cells
    float previewCorner = 0.25f;  // cells of the preview shade's corner radius
};

struct TileSettings {
    Platform::Color frameTint = Platform::Color::FromBytes(255, 255, 255, 230);
};

struct HudSettings {
    Platform::Color box = Platform::Color::FromBytes(26, 33, 49);
    Platform::Color label = Platform::Color::FromBytes(139, 149, 168);
    Platform::Color value = Platform::Color::FromBytes(236, 240, 246);
    float boxWidth = 280.0f;   // reference pixels
    float boxHeight = 118.0f;  // reference pixels
    float boxGap = 24.0f;      // reference pixels between boxes
    float boxTop = 92.0f;      // reference pixels from the canvas top to the boxes
    float corner = 26.0f;      // reference pixels of panel corners
};

struct GameOverSettings {
    Platform::Color shade = Platform::Color::FromBytes(5, 7, 12, 170);
    Platform::Color card = Platform::Color::FromBytes(26, 33, 49);
    Platform::Color title = Platform::Color::FromBytes(236, 240, 246);
    Platform::Color score = Platform::Color::FromBytes(139, 149, 168);
    Platform::Color accentText = Platform::Color::FromBytes(30, 26, 10);  // on the skin's text button
    float cardCorner = 40.0f;    // reference pixels
    float buttonCorner = 62.0f;  // reference pixels
};

struct SoundSettings {
    std::filesystem::path folder;  // empty: the build's resources/sounds (SoundLibrary::DefaultFolder)
    bool playMusic = true;         // the music loop starts with the scene
};

struct SkinsSettings {
    // The skins in menu order; a skin's number is its index, its package and icon are named after it.
    std::vector<std::string> names = {"Classic", "Neon", "Paper", "Contrast"};
    std::filesystem::path iconFolder;  // <name>.png icons; empty: <streaming data folder>/icons
    float pixelsPerUnit = BoardLayout::kCellPixels;  // package sprites: reference pixels per cell
    // Reference pixels the board background covers, whatever the resolution of the skin's picture (the
    // backgrounds are smooth and drawn at half resolution, which keeps a skin change quick).
    Platform::Vector2 boardBackgroundSize = {1080.0f, 1360.0f};
    int boardBackgroundOrder = -30;                  // sorting: behind the lanes
    int dangerZoneOrder = -10;                       // sorting: over the lanes, under the tiles
    int backgroundCanvasOrder = 0;                   // among the canvases drawn behind the world
};

// The scene values of the game scene.
struct SceneSettings {
    BoardLayout layout;
    CameraSettings camera;
    LightSettings lights;
    BackdropSettings backdrop;
    BoardSceneSettings board;
    TileSettings tiles;
    HudSettings hud;
    GameOverSettings gameOver;
    SkinsSettings skins;
    SoundSettings sound;
};

}  // namespace Stackrise
