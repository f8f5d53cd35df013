// GameScene: the assembled scene of the game binary, as GameSceneBuilder made it —
//   "Main Camera"  orthographic camera framing the board (BoardLayout)
//   "GlobalLight"  the scene's global 2D light (the held column's point light adds to it)
//   "Backdrop"     one lane per column, the dimmed preview rows, the separator above them and the
//                  line at the top that a column must not cross
//   "GameBoard"    BoardController, TilePool, VFXPool (BoardSceneBuilder); under it "Effects" (the undo
//                  distortion and sound, the danger glow on the danger zone, the combo webs, the
//                  decorations: EffectsSceneBuilder) and the combo glow sprite behind the combo's plate
//   "Skins"        SkinsController with its references (camera, backgrounds, board background, danger
//                  zone, the indicators' labels, the game-over button, the three text materials)
//   "Backgrounds"  a canvas drawn behind the world: the skin's upper, centre and lower backgrounds
//   "SoundManager" the sound manager with its two effect players and the music player
//   "Canvas"       the column touch areas (BoardInputTouch over a HorizontalLayout covering the board's
//                  columns), the title's automatic player (BoardInputAI, its area over the board) and,
//                  last, "Views": the ViewController with GameView (in its content panel
//                  "Indicators": time, score and combo on the skin's plates, the meters, the light
//                  pulse; the views' undo button throbs, the menu button beside it), StartupView,
//                  LoadingView, PopupView and MenuView (MenuSceneBuilder), with the MenuOpener and the
//                  DesktopKeys on the "Views" node
//                  after them "Replay": the ReplayController, the replay's hand and "Play from here"
//   "GameController"  GameController (the flow, with the music), StatsController, TutorialController,
//                  RewardsController (the rewards list), and a MovePlayer when moves are scripted
// Every reference is weak (SceneRef): it reads null once its object is destroyed.
// Depends on BoardLayout, presentation (BoardScene), effects (EffectsScene), ui/indicators
// (IndicatorsScene), ui/views (ViewsScene), replay (ReplayScene), platform/core (SceneRef).
#pragma once

#include "app/BoardLayout.h"
#include "effects/EffectsSceneBuilder.h"
#include "platform/core/SceneRef.h"
#include "presentation/BoardSceneBuilder.h"
#include "replay/ReplaySceneBuilder.h"
#include "ui/indicators/IndicatorsSceneBuilder.h"
#include "ui/menu/MenuSceneBuilder.h"
#include "ui/views/ViewsSceneBuilder.h"

namespace Platform {
class Camera;
class Light2D;
}  // namespace Platform

namespace Stackrise {

class BoardInputAI;
class BoardInputTouch;
class GameController;
class RewardsController;
class MovePlayer;
class StatsController;
class TutorialController;
class SkinsController;
class SoundManager;

// The assembled scene.
struct GameScene {
    BoardLayout layout;
    Platform::ComponentRef<Platform::Camera> camera;
    Platform::ComponentRef<Platform::Light2D> globalLight;
    BoardScene board;
    EffectsScene effects;
    Platform::ComponentRef<SkinsController> skins;
    Platform::ComponentRef<SoundManager> sound;
    Platform::NodeRef backgrounds;
    Platform::NodeRef canvas;
    Platform::NodeRef touchZone;
    Platform::ComponentRef<BoardInputTouch> input;
    Platform::ComponentRef<BoardInputAI> ai;
    ViewsScene views;
    MenuScene menu;
    Platform::ComponentRef<RewardsController> rewards;
    ReplayScene replay;
    IndicatorsScene indicators;
    Platform::ComponentRef<GameController> controller;
    Platform::ComponentRef<StatsController> stats;
    Platform::ComponentRef<TutorialController> tutorial;
    Platform::ComponentRef<MovePlayer> movePlayer;  // empty without scripted moves
};

}  // namespace Stackrise
