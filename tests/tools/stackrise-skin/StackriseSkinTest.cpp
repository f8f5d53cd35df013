// stackrise-skin: check's findings on a tiny skin, pack and list, the refusals of pack, and the exit
// codes and one-line messages of the built tool for bad command lines.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SkinCheck.h"
#include "SkinTool.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool inside the test process and compares exit codes and messages with
// literal expectations. Skin builds a fresh valid skin under the temp directory, a test then
// spoils or adds files, and Tool returns the exit code with both output streams. Lines cuts that
// output up for comparison line by line. The last test alone starts the built program, through
// RunBinary.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// The first element of args is the command itself; no program name goes before it.
Result Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = StackriseSkin::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// A final newline adds no empty line: "x\n" gives one line and an empty text gives none, so line
// counts can be compared directly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The unnamed stream is closed at the end of the statement, so the text is in the file before the
// next call reads it. An existing file is replaced.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the size matters to the tests, so every byte is 200; a 4x3 picture takes 48 bytes. A row
// stride of 0 tells libpng that the rows are tightly packed. ASSERT_NE needs a void function, and
// its failure leaves this helper but not the calling test.
void WritePng(const fs::path& file, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<png_byte> pixels(static_cast<std::size_t>(width * height * 4), 200);
    ASSERT_NE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr), 0) << file;
}

constexpr const char* Colors = R"({"cameraBackground": [0, 0, 0, 1], "popupBackground": [0, 0, 0, 0.8],
  "normalText": [1, 1, 1, 1], "timeComboText": [1, 0.8, 0, 1],
  "mainGradient": {"mode": "Blend", "colorKeys": [{"time": 0, "color": [1, 0, 0]}],
                   "alphaKeys": [{"time": 0, "alpha": 1}]}})";
constexpr const char* Material = R"({"name": "BackgroundMat", "shader": "Sprites/Default",
  "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glow": 0.5}})";

// <temp>/<name>/sprites.json (sprites a 4x3, b 2x2, c 1x1) and a complete rendered skin <temp>/<name>/Skin.
fs::path Skin(const std::string& name) {
    // The process id keeps parallel test runs apart, and the name keeps the tests of one run
    // apart.
    const fs::path root = fs::temp_directory_path() / ("stackrise-skin-test-" + std::to_string(getpid()) + "-" + name);
    // Leftovers of an earlier run with the same id would otherwise turn up as extra files.
    fs::remove_all(root);
    fs::create_directories(root / "Skin");
    // The table goes beside the Skin folder, where check looks when --sprites is not given.
    WriteText(root / "sprites.json", R"({"a": [4, 3], "b": [2, 2], "c": [1, 1]})");
    WritePng(root / "Skin" / "a.png", 4, 3);
    WritePng(root / "Skin" / "b.png", 2, 2);
    WritePng(root / "Skin" / "c.png", 1, 1);
    WriteText(root / "Skin" / "_colors.json", Colors);
    WriteText(root / "Skin" / "BackgroundMat.json", Material);
    return root / "Skin";
}

}  // namespace

TEST(StackriseSkin, CheckPassesACompleteSkinAndFindsTheSpriteTableBesideIt) {
    const fs::path skin = Skin("complete");
    const Result result = Tool({"check", skin.string()});
    EXPECT_EQ(result.code, 0) << result.out << result.err;
    // The count covers the three pictures in the table, not the two JSON files.
    EXPECT_EQ(result.out, skin.string() + ": 3 sprites ok\n");
    // A trailing slash names the same folder.
    EXPECT_EQ(Tool({"check", skin.string() + "/"}).code, 0);
}

