// BoardSceneBuilder: assembles the board of the game view — the node with BoardController, TilePool and
// VFXPool, the board node that holds the tile visuals, the column light — and registers the templates
// of the tile visual and the removal burst. The simulator, the tests and the game binary build the same
// board through here; the caller places the returned root (board cells are one unit apart, cell (0, 0)
// at the board node's origin). Until the sound issue brings real clips, the clips default to silent
// placeholders named after their role ("match1".."match5", "nextLine", "death", "whiteLine").
// Depends on BoardController, TilePool, TilePrefab, VFXPool and platform/core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/VFXPool.h"
#include "platform/core/SceneRef.h"
#include "platform/core/render/Light2D.h"
#include "presentation/BoardController.h"
#include "presentation/TilePool.h"
#include "presentation/TilePrefab.h"

namespace Platform {
class AudioClip;
class Light2D;
class SceneNode;
}  // namespace Platform

namespace Stackrise {

// The scene values of one board.
struct BoardSceneSettings {
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;

    static constexpr int32_t kPlaceholderMatchClips = 5;  // clips: combo levels with a sound of their own

    int32_t tilePoolSize = TilePool::kDefaultPoolSize;  // visuals
    int vfxPoolSize = 100;                              // burst instances
    float vfxAliveTime = 3.0f;                          // seconds a burst stays out of its pool
    std::string tileTemplate = TilePrefab::kTemplateName;
    std::string effectTemplate = "RemovalBurst";
    std::vector<AudioClipPtr> matchAudioClip;  // empty: the placeholders
    AudioClipPtr nextLine;                     // null: a placeholder
    AudioClipPtr death;                        // null: a placeholder
    AudioClipPtr whiteLine;                    // null: a placeholder
};

// The parts of an assembled board, held weakly: each reads null once destroyed.
struct BoardScene {
    Platform::NodeRef root;   // "GameBoard": BoardController, TilePool, VFXPool
    Platform::NodeRef board;  // "Board": parent of the tile visuals on the board
    Platform::ComponentRef<Platform::Light2D> pointColumn;
    Platform::ComponentRef<BoardController> controller;
    Platform::ComponentRef<TilePool> tilePool;
    Platform::ComponentRef<VFXPool> vfxPool;
};

// Builds boards.
class BoardSceneBuilder {
public:
    static constexpr const char* kRemovalBurstTemplate = "RemovalBurst";

    BoardSceneBuilder() = delete;

    // Registers "TilePrefab" and "RemovalBurst" unless templates of those names exist already (a skin or
    // the game may register its own first).
    static void RegisterTemplates();
    // Builds the board under parent (nullptr: a root). Every component wakes once all fields are set:
    // the controller registers its event handlers, the pools make their instances.
    static BoardScene Build(Platform::SceneNode* parent = nullptr, const BoardSceneSettings& settings = {});

    // The removal burst: a one-shot particle system of a dozen small sparks.
    static Platform::SceneNode& BuildRemovalBurst(Platform::SceneNode* parent);
    // A silent clip of that name, a stand-in until real clips are loaded.
    [[nodiscard]] static std::shared_ptr<const Platform::AudioClip> PlaceholderClip(std::string name);
};

}  // namespace Stackrise
