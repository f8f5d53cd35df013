// The command line of the game binary; see AppOptions.h.
#include "app/AppOptions.h"

#include <charconv>
#include <set>

#include "board/StaticData.h"

namespace Stackrise {
namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" leaves end short of the text's end and gives nothing. Empty text, a leading space or plus
// sign, and a value too large for int are refused too. A leading minus is accepted, so callers
// check the range themselves.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Seconds of 0 or more, whole or with a decimal point (e.g. 4.5), no more than a day.
std::optional<float> ParseSeconds(const std::string& text) {
    constexpr double kMaximumSeconds = 86400.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= 0.0) and not value < 0.0 because from_chars also reads "nan", for
    // which every comparison is false; this form refuses it. "inf" parses too and falls to the
    // upper limit.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0.0) || value > kMaximumSeconds)
        return std::nullopt;
    return static_cast<float>(value);
}

// Splits at the first lowercase x and reads both halves as whole numbers, so "540x960" gives 540
// and 960, while "540x960x2" fails because "960x2" is not a number. A side of 0 or above
// kMaximumSide is refused like malformed text; the caller words one error for both.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = ParseInt(text.substr(0, x));
    const auto height = ParseInt(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > AppOptions::kMaximumSide ||
        *height > AppOptions::kMaximumSide)
        return std::nullopt;
    return std::make_pair(*width, *height);
}

// The moves of `text`, or the one-line error: a malformed list, or a column the board does not have.
std::variant<std::vector<std::pair<int32_t, int32_t>>, std::string> ParseMoves(const std::string& text) {
    constexpr int32_t columns = kDefaultStaticData.BoardWidth;
    std::vector<std::pair<int32_t, int32_t>> moves;
    std::size_t at = 0;
    // The bound is <= so that an empty last entry is still looked at: for "2-5," the comma at 3
    // sets at to 4, which equals the size, and the empty move is refused. Without a trailing
    // comma, at ends one past the size and the loop stops.
    while (at <= text.size()) {
        // For the last move find returns npos; min turns that into the text's end, so the substr
        // length and the step to the next move stay right.
        const auto comma = std::min(text.find(',', at), text.size());
        const std::string move = text.substr(at, comma - at);
        // 2-5 or 2>5: the dash needs no quotes in a shell, where a bare > is a redirection. The search
        // starts after the first character, so a leading minus stays part of the number.
        const auto separator = move.empty() ? std::string::npos : move.find_first_of("->", 1);
        const bool paired = separator != std::string::npos;
        // With the search starting at 1, "-1-3" splits into -1 and 3 and gets the column range
        // error, not the malformed one. Only one separator character is skipped, so "2->5" leaves
        // ">5", which is not a number.
        const auto source = paired ? ParseInt(move.substr(0, separator)) : std::nullopt;
        const auto dest = paired ? ParseInt(move.substr(separator + 1)) : std::nullopt;
        if (!source || !dest) return "--moves wants column pairs like 2-5,0-3: " + text;
        for (const int column : {*source, *dest})
            if (column < 0 || column >= columns)
                return "--moves: column " + std::to_string(column) + " is outside 0-" +
                       std::to_string(columns - 1);
        moves.emplace_back(*source, *dest);
        at = comma + 1;
    }
    return moves;
}

// The match is exact and case-sensitive. A new tab needs its word here, in the error text of Parse
// and in Usage.
std::optional<AppOptions::MenuTab> ParseMenuTab(const std::string& text) {
    if (text == "options") return AppOptions::MenuTab::Options;
    if (text == "score") return AppOptions::MenuTab::Score;
    if (text == "rewards") return AppOptions::MenuTab::Rewards;
    if (text == "unlock") return AppOptions::MenuTab::Unlock;
    return std::nullopt;
}

}  // namespace