TEST(StackriseSkin, CheckListsEveryMissingExtraWrongSizeAndUnreadableEntry) {
    const fs::path skin = Skin("findings");
    // Seven edits give eight findings, because BackgroundMat.json is wrong twice: it has no
    // shader, and its float is a text. It still parses, unlike _colors.json, so it counts as
    // invalid rather than unreadable.
    fs::remove(skin / "b.png");
    WritePng(skin / "a.png", 5, 3);
    WriteText(skin / "c.png", "not a picture");
    WritePng(skin / "d.png", 1, 1);
    WriteText(skin / "notes.txt", "hello");
    WriteText(skin / "_colors.json", "{ broken");
    WriteText(skin / "BackgroundMat.json", R"({"name": "BackgroundMat", "floats": {"_Glow": "high"}})");

    const Result result = Tool({"check", skin.string(), "--sprites", (skin.parent_path() / "sprites.json").string()});
    EXPECT_EQ(result.code, 1);
    const std::vector<std::string> lines = Lines(result.out);
    const std::string at = skin.string() + ": ";
    // The order matters, since lines are compared by index: missing and extra files first, then
    // the JSON files, then the pictures.
    const std::vector<std::string> expected = {
        at + "missing b.png",
        at + "extra d.png",
        at + "extra notes.txt",
        at + "invalid BackgroundMat.json: shader must name a shader",
        at + "invalid BackgroundMat.json: floats must map names to numbers",
        at + "unreadable _colors.json: ",
        at + "wrong size a.png: 5x3, expected 4x3",
        at + "unreadable c.png: invalid PNG: ",
    };
    // Stops the test on a different count, so the loop below can't index past the end of lines.
    ASSERT_EQ(lines.size(), expected.size()) << result.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Only the start is compared, because the two unreadable findings go on with the details
        // of the error.
        EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i] << "\nexpected: " << expected[i];
    }
}

TEST(StackriseSkin, ColourAndMaterialAssetsNeedWhatTheGameReads) {
    // The last case breaks five fields at once to show that checking goes on after a finding:
    // three numbers for a colour, a value of 1.5, an unknown mode, an empty key list and a time of
    // 2. An array at the top gives a single finding.
    const struct {
        const char* json;
        std::vector<std::string> findings;
    } colourCases[] = {
        {Colors, {}},
        {R"([1, 2])", {"expected an object"}},
        {R"({"cameraBackground": [0, 0, 0, 1], "popupBackground": [0, 0, 0], "normalText": [1, 1, 1, 1.5],
             "timeComboText": [1, 1, 1, 1],
             "mainGradient": {"mode": "Smooth", "colorKeys": [], "alphaKeys": [{"time": 2, "alpha": 1}]}})",
         {"popupBackground must be [r, g, b, a] with values 0 to 1",
          "normalText must be [r, g, b, a] with values 0 to 1", "mainGradient.mode must be \"Blend\" or \"Fixed\"",
          "mainGradient.colorKeys must list {\"time\": 0..1, \"color\": [r, g, b]}",
          "mainGradient.alphaKeys must list {\"time\": 0..1, \"alpha\": 0..1}"}},
    };
    for (const auto& c : colourCases) {
        EXPECT_EQ(StackriseSkin::CheckColors(nlohmann::json::parse(c.json)), c.findings) << c.json;
    }
    EXPECT_TRUE(StackriseSkin::CheckMaterial(nlohmann::json::parse(Material)).empty());
    // The floats are absent here and bring no finding, so they are optional, while an empty shader
    // name is refused.
    EXPECT_EQ(StackriseSkin::CheckMaterial(nlohmann::json::parse(R"({"name": "Other", "shader": "",
                                                                    "colors": {"_Color": [1, 1]}})")),
              (StackriseSkin::Findings{"name must be \"BackgroundMat\"", "shader must name a shader",
                                       "colors must map names to [r, g, b, a] with values 0 to 1"}));
}

TEST(StackriseSkin, PackWritesTheFolderThatListAndCheckThenRead) {
    const fs::path skin = Skin("pack");
    WriteText(skin / "notes.txt", "not packed");
    // The assets folder does not exist yet, so pack has to create it.
    const fs::path package = skin.parent_path() / "assets" / "skin";
    const Result packed = Tool({"pack", skin.string(), package.string()});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(packed.out, package.string() + ": 5 entries\n");

    const std::vector<std::string> lines = Lines(Tool({"list", package.string()}).out);
    ASSERT_EQ(lines.size(), 5u);
    // Entries are sorted by byte value: capital B comes before the underscore, which comes before
    // small letters.
    const std::vector<std::string> names = {"BackgroundMat.json", "_colors.json", "a.png", "b.png", "c.png"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The size listed is that of the source file in bytes.
        EXPECT_EQ(lines[i], names[i] + " " + std::to_string(fs::file_size(skin / names[i])));
    }
    // The table is not beside the package but one folder up, so it must be named.
    const Result checked = Tool({"check", package.string(), "--sprites", (skin.parent_path() / "sprites.json").string()});
    EXPECT_EQ(checked.code, 0) << checked.out << checked.err;

    // Packing again gives the same bytes (fixed time stamps, sorted entries) and leaves no temporary file.
    const std::string first = ReadText(package);
    ASSERT_EQ(Tool({"pack", skin.string(), package.string()}).code, 0);
    EXPECT_EQ(ReadText(package), first);
    // One entry means that the folder holds the package alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(package.parent_path()), fs::directory_iterator()), 1);
}

