// AppOptions: the command line of the game binary.
//   --help               the usage text
//   --data-dir DIR       the player's data folder (profile, settings) instead of the default one
//   --locale CULTURE     the device culture, e.g. fr-BE, instead of the environment's
//   --size WxH           window size in window units (offscreen: pixels); default 540x960 in a window,
//                        720x1280 headless
//   --headless           no window: draw offscreen with the software renderer, dummy audio
//   --frames N           stop after N frames of play, after the loading frame (headless default: 600)
//   --screenshot FILE    write the last frame as a PNG
//   --audio-out FILE     write the mixer's output as a WAV file, in step with game time, instead of
//                        sending it to the sound card
//   --moves LIST         play these moves through the touch input, e.g. 2-5,0-3 or '2>5,0>3' (column
//                        to column, each column 0-6)
//   --skin N             apply skin number N at start-up (through the profile, as a pick in the menu)
//   --replay N           play replay number N (as numbered in the menu, from 1) once the game has started
//   --frame-stats        time every frame and print a frame-stats line after the summary
//   --menu TAB           open the menu on a tab near the end of the run (options, score, rewards,
//                        unlock: the next reward unlocking), for screenshots of the menu
//   --start-grid ROWS, --start-combo N, --time-left S
//                        the scripted counted game starts from this position (StartPosition.h)
// An option with a value may be given once. Depends on the standard library and the board's StaticData.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/StartPosition.h"

namespace Stackrise {

// The parsed command line.
struct AppOptions {
    // The menu tab --menu opens.
    enum class MenuTab { Options, Score, Rewards, Unlock };

    static constexpr int kWindowWidth = 540;      // window units
    static constexpr int kWindowHeight = 960;     // window units
    static constexpr int kHeadlessWidth = 720;    // pixels
    static constexpr int kHeadlessHeight = 1280;  // pixels
    static constexpr int kHeadlessFrames = 600;   // frames: ten seconds of game time
    static constexpr int kMaximumSide = 8192;     // pixels or window units

    bool help = false;
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> locale;
    std::optional<std::pair<int, int>> size;  // width, height
    int frames = 0;                           // 0: until the window closes (headless: kHeadlessFrames)
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> audioOut;
    std::vector<std::pair<int32_t, int32_t>> moves;  // source column, destination column
    std::optional<int> skin;                         // skin number, 0 or more
    std::optional<int> replay;                       // replay number as the menu shows it, 1 or more
    bool frameStats = false;
    std::optional<MenuTab> menu;
    StartPosition start;

    [[nodiscard]] int Width() const { return size ? size->first : headless ? kHeadlessWidth : kWindowWidth; }
    [[nodiscard]] int Height() const {
        return size ? size->second : headless ? kHeadlessHeight : kWindowHeight;
    }
    [[nodiscard]] int FrameLimit() const { return frames > 0 ? frames : headless ? kHeadlessFrames : 0; }

    // The options, or a one-line error naming the bad argument.
    [[nodiscard]] static std::variant<AppOptions, std::string> Parse(const std::vector<std::string>& args);
    [[nodiscard]] static std::string Usage();
};

}  // namespace Stackrise