// Walks the arguments once, left to right, and returns at the first bad one, so a caller gets
// either complete options or one message. Every element is treated as an argument, so the
// program's name must be left out of args. Window size and frame limit are stored only as given;
// Width, Height and FrameLimit work out the defaults afterwards, which is why --headless may come
// before or after --size and --frames.
std::variant<AppOptions, std::string> AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions options;
    std::set<std::string> given;  // options with a value seen so far: a second one would silently win
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the option's own element, so error messages still name the option after
        // value() has moved i on.
        const std::string& arg = args[i];
        // Takes the next argument and advances the loop's own i, so the value is not then read as
        // an option. It is taken whatever it looks like: in "--skin -1" the -1 reaches the range
        // check. Call it once per option, as each call consumes an argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Only sets the flag; parsing goes on, so a bad argument after --help is still
            // reported as an error.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frame-stats") {
            options.frameStats = true;
        } else if (arg == "--data-dir" || arg == "--locale" || arg == "--size" || arg == "--frames" ||
                   arg == "--screenshot" || arg == "--moves" || arg == "--audio-out" || arg == "--menu") {
            if (!given.insert(arg).second) return arg + " given twice";
            const auto text = value();
            // Covers both an option at the end of the line and an explicit empty argument, so the
            // branches below can rely on non-empty text.
            if (!text || text->empty()) return arg + " needs a value";
            if (arg == "--data-dir") {
                options.dataDir = *text;
            } else if (arg == "--locale") {
                options.locale = *text;
            } else if (arg == "--screenshot") {
                options.screenshot = *text;
            } else if (arg == "--audio-out") {
                options.audioOut = *text;
            } else if (arg == "--menu") {
                const auto tab = ParseMenuTab(*text);
                if (!tab) return "--menu wants options, score, rewards or unlock: " + *text;
                options.menu = *tab;
            } else if (arg == "--size") {
                options.size = ParseSize(*text);
                if (!options.size)
                    return "--size wants WIDTHxHEIGHT, each 1.." + std::to_string(kMaximumSide) + ": " +
                           *text;
            } else if (arg == "--frames") {
                const auto frames = ParseInt(*text);
                // 0 is refused because a frames field of 0 means that no limit was given, which
                // FrameLimit turns into the default.
                if (!frames || *frames < 1) return "--frames wants a whole number of 1 or more: " + *text;
                options.frames = *frames;
            } else {
                auto moves = ParseMoves(*text);
                // Index 1 of the variant is the error, passed on unchanged. After this check
                // std::get<0> cannot throw, and moves is not const so that either alternative can
                // be moved out.
                if (auto* error = std::get_if<std::string>(&moves)) return std::move(*error);
                options.moves = std::get<0>(std::move(moves));
            }
        } else if (arg == "--start-grid" || arg == "--start-combo" || arg == "--time-left") {
            // These three fill separate fields of options.start, so they can be given in any
            // combination and order.
            if (!given.insert(arg).second) return arg + " given twice";
            const auto text = value();
            if (!text || text->empty()) return arg + " needs a value";
            if (arg == "--start-grid") {
                auto rows = StartPosition::ParseRows(*text);
                if (auto* error = std::get_if<std::string>(&rows)) return std::move(*error);
                options.start.rows = std::get<0>(std::move(rows));
            } else if (arg == "--start-combo") {
                const auto combo = ParseInt(*text);
                if (!combo || *combo < 1) return "--start-combo wants a whole number of 1 or more: " + *text;
                options.start.comboFactor = *combo;
            } else {
                const auto seconds = ParseSeconds(*text);
                // "0" is accepted, unlike for --start-combo, whose lowest value is 1.
                if (!seconds) return "--time-left wants seconds of 0 or more, e.g. 4.5: " + *text;
                options.start.secondsLeft = *seconds;
            }
        } else if (arg == "--skin") {
            const auto text = value();
            // A missing value and a malformed one end in the same error; value_or then leaves
            // nothing after the colon when no argument followed. 0 is a valid skin number, while
            // replays count from 1.
            const auto skin = text ? ParseInt(*text) : std::nullopt;
            if (!skin || *skin < 0) return "--skin wants a skin number of 0 or more: " + text.value_or("");
            options.skin = *skin;
        } else if (arg == "--replay") {
            const auto text = value();
            const auto replay = text ? ParseInt(*text) : std::nullopt;
            if (!replay || *replay < 1) return "--replay wants a replay number of 1 or more: " + text.value_or("");
            options.replay = *replay;
        } else {
            return "unknown argument: " + arg;
        }
    }
    return options;
}

// The text is a raw string, returned exactly as laid out here, final newline included. Its
// defaults and ranges, such as 540x960, 600 frames and columns 0-6, are typed by hand, so they
// must be changed together with the constants in AppOptions and the board width, and a new option
// in Parse needs its line here.
std::string AppOptions::Usage() {
    return R"(Usage: stackrise [options]

Stackrise: hold a column, slide to another and let go to stack its top tiles there; groups of three
or more of a colour vanish, and a new line rises after every turn.

  --help               show this text
  --data-dir DIR       keep the player's profile and settings in DIR
  --locale CULTURE     use this culture (e.g. fr-BE) instead of the environment's
  --size WxH           window size (offscreen: pixels); default 540x960, headless 720x1280
  --headless           no window: draw offscreen with the software renderer, silent audio
  --frames N           stop after N frames of play, after the loading frame (headless default: 600)
  --screenshot FILE    write the last frame as a PNG
  --audio-out FILE     write what the mixer plays as a WAV file (16-bit stereo) in step with game time,
                       instead of sending it to the sound card
  --moves LIST         play moves through the touch input once the board is ready, column to column
                       (0-6), e.g. 2-5,0-3 or '2>5,0>3' (quoted: a bare > is a shell redirection)
  --skin N             apply skin number N at start-up (0 Classic, 1 Contrast, 2 Neon, 3 Paper)
  --replay N           start a game, then play replay number N (numbered from 1, as in the menu) over
                       it, locked or not; the game comes back when the replay ends
  --frame-stats        time every frame; print frame and game CPU milliseconds after the summary
  --menu TAB           open the menu near the end of the run on a tab: options, score (the score
                       sheet and statistics), rewards, or unlock (the rewards tab showing the next
                       reward unlocked); with --moves the score sheet is the counted game's
  --start-grid ROWS    start the counted game on these rows, highest first, 7 cells each ('.' empty,
                       0-4 a colour), e.g. '1......,10.....,0303030'; moves play on from there
  --start-combo N      start the counted game at combo factor N
  --time-left S        start the counted game with S seconds left on the clock
                       (the three start options play the title's start control like --moves)
)";
}

}  // namespace Stackrise
