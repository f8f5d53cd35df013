// The game scene played headless: a real turn made by pointer events over the columns in a counted
// game, what the frame shows (the grid's colours at their cells, nothing beside the canvas), and the
// game view's header (captions in the culture's language, the indicators reading the running game) and
// the undo's distortion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/AudioOutRecorder.h"
#include "app/StartPosition.h"
#include "app/fixture/GameSceneFixture.h"
#include "events/EventDispatcher.h"
#include "effects/UndoFXRenderer.h"
#include "events/TurnEvents.h"
#include "events/UndoEvents.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "input/ColumnInput.h"
#include "localization/Localization.h"
#include "platform/core/SceneNode.h"
#include "platform/core/audio/AudioCapture.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/render/PostProcessing.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/core/ui/Viewport.h"
#include "presentation/BoardController.h"
#include "presentation/TilePrefab.h"
#include "skins/TileArt.h"

using Stackrise::DataCenter;

namespace {

// Drives the game scene with pointer events and checks what comes out: the move log, the tile
// visuals, the pixels, the sound and the label texts. A typical turn is a drag, a few frames so
// that the release becomes a drop, and a wait for the board to be idle before anything is
// compared. That order matters, because a check made straight after the release would meet the
// board before the turn. The pixel checks share one colour model, built from the constants and
// helpers at the top.
constexpr int kColorTolerance = 20;        // 8-bit steps: the face's shading and the renderer's filtering
constexpr float kFaceCentreLight = 0.96f;  // brightness of a tile face at its centre (TileArt's shading)
constexpr float kPreviewShadeAlpha = 110.0f / 255.0f;  // the dimming over the preview rows
const Platform::Color kShade = Platform::Color::FromBytes(14, 18, 27);

struct Rgb {
    int r, g, b;
};

// Pixels are four bytes each, row after row: in an image 720 wide, point (10, 2) starts at byte (2
// * 720 + 10) * 4 = 5800. Fractions are cut off and nothing checks the bounds, so the point must
// lie inside the image.
Rgb PixelAt(const Platform::Image& image, Platform::Vector2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = static_cast<int>(screen.y);
    const auto* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {p[0], p[1], p[2]};
}

// What a tile of this colour index looks like at its centre, in a preview row or not.
Rgb ExpectedFace(int type, bool preview) {
    // The last colour index is expected as white whatever the default palette holds for it; at the
    // face's centre that gives 0.96 * 255, rounded to 245.
    auto colors = Stackrise::TilePrefab::DefaultColors();
    colors.back() = Platform::Color::White();
    Platform::Color c = colors[static_cast<std::size_t>(type)] * kFaceCentreLight;
    // Moves the lit colour about 43% of the way to the shade: white's red goes from 244.8 towards
    // 14 and ends near 145. The light must be applied first, as the dimming lies over the finished
    // face.
    if (preview) c = Platform::Color::Lerp(c, kShade, kPreviewShadeAlpha);
    // Channels above 1 are capped before scaling, so an overbright colour is expected as 255 and
    // not as a value no 8-bit pixel can hold.
    return {static_cast<int>(std::lround(std::min(c.r, 1.0f) * 255)),
            static_cast<int>(std::lround(std::min(c.g, 1.0f) * 255)),
            static_cast<int>(std::lround(std::min(c.b, 1.0f) * 255))};
}

// Each channel is judged by itself, so a difference of 20 in all three still passes while 21 in a
// single one fails.
bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= kColorTolerance && std::abs(a.g - b.g) <= kColorTolerance &&
           std::abs(a.b - b.b) <= kColorTolerance;
}

class GameScenePlay : public AppTests::GameSceneTest {};

TEST_F(GameScenePlay, AFingerOnTheColumnsPlaysATurnEndToEnd) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(game);
    int source = -1;
    for (int column = 0; column < game->grid->width && source < 0; ++column) {
        if (!game->grid->GetTilesInColumn(column).empty()) source = column;
    }
    ASSERT_GE(source, 0) << "the fill left a column with tiles to pick up";
    // Wraps around the board, so on seven columns source 5 gives column 1. The shift of three
    // keeps dest different from source, without which no turn would be made.
    const int dest = (source + 3) % game->grid->width;
    // Copied now because the turn changes this same game record.
    const int linesBefore = game->lineNumber;

    Drag(source, dest);
    engine.RunFrames(5);  // the drop comes three frames after the release
    RunUntilIdle();

    ASSERT_EQ(game->moves.size(), 1u) << "one turn in the move log";
    EXPECT_EQ(game->moves[0].sourceCol, source);
    EXPECT_EQ(game->moves[0].destCol, dest);
    EXPECT_EQ(game->lineNumber, linesBefore + 1) << "a new line rose after the turn";
    ExpectVisualsAgreeWithGrid();
    EXPECT_EQ(Platform::PointerRouter::HeldPointerCount(), 0);
}

