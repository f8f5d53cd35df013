// ActivateOnUndo: the distortion is off until an undo starts and on exactly until it finishes, a full undo
// plays the undo sound and a short one does not, and an undo cut off by a new game or the end of the game
// leaves the picture at rest — also with the real board driving the undo.
#include <gtest/gtest.h>

#include "effects/ActivateOnUndo.h"
#include "effects/EffectsFixture.h"
#include "effects/EffectsSceneBuilder.h"
#include "events/EventDispatcher.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "platform/core/audio/AudioClip.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/PostProcessing.h"
#include "presentation/BoardSceneBuilder.h"

namespace EffectsTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::ActivateOnUndo;
using Stackrise::UndoFXRenderer;

class ActivateOnUndoTest : public EffectsTest {
protected:
    ActivateOnUndoTest() {
        Stackrise::EffectsSceneSettings settings;
        settings.undoSfx = std::make_shared<const Platform::AudioClip>("undo", std::vector<float>(64, 0.1f),
                                                                       Platform::AudioFormat{});
        settings.undoBlend = 0.8f;
        effects = Stackrise::EffectsSceneBuilder::Build(nullptr, settings);
    }

    static void StartUndo(bool isShort) {
        UndoStartEvent start;
        start.isShortUndo = isShort;
        EventDispatcher::Raise(start);
    }
    static const Platform::PostProcessPass* Pass() {
        return Platform::PostProcessing::Find(UndoFXRenderer::kPassName);
    }

    Stackrise::EffectsScene effects;
};

TEST_F(ActivateOnUndoTest, AFullUndoDistortsAndSoundsUntilItFinishes) {
    ASSERT_NE(Pass(), nullptr);
    EXPECT_FALSE(Pass()->enabled);
    EXPECT_EQ(Pass()->material->ShaderName(), "FX/ScreenUndoFX");

    StartUndo(false);
    EXPECT_TRUE(effects.undo->IsEffectOn());
    EXPECT_FLOAT_EQ(Pass()->material->GetFloat("_Magnitude"), 0.8f);
    EXPECT_NE(Pass()->material->GetTexture("_DispTex"), nullptr);
    EXPECT_EQ(TakeClips(), std::vector<std::string>{"undo"});

    engine.RunFrames(10);
    EXPECT_TRUE(Pass()->enabled);
    EventDispatcher::Raise(UndoFinishEvent());
    EXPECT_FALSE(Pass()->enabled);
}

TEST_F(ActivateOnUndoTest, AShortUndoDistortsWithoutTheSound) {
    StartUndo(true);
    EXPECT_TRUE(Pass()->enabled);
    EXPECT_TRUE(TakeClips().empty());
    EventDispatcher::Raise(UndoFinishEvent());
    EXPECT_FALSE(Pass()->enabled);
}

TEST_F(ActivateOnUndoTest, AnUndoCutOffByANewGameOrTheEndComesToRest) {
    const std::vector<std::pair<const char*, std::function<void()>>> cutOffs = {
        {"game loaded", [] { EventDispatcher::Raise(GameDataLoadedEvent()); }},
        {"game ended", [] { EventDispatcher::Raise(LevelFailedEvent()); }},
        {"effects taken down", [this] { Platform::DestroyImmediate(effects.root.Get()); }},
    };
    for (const auto& [name, cutOff] : cutOffs) {
        SCOPED_TRACE(name);
        if (!effects.root) effects = Stackrise::EffectsSceneBuilder::Build();
        StartUndo(false);
        ASSERT_TRUE(Pass()->enabled);
        cutOff();
        EXPECT_FALSE(Pass()->enabled);
        engine.RunFrames(3);
        EXPECT_FALSE(Pass()->enabled);
    }
}

TEST_F(ActivateOnUndoTest, TheBoardsUndoSwitchesItAndANewGameMidUndoLeavesItOff) {
    auto board = Stackrise::BoardSceneBuilder::Build();
    auto idle = [&board] { return board.controller->IsIdle(); };
    Stackrise::DataCenter::NewGameData(3, false);
    ASSERT_TRUE(engine.RunUntil(idle, 4000));
    EventDispatcher::Raise(PressNewLineButtonEvent());
    ASSERT_TRUE(engine.RunUntil(idle, 4000));
    EXPECT_FALSE(Pass()->enabled);

    // A pass taken back: on while the line goes back down, off when it is done.
    EventDispatcher::Raise(PressUndoButtonEvent());
    EXPECT_TRUE(Pass()->enabled);
    ASSERT_TRUE(engine.RunUntil(idle, 4000));
    EXPECT_FALSE(Pass()->enabled);

    // Cut off: a new game arrives while the undo's animation runs; no UndoFinishEvent ever comes.
    EventDispatcher::Raise(PressNewLineButtonEvent());
    ASSERT_TRUE(engine.RunUntil(idle, 4000));
    EventDispatcher::Raise(PressUndoButtonEvent());
    engine.RunFrames(2);
    ASSERT_FALSE(idle());
    ASSERT_TRUE(Pass()->enabled);
    Stackrise::DataCenter::NewGameData(4, false);
    ASSERT_TRUE(engine.RunUntil(idle, 4000));
    EXPECT_FALSE(Pass()->enabled);
}

}  // namespace
}  // namespace EffectsTests
