// The loading frame makes what play will draw: after it, the title's game and a counted game with turns
// create no texture (the skin's pictures, every tile colour, the views' buttons were uploaded there), and
// the header's captions and time are filled in the first frame of play, and the timer's every time, the score's
// and the combo's first strings are known to the loading frame's fitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture/GameSceneFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"

namespace AppTests {
namespace {

class LoadingFrame : public GameSceneTest {};

std::string TextOf(const char* nodeName) {
    const Platform::SceneNode* node = Platform::Engine::ActiveScene().FindNode(nodeName);
    const Platform::Text* text = node != nullptr ? node->GetComponent<Platform::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string("<no text node>");
}

TEST_F(LoadingFrame, PlayAfterItCreatesNoTexture) {
    platform->RunLoadingFrame();
    const std::uint64_t loaded = platform->Renderer().Textures().Uploads();
    ASSERT_GT(loaded, 0u);
    RunUntilTitle();
    StartCountedGame();
    Drag(0, 1);
    RunUntilIdle();
    Drag(2, 3);
    RunUntilIdle();
    EXPECT_EQ(platform->Renderer().Textures().Uploads(), loaded);
}

TEST_F(LoadingFrame, TheHeaderIsFilledInTheFirstFrameOfPlay) {
    platform->RunLoadingFrame();
    platform->Run(1);
    for (const char* caption : {"TIMECaption", "SCORECaption", "COMBOCaption"})
        EXPECT_FALSE(TextOf(caption).empty()) << caption;
    ASSERT_TRUE(scene.indicators.timeLabel);
    EXPECT_FALSE(scene.indicators.timeLabel->GetText().empty());
}

TEST_F(LoadingFrame, FitsTheHeadersStringsThoughTheGameViewIsHiddenThere) {
    // The game view starts after the loading frame, so the labels must know their strings when built.
    ASSERT_TRUE(scene.indicators.timeLabel);
    const std::vector<std::string>& times = scene.indicators.timeLabel->ExpectedTexts();
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), "0:00");
    EXPECT_NE(std::find(times.begin(), times.end(), "1:00"), times.end());
    EXPECT_NE(std::find(times.begin(), times.end(), "1:59"), times.end());
    // The score's and the combo's first strings too.
    ASSERT_TRUE(scene.indicators.scoreLabel);
    const std::vector<std::string>& scores = scene.indicators.scoreLabel->ExpectedTexts();
    EXPECT_NE(std::find(scores.begin(), scores.end(), "0"), scores.end());
    EXPECT_EQ(scores.size(), 2u) << "and the uncounted game's word";
    ASSERT_TRUE(scene.indicators.comboLabel);
    const std::vector<std::string>& multipliers = scene.indicators.comboLabel->ExpectedTexts();
    EXPECT_NE(std::find(multipliers.begin(), multipliers.end(), "x1"), multipliers.end());
}

}  // namespace
}  // namespace AppTests