TEST(StackriseSkin, PackRefusesAndLeavesOutAloneOnFailure) {
    const fs::path skin = Skin("refuse");
    const fs::path folderOut = skin.parent_path() / "taken";
    fs::create_directories(folderOut);
    const Result intoFolder = Tool({"pack", skin.string(), folderOut.string()});
    EXPECT_EQ(intoFolder.code, 1);
    EXPECT_EQ(intoFolder.err, "stackrise-skin: " + folderOut.string() + " exists and is not a regular file\n");
    EXPECT_TRUE(fs::is_directory(folderOut));

    const fs::path link = skin.parent_path() / "link";
    // The link leads to a regular file, yet pack refuses it as a target.
    fs::create_symlink(skin / "a.png", link);
    EXPECT_EQ(Tool({"pack", skin.string(), link.string()}).code, 1);
    EXPECT_EQ(fs::file_size(skin / "a.png"), fs::file_size(link));  // the link's target is untouched

    const fs::path old = skin.parent_path() / "old";
    WriteText(old, "previous package");
    // A missing source folder and, below, an empty one both fail; the old package is read back
    // once after both.
    EXPECT_EQ(Tool({"pack", (skin / "nowhere").string(), old.string()}).code, 1);
    const fs::path empty = skin.parent_path() / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(Tool({"pack", empty.string(), old.string()}).err,
              "stackrise-skin: no PNG or JSON files in " + empty.string() + "\n");
    EXPECT_EQ(ReadText(old), "previous package");

    // The same plain text also serves as a file that is no package.
    EXPECT_EQ(Tool({"list", old.string()}).code, 1);
    EXPECT_EQ(Tool({"check", old.string(), "--sprites", (skin.parent_path() / "sprites.json").string()}).code, 1);
}

TEST(StackriseSkin, ABadSpriteTableIsOneError) {
    const fs::path skin = Skin("table");
    const fs::path table = skin.parent_path() / "sprites.json";
    // The table is rewritten for each case while the skin stays valid, so the error can come only
    // from the table.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"a": [4]})", "a needs [width, height] in pixels, 1 to 8192"},
             {R"({"a": [0, 3]})", "a needs [width, height] in pixels, 1 to 8192"},
             {R"({"../a": [4, 3]})", "'../a' is not a sprite name (a-z, 0-9, _)"},
             {R"([])", "expected an object of sprite names"}}) {
        WriteText(table, text);
        const Result result = Tool({"check", skin.string()});
        EXPECT_EQ(result.code, 1) << text;
        EXPECT_EQ(result.err, "stackrise-skin: sprite table " + table.string() + ": " + message + "\n") << text;
    }
    EXPECT_EQ(Tool({"check", skin.string(), "--sprites", (skin / "none.json").string()}).err,
              "stackrise-skin: cannot read sprite table " + (skin / "none.json").string() + "\n");
}

TEST(StackriseSkin, TheBuiltToolAnswersBadCommandLinesWithOneLineAndExitTwo) {
    // Kept outside the lambda so that a check can use the returned status and still read the
    // output of that run afterwards.
    TestSupport::BinaryRun last;
    auto run = [&last](const std::string& args) {
        last = TestSupport::RunBinary("stackrise-skin", args);
        return last.status;
    };
    for (const std::string args : {"", "frobnicate", "pack", "pack a", "pack a b c", "list", "list a b", "check",
                                   "check a b", "check a --sprites"}) {
        EXPECT_EQ(run(args), 2) << args;
        const std::vector<std::string> lines = Lines(last.err);
        ASSERT_EQ(lines.size(), 1u) << args;
        EXPECT_TRUE(lines[0].starts_with("stackrise-skin: ")) << lines[0];
        EXPECT_TRUE(last.out.empty()) << args;
    }
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(last.out.find("Usage: stackrise-skin <command>"), std::string::npos);
    // A well-formed command that fails exits with 1; 2 is kept for command lines the tool can't
    // accept.
    EXPECT_EQ(run("list /nonexistent/package"), 1);
}
