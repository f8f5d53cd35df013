// The text renderer's remembered fits: a text changed in any way that moves its fit (string, size, font,
// wrapping, rect), or changed back, measures as a renderer that never saw it measures it; a string
// prepared ahead, or first shown after its font was warmed, is measured the same once the text shows it,
// texts drawn on are not disturbed when another's texture is evicted, and a text whose string was
// evicted draws its own string again whatever was rasterised since; texts grown old together go one a
// frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlFixture.h"
#include "platform/core/ui/Text.h"
#include "platform/sdl/TextRenderer.h"

using SdlTest::SdlFixture;

namespace {

class TextRendererTest : public ::testing::Test, protected SdlFixture {
protected:
    Platform::Text& NewText() { return engine.CreateNode("label").AddComponent<Platform::Text>(); }

    // What a renderer with nothing remembered measures.
    SDL_Point Fresh(const Platform::Text& text, const SDL_FRect& rect) {
        Platform::Sdl::TextRenderer fresh(platform->Renderer().Sdl());
        return fresh.Measure(text, rect, 1.0f);
    }
};

const std::string Short = "Play again";
const std::string Long = "Nochmal spielen, bis die Zeit um ist und alle Reihen weg sind";

struct Case {
    const char* what;
    std::string string;
    int fontSize;
    bool bold;
    bool wrap;
    SDL_FRect rect;
};

TEST_F(TextRendererTest, EachChangeOfABestFitTextShowsItsOwnFitInTheNextFrame) {
    // One text changed step by step, back to earlier states too; each step one frame apart.
    const Case steps[] = {
        {"a short label fits at its size", Short, 60, false, true, {0, 0, 300, 60}},
        {"a long one shrinks on one line (too low for two)", Long, 60, false, true, {0, 0, 300, 60}},
        {"back to the short string", Short, 60, false, true, {0, 0, 300, 60}},
        {"the long string again", Long, 60, false, true, {0, 0, 300, 60}},
        {"bold", Long, 60, true, true, {0, 0, 300, 60}},
        {"a wider rect", Long, 60, true, true, {0, 0, 600, 60}},
        {"a smaller font size", Long, 12, true, true, {0, 0, 600, 60}},
        {"a tall rect: wraps and shrinks as a block", Long, 60, false, true, {0, 0, 300, 200}},
        {"the same without wrapping", Long, 60, false, false, {0, 0, 300, 200}},
        {"back to the first state", Short, 60, false, true, {0, 0, 300, 60}},
    };
    Platform::Sdl::TextRenderer kept(platform->Renderer().Sdl());
    Platform::Text& text = NewText();
    SDL_Point previous{0, 0};
    for (const Case& step : steps) {
        SCOPED_TRACE(step.what);
        text.SetText(step.string);
        text.SetBestFit(4, step.fontSize);
        text.SetBold(step.bold);
        text.SetWrap(step.wrap);
        const SDL_Point measured = kept.Measure(text, step.rect, 1.0f);
        const SDL_Point expected = Fresh(text, step.rect);
        EXPECT_EQ(measured.x, expected.x);
        EXPECT_EQ(measured.y, expected.y);
        EXPECT_TRUE(measured.x != previous.x || measured.y != previous.y) << "each step changes the fit";
        EXPECT_LE(measured.x, static_cast<int>(step.rect.w)) << "within its rect";
        previous = measured;
        kept.EndFrame();
    }
}

TEST_F(TextRendererTest, AStringPreparedAheadMeasuresAsIfFittedWhenShown) {
    Platform::Sdl::TextRenderer kept(platform->Renderer().Sdl());
    Platform::Text& text = NewText();
    text.SetFontSize(60);
    const SDL_FRect rect{0, 0, 300, 200};
    kept.Prepare(text, Long, rect, 1.0f);
    EXPECT_TRUE(text.GetText().empty()) << "the text's own string is untouched";
    EXPECT_EQ(kept.Measure(text, rect, 1.0f).x, 0) << "nothing shown yet";
    // Well past the textures' eviction: the fit is kept, the pixels are made again.
    for (int frame = 0; frame < 2 * Platform::Sdl::TextRenderer::EvictAfterFrames; ++frame) kept.EndFrame();
    text.SetText(Long);
    const SDL_Point measured = kept.Measure(text, rect, 1.0f);
    const SDL_Point expected = Fresh(text, rect);
    EXPECT_EQ(measured.x, expected.x);
    EXPECT_EQ(measured.y, expected.y);
    EXPECT_GT(measured.y, 60) << "wrapped into lines";
}

TEST_F(TextRendererTest, WarmedFontsAndOtherTextsEvictedLeaveEachTextAsAFreshRendererDrawsIt) {
    Platform::Sdl::TextRenderer kept(platform->Renderer().Sdl());
    Platform::Text& score = NewText();  // empty while the scene loads, a counter during play
    score.SetBestFit(4, 60);
    Platform::Text& label = NewText();
    label.SetText(Short);
    const SDL_FRect rect{0, 0, 300, 60};
    kept.WarmFont(score, 1.0f);
    kept.WarmFont(label, 1.0f);
    for (const std::string& shown : {std::string("1 234"), Long, std::string("x12")}) {
        SCOPED_TRACE(shown);
        score.SetText(shown);
        const SDL_Point measured = kept.Measure(score, rect, 1.0f);
        const SDL_Point expected = Fresh(score, rect);
        EXPECT_EQ(measured.x, expected.x);
        EXPECT_EQ(measured.y, expected.y);
        kept.EndFrame();
    }
    // The score stops showing until its texture is evicted; the label is drawn every frame meanwhile,
    // from the same texture throughout.
    SDL_Texture* const labelTexture = kept.Place(label, rect, 1.0f).texture;
    ASSERT_NE(labelTexture, nullptr);
    for (int frame = 0; frame < 2 * Platform::Sdl::TextRenderer::EvictAfterFrames; ++frame) {
        ASSERT_EQ(kept.Place(label, rect, 1.0f).texture, labelTexture) << "frame " << frame;
        kept.EndFrame();
    }
    EXPECT_EQ(kept.CachedCount(), 1u) << "the score's strings were evicted";
    // Other strings take the room the score's had; the score's memory of its last string must not
    // lead it to one of them.
    Platform::Text& other = NewText();
    for (const char* shown : {"Level 3", "Best 12 000", "Ready?"}) {
        other.SetText(shown);
        ASSERT_NE(kept.Place(other, rect, 1.0f).texture, nullptr);
    }
    const SDL_Point back = kept.Measure(score, rect, 1.0f);
    const SDL_Point expected = Fresh(score, rect);
    EXPECT_EQ(back.x, expected.x);
    EXPECT_EQ(back.y, expected.y);
    EXPECT_NE(kept.Place(score, rect, 1.0f).texture, kept.Place(other, rect, 1.0f).texture);
    EXPECT_EQ(kept.CachedCount(), 5u);
}

TEST_F(TextRendererTest, TextsGrownOldTogetherAreReleasedOneAFrame) {
    // The loading frame rasterises texts for views still hidden: they all grow old in the same frame.
    Platform::Sdl::TextRenderer texts(platform->Renderer().Sdl());
    constexpr int Count = 12;
    for (int i = 0; i < Count; ++i) {
        Platform::Text& text = NewText();
        text.SetText("Caption " + std::to_string(i));
        ASSERT_NE(texts.Place(text, SDL_FRect{0, 0, 300, 60}, 1.0f).texture, nullptr);
    }
    std::vector<std::size_t> releasedPerFrame;
    for (int frame = 0; frame < Platform::Sdl::TextRenderer::EvictAfterFrames + 2 * Count; ++frame) {
        const std::size_t before = texts.CachedCount();
        texts.EndFrame();
        if (texts.CachedCount() != before) releasedPerFrame.push_back(before - texts.CachedCount());
    }
    EXPECT_EQ(releasedPerFrame, std::vector<std::size_t>(Count, 1u));
    EXPECT_EQ(texts.CachedCount(), 0u);
}

}  // namespace