TEST_F(GameScenePlay, TheAudioCaptureHearsATurnsEffectFromTheFrameItStarts) {
    StartCountedGame();
    auto mixer = Platform::AudioMixer::MainShared();
    ASSERT_TRUE(scene.sound.Get() != nullptr);
    DataCenter::PlayerData()->SetMusic(false);  // only effects are heard
    Platform::AudioCapture capture(mixer);
    // Voices are stamped with the mixer's own running frame count, so this start value is needed
    // to turn a stamp into a position in the capture.
    const std::uint64_t base = mixer->FramesMixed();
    engine.CreateNode("AudioOut").AddComponent<Stackrise::AudioOutRecorder>().capture = &capture;
    (void)mixer->TakeStartedVoices();
    // Half a second recorded before the turn, 30 * 800 = 24000 audio frames, gives a stretch in
    // which no effect of the turn may be heard.
    engine.RunFrames(30);

    Drag(1, 4);
    engine.RunFrames(5);
    RunUntilIdle();
    engine.RunFrames(30);

    const auto started = mixer->TakeStartedVoices();
    const auto effect = std::find_if(started.begin(), started.end(), [](const auto& voice) {
        return voice.group == Platform::AudioGroup::Effects;
    });
    ASSERT_NE(effect, started.end()) << "the turn played no effect";
    // With a base of 1000, a voice started at mixer frame 30000 lies at 29000 in the capture. The
    // result is signed so that it compares cleanly with the signed frame counts below.
    const auto at = static_cast<std::int64_t>(effect->frame - base);
    constexpr std::int64_t kFrame = 48000 / 60;  // audio frames per game frame
    ASSERT_GT(at, 30 * kFrame) << "the effect starts after the frames recorded before the turn";
    // The music's switch ramps down over the first mixed block; from then on only effects sound.
    EXPECT_LT(capture.Levels(2 * kFrame, at).peak, 1e-4f) << "silence before the effect (music switched off)";
    // Looks at one game frame's worth of sound, 800 audio frames from the recorded start, so an
    // effect that is stamped in one frame but heard only in a later one fails.
    EXPECT_GT(capture.Levels(at, at + kFrame).peak, 0.01f) << "the effect sounds in its own frame";
    EXPECT_EQ(capture.Frames(), capture.Levels().frames);
}

TEST_F(GameScenePlay, ReleasingOnTheHeldColumnPutsTheTilesBack) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    const int linesBefore = game->lineNumber;
    // With equal columns the finger presses and lifts without any move between.
    Drag(1, 1);
    engine.RunFrames(5);
    RunUntilIdle();
    // No logged move and no new line together show that putting tiles back does not count as a
    // turn.
    EXPECT_TRUE(game->moves.empty());
    EXPECT_EQ(game->lineNumber, linesBefore);
    ExpectVisualsAgreeWithGrid();
}

TEST_F(GameScenePlay, APressASlideAndADropShowInTheFrameAfterTheOneThatReceivedThem) {
    StartCountedGame();
    const auto game = DataCenter::GameData();
    const Stackrise::BoardController& board = *scene.board.controller;
    constexpr int kFinger = 0;
    constexpr int kRow = 8;
    constexpr int kReceiveAndShow = 2;  // frames: the one that takes the input, the next one draws it
    const int source = 1;
    const int dest = 2;
    // Read before the slide, while the held run still belongs to its source column.
    const auto destHeight = static_cast<float>(game->grid->MaxHeight(dest));

    Platform::PointerRouter::Down(kFinger, OverCell(source, kRow));
    engine.RunFrames(kReceiveAndShow);
    ASSERT_FALSE(board.selectedTiles.empty()) << "the press holds the column's top run";
    // A copy of the list, because the board empties its own at the drop and the same visuals are
    // checked again afterwards.
    const std::vector<Stackrise::TilePrefab*> held = board.selectedTiles;
    for (const auto* visual : held) {
        EXPECT_EQ(visual->State(), Stackrise::TilePrefabState::Grabbed);
        EXPECT_FLOAT_EQ(visual->GetTransform().LocalPosition().x, static_cast<float>(source));
    }

    Platform::PointerRouter::Move(kFinger, OverCell(dest, kRow));
    engine.RunFrames(kReceiveAndShow);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Platform::Vector3 at = held[i]->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(dest)) << "the run stands over the column slid to";
        // MaxHeight is the row of the column's highest tile, so the run starts one above it: over
        // a height of 3 the held tiles stand at 4, 5, 6 and so on, in list order.
        EXPECT_FLOAT_EQ(at.y, destHeight + 1.0f + static_cast<float>(i)) << "on its highest tile";
    }

    // A release is a drop once the grace frames for a finger put down again have passed; from there the
    // same bound holds.
    Platform::PointerRouter::Up(kFinger, OverCell(dest, kRow));
    engine.RunFrames(Stackrise::ColumnInput::kDropDelayFrames + kReceiveAndShow);
    EXPECT_TRUE(board.selectedTiles.empty()) << "the drop lets the run go";
    for (const auto* visual : held) {
        EXPECT_EQ(visual->State(), Stackrise::TilePrefabState::Normal);
        EXPECT_FALSE(visual->frame->ActiveSelf()) << "the held look is gone";
        // The tile's own cell is checked here, not just where the visual is drawn: during the
        // slide only the drawn position was expected to follow the finger.
        EXPECT_EQ(visual->Tile().position.x, dest) << "the run belongs to the column dropped on";
    }
    RunUntilIdle();
    ExpectVisualsAgreeWithGrid();
}

