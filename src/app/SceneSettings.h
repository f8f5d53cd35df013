// SceneSettings: every value of the game scene that is "set in the scene" — the scene's references are
// made by GameSceneBuilder, the values are here, one settings struct per subsystem:
//   layout     where the board stands on the canvas (BoardLayout)
//   camera     the main camera's clear colour until a skin sets its own
//   lights     the global light and the held column's glow
//   backdrop   the lanes, the preview shade and the lines behind the tiles
//   board      the board presentation: pools, templates, clips (BoardSceneSettings)
//   tiles      the tile visual's frame tint
//   header     the game view's header around the indicators: the skin's text plates and the captions
//   indicators the in-game indicators in the game view (IndicatorsSceneSettings, laid out on the
//              plates; the global light, the undo button and the combo sprite's node are wired in)
//   effects    the board's effects (EffectsSceneSettings; the undo clip, the burst pool and the
//              danger sprite are wired in)
//   skins      the skins controller: the skins by name (index = skin number), their icons, the
//              backgrounds behind the world, the board background and the danger zone
//   sound      the sound manager: where the clips are read from, whether the game controller gets
//              the music
//   views      the view stack and its views (ViewsSceneSettings; the automatic player is wired in)
//   ai         the title's automatic player (BoardInputAISettings; its area is the board's)
//   menu       the menu: its view, panels, templates and the rewards animation's times (MenuSettings)
//   rewards    the rewards list (empty path: the built one, resources/rewards.json)
//   replay     the replays: their folder, the hand, the "Play from here" control (ReplaySceneSettings;
//              the board's rectangle is wired in from the layout)
// Depends on BoardLayout, presentation (BoardSceneSettings), effects (EffectsSceneSettings), input
// (BoardInputAISettings), ui/views (ViewsSceneSettings), ui/indicators (IndicatorsSceneSettings), ui/menu
// (MenuSettings), replay (ReplaySceneSettings), platform/core (Color).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/BoardLayout.h"
#include "effects/EffectsSceneBuilder.h"
#include "input/BoardInputAI.h"
#include "platform/core/Math.h"
#include "presentation/BoardSceneBuilder.h"
#include "replay/ReplaySceneBuilder.h"
#include "skins/SkinsController.h"
#include "ui/indicators/IndicatorsSceneBuilder.h"
#include "ui/menu/MenuSceneBuilder.h"
#include "ui/views/ViewsSceneBuilder.h"

