// Which game starter (and menu opener) a view's upward call reaches: the one that announced itself, the
// scene's first one otherwise, and never one that has been destroyed or hidden since it was kept.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "ui/views/IGameStarter.h"
#include "ui/views/IMenuOpener.h"

namespace {

class CountingStarter : public Platform::Behaviour, public Stackrise::IGameStarter {
public:
    int starts = 0;
    void StartGame() override { ++starts; }
};

class CountingOpener : public Platform::Behaviour, public Stackrise::IMenuOpener {
public:
    int opens = 0;
    void OpenMenu(Mode) override { ++opens; }
};

class GameStarterLookupTest : public ::testing::Test {
protected:
    CountingStarter& AddStarter(const char* name) {
        return engine.CreateNode(name).AddComponent<CountingStarter>();
    }
    Platform::EngineHarness engine;
};

TEST_F(GameStarterLookupTest, TheKeptStarterAnswersUntilItIsHiddenOrDestroyed) {
    CountingStarter& first = AddStarter("first");
    CountingStarter& second = AddStarter("second");
    engine.RunFrames(1);

    Stackrise::IGameStarter::StartGameInScene();
    Stackrise::IGameStarter::StartGameInScene();
    EXPECT_EQ(first.starts, 2);  // the scene's first starter, kept for the second press
    EXPECT_EQ(second.starts, 0);

    first.Node().SetActive(false);
    Stackrise::IGameStarter::StartGameInScene();
    EXPECT_EQ(first.starts, 2);  // a hidden starter is searched past
    EXPECT_EQ(second.starts, 1);

    first.Node().SetActive(true);
    Platform::Destroy(&second.Node());            // leaves at the end of the frame
    Stackrise::IGameStarter::StartGameInScene();  // a leaving starter is searched past at once
    EXPECT_EQ(first.starts, 3);
    EXPECT_EQ(second.starts, 1);
}

TEST_F(GameStarterLookupTest, AnAnnouncedStarterAnswersBeforeTheScenesFirst) {
    CountingStarter& first = AddStarter("first");
    CountingStarter& announced = AddStarter("announced");
    engine.RunFrames(1);
    Stackrise::IGameStarter::Announce(announced, announced);

    Stackrise::IGameStarter::StartGameInScene();
    EXPECT_EQ(announced.starts, 1);
    EXPECT_EQ(first.starts, 0);
}

TEST_F(GameStarterLookupTest, AStarterOfAClearedSceneIsNeverUsed) {
    CountingStarter& old = AddStarter("old");
    engine.RunFrames(1);
    Stackrise::IGameStarter::Announce(old, old);
    engine.GetScene().Clear();

    CountingStarter& fresh = AddStarter("fresh");
    engine.RunFrames(1);
    Stackrise::IGameStarter::StartGameInScene();
    EXPECT_EQ(fresh.starts, 1);
}

TEST_F(GameStarterLookupTest, TheMenuOpenerIsKeptTheSameWay) {
    auto& first = engine.CreateNode("first").AddComponent<CountingOpener>();
    auto& announced = engine.CreateNode("announced").AddComponent<CountingOpener>();
    engine.RunFrames(1);
    Stackrise::IMenuOpener::Announce(announced, announced);
    Stackrise::IMenuOpener::OpenMenuInScene(Stackrise::IMenuOpener::Mode::Options);
    EXPECT_EQ(announced.opens, 1);

    Platform::DestroyImmediate(&announced.Node());
    Stackrise::IMenuOpener::OpenMenuInScene(Stackrise::IMenuOpener::Mode::Options);
    EXPECT_EQ(first.opens, 1);  // the destroyed one is not followed
}

}  // namespace