TEST_F(GameScenePlay, AStartPositionReplacesTheCountedGamesGridComboAndClock) {
    StartCountedGame();
    // Kept so that the record loaded by the start position can be told from this one and its seed
    // compared.
    const auto before = DataCenter::GameData();
    Stackrise::StartPosition start;
    // Rows are listed from the top down: the first string becomes row 2 and the last one row 0, as
    // the cells read back below show.
    start.rows = std::vector<std::string>{"1......", "10...2.", "0303030"};
    start.comboFactor = 5;
    start.secondsLeft = 10.0f;
    ASSERT_TRUE(start.Apply());
    RunUntilIdle();
    const auto game = DataCenter::GameData();
    ASSERT_NE(game, before) << "loaded as a new record";
    EXPECT_EQ(game->seed, before->seed);
    EXPECT_FALSE(game->IsTutorial());
    EXPECT_EQ(game->comboFactor, 5);
    // The tolerance leaves room for time that passes while the board settles.
    EXPECT_NEAR(game->matchTime - game->gameTime, 10.0f, 0.1f);
    // Turns a cell back into the notation of the start rows, a digit for the tile's type or a dot
    // for an empty cell, so that grid and input can be compared as text.
    const auto tileAt = [&](int x, int y) {
        const auto& tile = game->grid->Item(x, y);
        return Stackrise::HasTile(tile) ? static_cast<char>('0' + tile->type) : '.';
    };
    EXPECT_EQ(std::string({tileAt(0, 2), tileAt(1, 2), tileAt(0, 1), tileAt(1, 1), tileAt(5, 1), tileAt(6, 0)}),
              "1.1020");
    // Heights count from 0, so three filled rows give 2.
    EXPECT_EQ(game->grid->MaxHeight(), 2);
    ExpectVisualsAgreeWithGrid();
}

TEST_F(GameScenePlay, TheFrameShowsEachTileInItsColourAtItsCell) {
    StartCountedGame();
    const auto image = Frame();
    const auto& viewport = platform->GetDisplay().GetViewport();
    const auto game = DataCenter::GameData();
    int checked = 0;
    for (int row = 0; row < scene.layout.rows; ++row) {
        for (int column = 0; column < scene.layout.columns; ++column) {
            const auto& tile = game->grid->Item(column, row);
            // Cell centres are canvas points and the image is in screen pixels, so the viewport
            // has to convert between them.
            const Rgb seen = PixelAt(image, viewport.CanvasToScreen(OverCell(column, row)));
            if (!Stackrise::HasTile(tile)) {
                // An empty cell is compared with all five tile colours, dimmed or not according to
                // its own row, so a stray tile of another colour is caught as well.
                for (int type = 0; type <= 4; ++type)
                    EXPECT_FALSE(Near(seen, ExpectedFace(type, row < scene.layout.previewRows)))
                        << "an empty cell shows no tile: (" << column << ", " << row << ")";
                continue;
            }
            const Rgb expected = ExpectedFace(tile->type, row < scene.layout.previewRows);
            EXPECT_TRUE(Near(seen, expected))
                << "cell (" << column << ", " << row << ") type " << tile->type << " shows (" << seen.r
                << ", " << seen.g << ", " << seen.b << ")";
            ++checked;
        }
    }
    // Guards against a pass on a nearly empty board, where the loop would have had few tiles to
    // compare.
    EXPECT_GE(checked, 4 * scene.layout.columns) << "the fill shows its first four lines";
}