namespace Stackrise {

struct CameraSettings {
    Platform::Color background = Platform::Color::FromBytes(14, 18, 27);
};

struct LightSettings {
    float globalIntensity = 1.0f;        // 0..1: the world at its own colours
    float columnLightRadius = 0.9f;      // cells across the held column's glow's half width
    float columnLightStretch = 8.0f;     // the glow is this many times taller than wide
    float columnLightIntensity = 0.35f;  // colour added at the glow's centre, 0..1
};

struct BackdropSettings {
    // The lanes darken what is behind them (the skin's board background, or the camera's colour).
    Platform::Color stripeEven = Platform::Color::FromBytes(31, 38, 55, 200);
    Platform::Color stripeOdd = Platform::Color::FromBytes(28, 34, 50, 200);
    Platform::Color previewShade = Platform::Color::FromBytes(14, 18, 27, 110);
    Platform::Color separator = Platform::Color::FromBytes(255, 255, 255, 60);
    Platform::Color dangerLine = Platform::Color::FromBytes(231, 76, 60, 150);
    int stripeOrder = -20;        // sorting: behind everything
    int previewShadeOrder = 5;    // sorting: over the tiles of the preview rows
    int lineOrder = 6;            // sorting: separators over the shade
    float boardPadding = 0.08f;   // cells of shade beyond the outer lanes
    float stripeWidth = 0.94f;    // cells
    float lineWidth = 0.035f;     // cells
    float previewCorner = 0.25f;  // cells of the preview shade's corner radius
};

struct TileSettings {
    Platform::Color frameTint = Platform::Color::FromBytes(255, 255, 255, 230);
};

// The header in the game view's upper band: under each indicator label the skin's plate for it
// ("text_time", "text_score", "text_combo", the size of the label), a caption above the plate.
struct HeaderSettings {
    float captionY = -40.0f;       // reference pixels from the canvas's top to the captions' centres
    float captionHeight = 50.0f;   // reference pixels
    float captionMargin = 40.0f;   // reference pixels a caption is wider than its plate
    int captionFontSize = 34;
    float fallbackCorner = 24.0f;  // reference pixels: the plain plate drawn while no skin is loaded
    Platform::Color fallbackPlate = Platform::Color::FromBytes(26, 33, 49);
    Platform::Color fallbackCaption = Platform::Color::FromBytes(139, 149, 168);
};

// The indicators laid out across the upper band: the skins' plates at 0.8 of their pictures' size
// (text_time 320 x 110, text_score 560 x 150, text_combo 240 x 110 reference pixels), the score's in
// the middle, the others 30 px beside it, the meters as wide as their plates under the time and the combo.
inline IndicatorsSceneSettings HeaderIndicators() {
    constexpr float kPlateCentreY = -120.0f;  // reference pixels from the canvas's top
    constexpr float kMeterOffset = 72.0f;     // from a plate's centre down to its meter's
    constexpr float kScoreHalf = 560.0f * 0.8f * 0.5f;
    constexpr float kSide = kScoreHalf + 30.0f + 320.0f * 0.8f * 0.5f;  // the outer plates' centres
    IndicatorsSceneSettings settings;
    settings.time = {{-kSide, kPlateCentreY}, {256.0f, 88.0f}, 56, {22.0f, 24.0f}, 4.0f, kMeterOffset};
    settings.score = {{0.0f, kPlateCentreY}, {448.0f, 120.0f}, 66};
    settings.combo = {{kSide, kPlateCentreY}, {192.0f, 88.0f}, 56, {34.0f, 24.0f}, 6.0f, kMeterOffset};
    settings.fallbackText = Platform::Color::FromBytes(236, 240, 246);
    return settings;
}

struct SoundSettings {
    std::filesystem::path folder;  // empty: the build's resources/sounds (SoundLibrary::DefaultFolder)
    bool playMusic = true;         // the game controller starts the music loop at start-up
};

struct SkinsSettings {
    // The skins in menu (and unlock) order; a skin's number is its index.
    std::vector<std::string> names = SkinsController::ShippedSkinNames();
    std::filesystem::path iconFolder;  // <name>.png icons; empty: <streaming data folder>/icons
    float pixelsPerUnit = 124.0f;      // package sprites: picture pixels per cell (a tile picture is 140)
    // Reference pixels the board background covers, whatever the resolution of the skin's picture (the
    // backgrounds are smooth and drawn at half resolution, which keeps a skin change quick).
    Platform::Vector2 boardBackgroundSize = {1080.0f, 1360.0f};
    int boardBackgroundOrder = -30;  // sorting: behind the lanes
    int dangerZoneOrder = -10;       // sorting: over the lanes, under the tiles
    int backgroundCanvasOrder = 0;   // among the canvases drawn behind the world
};

struct RewardsSettings {
    std::filesystem::path listFile;  // empty: <resources>/rewards.json
};

// The scene values of the game scene.
struct SceneSettings {
    BoardLayout layout;
    CameraSettings camera;
    LightSettings lights;
    BackdropSettings backdrop;
    BoardSceneSettings board;
    TileSettings tiles;
    HeaderSettings header;
    IndicatorsSceneSettings indicators = HeaderIndicators();
    EffectsSceneSettings effects;
    SkinsSettings skins;
    SoundSettings sound;
    ViewsSceneSettings views;
    BoardInputAISettings ai;
    MenuSettings menu;
    RewardsSettings rewards;
    ReplaySceneSettings replay;
};

}  // namespace Stackrise
