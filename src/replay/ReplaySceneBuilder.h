// ReplaySceneBuilder: the replays' part of the game scene — node "Replay" stretched over the canvas with
// the ReplayController (the shipped replays loaded, or those of settings.folder), the hand that shows
// the moves (a round fingertip over the board's columns, like the title's automatic player's) and the
// "Play from here" control in the lower band, shown only while a replay plays. Build it after the views,
// so the hand and the control draw over the comment popup.
// Depends on ReplayController, ReplayAsset, ui/views (ViewParts) and platform/core.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneRef.h"
#include "replay/ReplayController.h"

namespace Platform {
class Button;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

// The scene values of the replays; reference pixels of the 1080 × 1920 canvas.
struct ReplaySceneSettings {
    std::filesystem::path folder;                   // the replay files; empty: the shipped ones
    Platform::Vector2 boardCentre{540.0f, 940.0f};  // the board's columns, from the canvas's corner
    Platform::Vector2 boardSize{980.0f, 1400.0f};
    float handSize = 120.0f;                             // the hand's square
    float handY = -200.0f;                               // below the board's centre, where the hand travels
    Platform::Color handColor{1.0f, 1.0f, 1.0f, 0.75f};  // a pale fingertip over the tiles
    std::string takeOverKey = "REPLAY_PLAY_FROM_HERE";
    Platform::Vector2 takeOverSize{460.0f, 130.0f};  // the skins' text button plate
    float takeOverPadding = 28.0f;                   // between the plate's edge and its caption
    float takeOverY = 140.0f;                        // from the canvas's bottom: the lower band's middle
    int takeOverFontSize = 44;
    float cornerRadius = 28.0f;  // of the control while no skin is loaded
    Platform::Color fallbackAccent{0.97f, 0.81f, 0.24f, 1.0f};
    Platform::Color fallbackText{0.08f, 0.08f, 0.1f, 1.0f};
};

// The parts built, held weakly.
struct ReplayScene {
    Platform::ComponentRef<ReplayController> controller;
    Platform::NodeRef hand;
    Platform::ComponentRef<Platform::Button> takeOverButton;
};

class ReplaySceneBuilder {
public:
    static ReplayScene Build(Platform::SceneNode& canvas, const ReplaySceneSettings& settings = {});
};

}  // namespace Stackrise