TEST_F(GameScenePlay, TheHeaderCaptionsFollowTheCulture) {
    using Nuvik::Localization::CultureDefinition;
    using Nuvik::Localization::Localization;
    StartCountedGame();
    // Depth-first search that returns the first node of that name, or null. A lambda cannot call
    // itself by name, so it is handed to itself as the last argument.
    const auto find = [](Platform::SceneNode& root, const std::string& name,
                         auto& self) -> Platform::SceneNode* {
        if (root.Name() == name) return &root;
        for (Platform::SceneNode* child : root.Children())
            if (Platform::SceneNode* found = self(*child, name, self)) return found;
        return nullptr;
    };
    Platform::SceneNode* caption = find(*scene.canvas, "TIMECaption", find);
    ASSERT_NE(caption, nullptr);
    const auto* timeCaption = caption->GetComponent<Platform::Text>();
    ASSERT_NE(timeCaption, nullptr);
    EXPECT_EQ(timeCaption->GetText(), "TIME");
    Localization::SetCulture(CultureDefinition("fr-FR"));
    // The culture change alone is not enough: the caption is read after a frame has run.
    engine.RunFrames(1);
    EXPECT_EQ(timeCaption->GetText(), "TEMPS");
    Localization::SetCulture(CultureDefinition("de-DE"));
    engine.RunFrames(1);
    EXPECT_EQ(timeCaption->GetText(), "ZEIT");
}

TEST_F(GameScenePlay, AHintOpenedAfterTheLanguageChangedReadsInTheNewLanguage) {
    using Nuvik::Localization::CultureDefinition;
    using Nuvik::Localization::Localization;
    // English has to be set before the scene reaches the title, so that texts looked up at the
    // start are the wrong ones for the French hint opened later.
    Localization::SetCulture(CultureDefinition("en-US"));
    RunUntilTitle();  // the hints' texts were looked up when the scene started
    const std::string english = Localization::GetString("TUTO_01");
    Localization::SetCulture(CultureDefinition("fr-FR"));
    const std::string french = Localization::GetString("TUTO_01");
    // If both languages gave the same text, the final comparison could not tell a stale hint from
    // a fresh one.
    ASSERT_NE(french, english);

    StartCountedGame(true);
    ASSERT_TRUE(scene.views.controller && scene.views.popupView);
    ASSERT_EQ(scene.views.controller->TopView(), scene.views.popupView.Get()) << "the first game's hint is open";
    EXPECT_EQ(scene.views.popupView->bodyText->GetText(), french);
}

TEST_F(GameScenePlay, TheTitlesUncountedGameShowsTheCulturesWordForREACH) {
    using Nuvik::Localization::CultureDefinition;
    using Nuvik::Localization::Localization;
    RunUntilTitle();
    ASSERT_TRUE(DataCenter::GameData() && DataCenter::GameData()->IsTutorial()) << "the automatic game runs";
    const Platform::Text& score = *scene.indicators.scoreLabel;
    Localization::SetCulture(CultureDefinition("en-US"));
    engine.RunFrames(1);
    EXPECT_EQ(score.GetText(), "REACH");
    Localization::SetCulture(CultureDefinition("fr-FR"));
    engine.RunFrames(1);
    EXPECT_EQ(score.GetText(), "ATTEINS");
    Localization::SetCulture(CultureDefinition("de-DE"));
    engine.RunFrames(1);
    EXPECT_EQ(score.GetText(), "ERREICHE");
}

