// EngineHarness: steps the headless engine in tests. Constructing one resets the engine (empty scene,
// frame 0, no hooks, empty main-thread queue); destroying it resets it again, so every test starts and
// leaves clean. Frames are Time::HeadlessFrameStep long.
//
//   Platform::EngineHarness engine;
//   auto& node = engine.GetScene().CreateNode("Board");
//   auto& board = node.AddComponent<Board>();
//   engine.RunFrames(2);
//   EXPECT_TRUE(engine.RunUntil([&] { return board.done; }, 120));
// Depends on Engine.h, Scene.h.
#pragma once

#include <functional>
#include <string>

namespace Platform {

class Scene;
class SceneNode;

// Test driver for the headless frame loop.
class EngineHarness {
public:
    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    [[nodiscard]] Scene& GetScene() const;
    // Shorthand for GetScene().CreateNode.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr) const;

    // Runs n frames (none for n <= 0).
    void RunFrames(int n) const;
    // Runs frames until predicate holds (checked before the first frame and after each one); false when
    // maxFrames frames ran without it holding.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames) const;
    // Runs frames until at least the given game seconds have passed.
    void RunSeconds(float seconds) const;
    [[nodiscard]] int FrameCount() const;
};

}  // namespace Platform
