// The game binary's command line: every option, the defaults that depend on --headless, and one clear
// error for each kind of bad argument.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/AppOptions.h"

using Stackrise::AppOptions;
using Args = std::vector<std::string>;

namespace {

// Exercises AppOptions::Parse through its two outcomes: the returned variant holds either the
// parsed options or one error string. Tests of accepted input go through a helper that unwraps the
// options, while tests of refused input call Parse directly and compare the whole message. The
// exact wording of the errors is pinned here, so a changed message needs its expectation changed
// too.
AppOptions Parsed(const Args& args) {
    auto result = AppOptions::Parse(args);
    // GoogleTest evaluates the streamed message only when the check fails, which is when the
    // variant holds the string, so this get does not throw on a good parse.
    EXPECT_TRUE(std::holds_alternative<AppOptions>(result)) << std::get<std::string>(result);
    // EXPECT_TRUE does not stop here, so after a refused command line this get throws
    // std::bad_variant_access and ends the test instead of handing back options.
    return std::get<AppOptions>(result);
}

TEST(AppOptions, ReadsEveryOption) {
    const auto options =
        Parsed({"--headless", "--data-dir", "/tmp/d", "--locale", "fr-BE", "--size", "400x300", "--frames",
                "12", "--screenshot", "shot.png", "--moves", "2>5,0>3"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(options.locale, "fr-BE");
    EXPECT_EQ(options.Width(), 400);
    EXPECT_EQ(options.Height(), 300);
    EXPECT_EQ(options.FrameLimit(), 12);
    EXPECT_EQ(options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(options.moves, (std::vector<std::pair<int32_t, int32_t>>{{2, 5}, {0, 3}}));
    EXPECT_TRUE(Parsed({"--help"}).help);
    EXPECT_FALSE(options.frameStats);
    EXPECT_TRUE(Parsed({"--frame-stats"}).frameStats);
    // Columns 0 and 6 are the two ends of the valid range, taken here both as source and as
    // destination.
    EXPECT_EQ(Parsed({"--moves", "0>6,6>0"}).moves,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 6}, {6, 0}}));
    // A dash needs no quotes in a shell; the two separators may be mixed.
    EXPECT_EQ(Parsed({"--moves", "2-5,0>3"}).moves,
              (std::vector<std::pair<int32_t, int32_t>>{{2, 5}, {0, 3}}));
}

TEST(AppOptions, ReadsTheStartPosition) {
    EXPECT_TRUE(Parsed({"--headless"}).start.Empty());
    const auto options = Parsed({"--start-grid", "1......,10...2.,0303030", "--start-combo", "5", "--time-left", "4.5"});
    EXPECT_EQ(options.start.rows, (std::vector<std::string>{"1......", "10...2.", "0303030"}));
    EXPECT_EQ(options.start.comboFactor, 5);
    // 4.5 has an exact binary form, so plain equality holds for the float.
    EXPECT_EQ(options.start.secondsLeft, 4.5f);
    std::string tooMany;
    // Twenty-one rows of seven dots with twenty commas between them, 167 characters, and no comma
    // at the end. Each row is valid by itself, so the row count is the only ground for refusal.
    for (int row = 0; row < 21; ++row) tooMany += (row > 0 ? ",": "") + std::string(7, '.');
    const auto refused = AppOptions::Parse({"--start-grid", tooMany});
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused), "--start-grid: 21 rows, the board has 20");
}

TEST(AppOptions, DefaultsDependOnWhetherThereIsAWindow) {
    const auto window = Parsed({});
    EXPECT_EQ(window.Width(), AppOptions::kWindowWidth);
    EXPECT_EQ(window.FrameLimit(), 0) << "a window runs until it is closed";
    const auto headless = Parsed({"--headless"});
    EXPECT_EQ(headless.Width(), AppOptions::kHeadlessWidth);
    EXPECT_EQ(headless.Height(), AppOptions::kHeadlessHeight);
    EXPECT_EQ(headless.FrameLimit(), AppOptions::kHeadlessFrames);
}

TEST(AppOptions, BadArgumentsGiveOneLineErrors) {
    struct Case {
        Args args;
        std::string error;
    };
    // The near misses differ in where they fail: 0x100 splits into two sizes but its width 0 is
    // below 1; -5 is a format error, while -1-3 reads as column -1 to column 3 and fails on the
    // range. The run of 167 dots is as long as 21 joined rows but has no comma, so it is refused
    // as one bad row and not as too many rows.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument: --bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames wants a whole number of 1 or more: 0"},
        {{"--frames", "12x"}, "--frames wants a whole number of 1 or more: 12x"},
        {{"--size", "720"}, "--size wants WIDTHxHEIGHT, each 1..8192: 720"},
        {{"--size", "0x100"}, "--size wants WIDTHxHEIGHT, each 1..8192: 0x100"},
        {{"--size", "9000x100"}, "--size wants WIDTHxHEIGHT, each 1..8192: 9000x100"},
        {{"--moves", "2:5"}, "--moves wants column pairs like 2-5,0-3: 2:5"},
        {{"--moves", "2>5,"}, "--moves wants column pairs like 2-5,0-3: 2>5,"},
        {{"--moves", "25"}, "--moves wants column pairs like 2-5,0-3: 25"},
        {{"--moves", "-5"}, "--moves wants column pairs like 2-5,0-3: -5"},
        {{"--moves", "2>-5"}, "--moves: column -5 is outside 0-6"},
        {{"--moves", "-1-3"}, "--moves: column -1 is outside 0-6"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        // The board has columns 0-6.
        {{"--moves", "2>7"}, "--moves: column 7 is outside 0-6"},
        {{"--moves", "0>3,9>1"}, "--moves: column 9 is outside 0-6"},
        {{"--moves", "8>8"}, "--moves: column 8 is outside 0-6"},
        // A repeated option would drop the earlier value without a word.
        {{"--frames", "5", "--frames", "6"}, "--frames given twice"},
        {{"--moves", "0>1", "--headless", "--moves", "1>0"}, "--moves given twice"},
        {{"--size", "400x300", "--size", "400x300"}, "--size given twice"},
        // The start position.
        {{"--start-grid", "1......,10...."}, "--start-grid wants rows of 7 cells ('.' or 0-4): '10....'"},
        {{"--start-grid", "1.....5"}, "--start-grid wants rows of 7 cells ('.' or 0-4): '1.....5'"},
        {{"--start-grid", "1......,"}, "--start-grid wants rows of 7 cells ('.' or 0-4): ''"},
        {{"--start-grid", std::string(21 * 8 - 1, '.')}, "--start-grid wants rows of 7 cells ('.' or 0-4): '" +
                                                            std::string(21 * 8 - 1, '.') + "'"},
        {{"--start-combo", "0"}, "--start-combo wants a whole number of 1 or more: 0"},
        {{"--time-left", "-1"}, "--time-left wants seconds of 0 or more, e.g. 4.5: -1"},
        {{"--time-left", "4s"}, "--time-left wants seconds of 0 or more, e.g. 4.5: 4s"},
        {{"--time-left", "1", "--time-left", "2"}, "--time-left given twice"},
    };
    for (const auto& c : cases) {
        const auto result = AppOptions::Parse(c.args);
        // ASSERT returns from the test, so cases after the first one that wrongly parses are not
        // tried; the streamed text tells which case it was.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.error;
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }
}

}  // namespace