TEST_F(GameScenePlay, TheIndicatorsShowTheRunningGamesTimeScoreAndCombo) {
    StartCountedGame();
    const Stackrise::IndicatorsScene& hud = scene.indicators;
    ASSERT_TRUE(hud.root.Get() != nullptr);
    EXPECT_TRUE(hud.root->IsDescendantOf(scene.views.gameView->Node())) << "the indicators are the game view's";
    const auto game = DataCenter::GameData();
    // The clock reads the game every half second.
    const auto clockShowsTheGame = [&] {
        const std::string shown = hud.timeLabel->GetText();
        // The label may lag the game by up to half a second. With 59.8 seconds left it may still
        // show the text written at 60.3, so the strings for both times are accepted.
        const float remaining = game->matchTime - game->gameTime;  // seconds
        return shown == DataCenter::TimeAttackString(remaining) ||
               shown == DataCenter::TimeAttackString(remaining + 0.5f);
    };
    // Just over half a second at 60 frames per second, so the clock has read the running game at
    // least once.
    engine.RunFrames(31);
    EXPECT_EQ(hud.scoreLabel->GetText(), "0");
    EXPECT_EQ(hud.comboLabel->GetText(), "x1");
    const std::string start = hud.timeLabel->GetText();
    EXPECT_TRUE(clockShowsTheGame()) << start;

    // Turns until one scores: the label counts up to the game's score.
    for (int turn = 0; turn < 12 && game->score == 0; ++turn) {
        // Each turn starts one column further and drops two columns on, wrapping at the edge: on
        // seven columns turn 0 goes from 0 to 2 and turn 5 from 5 to 0.
        Drag(turn % game->grid->width, (turn + 2) % game->grid->width);
        engine.RunFrames(5);
        RunUntilIdle();
    }
    ASSERT_GT(game->score, 0) << "no turn scored";
    // 90 frames are a second and a half, which leaves the count-up time to finish.
    engine.RunFrames(90);  // the count-up takes a second
    EXPECT_EQ(hud.scoreLabel->GetText(), Stackrise::FormatUtils::GroupedInteger(game->score));
    EXPECT_EQ(hud.comboLabel->GetText(), Stackrise::FormatUtils::Multiplier(game->comboFactor));

    // The clock counts down on its own.
    engine.RunFrames(120);
    // Two seconds without any input are enough for the text to differ from the one noted before
    // the turns.
    EXPECT_NE(hud.timeLabel->GetText(), start);
    EXPECT_TRUE(clockShowsTheGame()) << hud.timeLabel->GetText();
}

TEST_F(GameScenePlay, AnUndoDistortsTheScreenUntilItEnds) {
    StartCountedGame();
    const auto* pass = Platform::PostProcessing::Find(Stackrise::UndoFXRenderer::kPassName);
    ASSERT_NE(pass, nullptr) << "the effects registered the undo pass";
    // The pass is registered from the start but switched off, so finding it enabled later can be
    // put down to the undo.
    EXPECT_FALSE(pass->enabled);
    Drag(1, 4);
    engine.RunFrames(5);
    RunUntilIdle();
    ASSERT_EQ(DataCenter::GameData()->moves.size(), 1u);

    bool started = false;
    bool finished = false;
    using Nuvik::EventsService::EventDispatcher;
    using Nuvik::EventsService::UndoFinishEvent;
    using Nuvik::EventsService::UndoStartEvent;
    // Both handlers write to local flags by reference, so they must not stay registered once this
    // test has returned.
    const auto onStart = EventDispatcher::RegisterEventHandler<UndoStartEvent>(
        this, std::function<void()>([&started] { started = true; }));
    const auto onFinish = EventDispatcher::RegisterEventHandler<UndoFinishEvent>(
        this, std::function<void()>([&finished] { finished = true; }));
    Tap(CentreOf(scene.views.undoButton->Node()));
    bool seenOn = false;
    for (int frame = 0; frame < kFrameBudget && !finished; ++frame) {
        engine.RunFrames(1);
        // Counts only frames between the start and the finish event, so a pass that is on outside
        // the undo does not satisfy the check.
        seenOn = seenOn || (started && !finished && pass->enabled);
    }
    // Unregistering comes before the assertion on the finish, which would otherwise return with
    // the handlers still in place.
    EventDispatcher::UnregisterEventHandler(onStart);
    EventDispatcher::UnregisterEventHandler(onFinish);
    ASSERT_TRUE(finished) << "the undo never finished";
    EXPECT_TRUE(seenOn) << "the distortion was on during the undo";
    EXPECT_FALSE(pass->enabled) << "and off after it";
}

class LandscapeWindow : public AppTests::GameSceneTest {
protected:
    // A window wider than it is tall leaves bars to the left and right of the portrait canvas.
    LandscapeWindow() : GameSceneTest(1280, 720) {}
};

TEST_F(LandscapeWindow, NothingIsDrawnBesideTheCanvas) {
    StartCountedGame();
    const auto image = Frame();
    const auto content = platform->GetDisplay().GetViewport().Content();
    int lit = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Skips the canvas's own columns over the full height, which leaves just the side bars
            // to be counted.
            if (x >= content.x && x < content.XMax()) continue;
            const auto* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
            // Combining the channels gives zero only for pure black, so a pixel with any light in
            // it adds one to the count.
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels drawn on the bars";
    // The canvas itself is drawn: the camera's background fills it.
    const Rgb centre = PixelAt(image, {content.Center().x, 5});
    // Without this a wholly black frame would pass the check on the bars.
    EXPECT_NE(centre.r + centre.g + centre.b, 0);
}

}  // namespace
