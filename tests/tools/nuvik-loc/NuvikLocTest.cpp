// nuvik-loc: every command's output, its errors (naming the program and the file) and exit codes, and the
// check of translations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "NuvikLoc.h"
#include "localization/LocTestBytes.h"
#include "localization/transcoder/JsonSource.h"
#include "support/RunBinary.h"

namespace fs = std::filesystem;

namespace {

// The exit code and both output streams of one run. The streams stay apart because the tests
// require a failing command to leave out empty while its message goes to err.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Calls the tool's entry point inside the test process, with string streams in place of the
// console. The arguments start at the command name, without a program name before it.
Result Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = NuvikLoc::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// A folder with an en-US and a fr-FR source.
fs::path Sources(const std::string& name) {
    // fr-FR is written before en-US, yet the tests expect en-US first in the output, so the order
    // of locales cannot come from the order of creation. Both LEFT texts hold {0} at different
    // places, which check must accept.
    const fs::path folder = LocTest::TempFolder(name);
    LocTest::WriteText(folder / "fr-FR.json", R"({"TITLE": "Salut", "LEFT": "Encore {0} lignes"})");
    LocTest::WriteText(folder / "en-US.json", R"({"TITLE": "Hi", "LEFT": "{0} lines to go"})");
    return folder;
}

}  // namespace

TEST(NuvikLoc, TranscodeThenInspect) {
    const fs::path folder = Sources("inspect");
    // The test does not create the folder "out" itself, so transcode has to make it.
    const std::string file = (folder / "out" / "loc.bytes").string();
    EXPECT_EQ(Tool({"transcode", folder.string(), file}).code, 0);
    EXPECT_EQ(Tool({"header", file}).out, "version 2\ntag v2\nlocales 2\nen-US 50\nfr-FR 118\n");
    EXPECT_EQ(Tool({"dump", file}).out,
              "[en-US]\nTITLE : Hi\nLEFT : {0} lines to go\n[fr-FR]\nTITLE : Salut\nLEFT : Encore {0} lignes\n");
    // A culture argument is normalised before the lookup: fr_FR finds the locale listed as fr-FR.
    EXPECT_EQ(Tool({"dump", file, "--culture", "fr_FR"}).out, "[fr-FR]\nTITLE : Salut\nLEFT : Encore {0} lignes\n");
    EXPECT_EQ(Tool({"get", file, "fr-FR", "TITLE"}).out, "Salut\n");
    // A key the locale lacks is printed as itself instead of raising an error.
    EXPECT_EQ(Tool({"get", file, "fr-FR", "NOPE"}).out, "NOPE\n");

    // One file: one locale, culture from the name.
    const std::string single = (folder / "single.bytes").string();
    EXPECT_EQ(Tool({"transcode", (folder / "fr-FR.json").string(), single}).code, 0);
    // The number after a culture depends on what else the file holds: fr-FR has 118 behind en-US
    // above, but 32 as the only locale.
    EXPECT_EQ(Tool({"header", single}).out, "version 2\ntag v2\nlocales 1\nfr-FR 32\n");
}

TEST(NuvikLoc, ErrorsNameTheProgramAndTheFileAndWriteNothing) {
    const fs::path folder = Sources("errors");
    const std::string dir = folder.string();
    const std::string file = (folder / "loc.bytes").string();
    // This file is the input of the dump and get rows below, so the test stops here if it cannot
    // be made; otherwise those rows would fail with messages about something else.
    ASSERT_EQ(Tool({"transcode", dir, file}).code, 0);
    fs::create_directory(folder / "twins");
    LocTest::WriteText(folder / "twins" / "en-US.json", R"({"TITLE": "Hi"})");
    LocTest::WriteText(folder / "twins" / "en_US.json", R"({"TITLE": "Hi again"})");
    fs::create_directory(folder / "broken");
    LocTest::WriteText(folder / "broken" / "en-US.json", "{ broken");
    // The explicit length is needed: a string built from the literal alone would end at the first
    // zero byte and leave the file empty. With two bytes the tool gets as far as reading version
    // 0, so the error is about the version and not about the end of the stream.
    LocTest::WriteText(folder / "zero.bytes", std::string("\0\0", 2));
    LocTest::WriteText(folder / "x.txt", "{}");
    const std::string out = (folder / "out.bytes").string();

    struct Row {
        std::vector<std::string> args;
        std::string err;  // after "nuvik-loc: "
    };
    // These command lines are well formed; what they name is at fault, hence code 1. x.txt holds
    // valid JSON and is refused for its extension alone. In twins, en-US.json and en_US.json both
    // read as en-US, and the error names one against the other. A culture that had to be
    // normalised is shown both ways, de_DE (read as de-DE), while de-DE is shown once.
    const Row rows[] = {
        {{"header", dir + "/fr-FR.json"},
         dir + "/fr-FR.json: not a loc file (Unable to read beyond the end of the stream.)"},
        {{"header", dir + "/zero.bytes"}, dir + "/zero.bytes: not a loc file (Loc file version 0  is not supported. Please re-import.)"},
        {{"dump", dir + "/none.bytes"}, dir + "/none.bytes: no such file"},
        {{"get", dir, "fr-FR", "TITLE"}, dir + ": is a folder, not a loc file"},
        {{"dump", file, "--culture", "zz-ZZ"}, "zz-ZZ: not a culture name"},
        {{"dump", file, "--culture", "de_DE"}, file + ": has no locale for de_DE (read as de-DE)"},
        {{"get", file, "de-DE", "TITLE"}, file + ": has no locale for de-DE"},
        {{"transcode", dir + "/twins", out}, dir + "/twins/en_US.json: names the culture of en-US.json (en-US)"},
        {{"transcode", dir + "/x.json", out}, dir + "/x.json: no such file or folder"},
        {{"transcode", dir + "/x.txt", out}, dir + "/x.txt: not a source this tool reads (txt is not a supported file extention)"},
        {{"check", dir + "/none", "--reference", "en-US"}, dir + "/none: no such folder"},
        {{"check", dir, "--reference", "ja-JP"}, dir + ": has no source of the reference culture ja-JP"},
        {{"upgrade", dir + "/zero.bytes", out},
         dir + "/zero.bytes: not a loc file (Loc file version 0  is not supported. Please re-import.)"},
    };
    for (const Row& row : rows) {
        const Result result = Tool(row.args);
        EXPECT_EQ(result.code, 1) << row.err;
        EXPECT_EQ(result.err, "nuvik-loc: " + row.err + "\n");
        EXPECT_EQ(result.out, "") << row.err;
    }
    // A source the JSON reader refuses: the folder is named, then the reader's message with the file.
    const Result broken = Tool({"transcode", dir + "/broken", out});
    EXPECT_EQ(broken.code, 1);
    // Only the start is compared, because what follows is the JSON parser's own wording.
    EXPECT_TRUE(broken.err.starts_with("nuvik-loc: " + dir + "/broken: cannot be transcoded (en-US.json: ")) << broken.err;
    // One check serves every row that was given out: the twins, the missing x.json, x.txt, the
    // upgrade of zero.bytes and the broken folder. If one of them had written anything there, it
    // would show here.
    EXPECT_FALSE(fs::exists(out));
    // An option without its value is a mistake in the command line and gives 2, whereas a value
    // that names no culture, such as zz-ZZ above, gives 1.
    EXPECT_EQ(Tool({"dump", file, "--culture"}).code, 2);
}

TEST(NuvikLoc, TranscodeRefusesASourceWhoseNameIsNotACulture) {
    // Such a source would be stored as und-XX, a locale no device ever resolves to.
    const fs::path folder = Sources("not-a-culture");
    LocTest::WriteText(folder / "notes.json", R"({"TITLE": "kept"})");
    const std::string out = (folder / "out.bytes").string();
    const std::string refusal = "its name is not a culture (read as und-XX); name each source after its culture, "
                                "as in fr-FR.json\n";
    // The folder also holds two well-named sources, but one bad name refuses all of it. The error
    // names the file at fault even when the folder was passed.
    for (const fs::path& input : {folder / "notes.json", folder}) {
        const Result result = Tool({"transcode", input.string(), out});
        EXPECT_EQ(result.code, 1) << input;
        EXPECT_EQ(result.err, "nuvik-loc: " + (folder / "notes.json").string() + ": " + refusal) << input;
        EXPECT_FALSE(fs::exists(out)) << input;
    }
}

TEST(NuvikLoc, GetFindsTheTextOfALongKey) {
    // Keys of 128 bytes and more are stored with a longer length prefix and compared on another path.
    const fs::path folder = LocTest::TempFolder("long-keys");
    // 127 and 128 bytes lie on either side of the limit. key127 is the beginning of key128, which
    // is the beginning of key400, so a comparison that stopped early would return the text of
    // another key. key400 differs from a plain run of K only in its last byte.
    const std::string key127(127, 'K'), key128(128, 'K'), key400 = std::string(399, 'K') + "Z";
    LocTest::WriteText(folder / "en-US.json", "{\"" + key127 + "\": \"short\", \"" + key128 + "\": \"long\", \"" +
                                                  key400 + "\": \"longer\"}");
    const std::string file = (folder / "loc.bytes").string();
    ASSERT_EQ(Tool({"transcode", (folder / "en-US.json").string(), file}).code, 0);
    // EXPECT_TRUE on a comparison keeps both strings out of the failure report; a lookup that
    // misses prints the key, here up to 400 characters.
    EXPECT_TRUE(Tool({"get", file, "en-US", key127}).out == "short\n");
    EXPECT_TRUE(Tool({"get", file, "en-US", key128}).out == "long\n");
    EXPECT_TRUE(Tool({"get", file, "en-US", key400}).out == "longer\n");
}

TEST(NuvikLoc, BadArgumentsExitTwo) {
    // The test makes none of the files named here, and the code must still be 2 and not 1: the
    // shape of the command line is judged before a missing file is. get lacks its key, check its
    // --reference, resolve its --device, and transcode knows no --force.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"header"}, {"get", "a", "b"}, {"culture"}, {"check", "folder"}, {"resolve", "a"},
             {"transcode", "a", "b", "--force"}}) {
        // The first case has no arguments at all, so args[0] may be read only after the test for
        // empty.
        EXPECT_EQ(Tool(args).code, 2) << (args.empty() ? "" : args[0]);
    }
    const Result help = Tool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("nuvik-loc <command>"), std::string::npos);
}

TEST(NuvikLoc, CultureNames) {
    // One line comes out per argument, in the same order. A bare language gets the region XX, and
    // a name that is no culture becomes und-XX instead of an error. ZH-HANS-CN ends as zh-XX,
    // without script and region, whereas zh-HANT-TW is kept whole.
    EXPECT_EQ(Tool({"culture", "en_US", "ZH-HANS-CN", "zh-HANT-TW", "fr", "nowhere"}).out,
              "en-US\nzh-XX\nzh-HANT-TW\nfr-XX\nund-XX\n");
}

TEST(NuvikLoc, UpgradeWritesAConsistentVersionTwoFile) {
    // Version 1 with en-US twice: the later entry is kept and the output counts one locale.
    const LocTest::Bytes v1 = LocTest::File(1, {{"en-US", LocTest::Block({{"k", "first"}})},
                                               {"en_US", LocTest::Block({{"k", "second"}})}});
    const fs::path folder = LocTest::TempFolder("upgrade");
    LocTest::WriteText(folder / "v1.bytes", std::string(v1.begin(), v1.end()));

    // The header shows the count stored in the file, 2, but lists en-US once, since en-US and
    // en_US read as the same culture. After the upgrade the count and the list agree on one
    // locale.
    EXPECT_EQ(Tool({"header", (folder / "v1.bytes").string()}).out, "version 1\ntag v1\nlocales 2\nen-US 99\n");
    EXPECT_EQ(Tool({"upgrade", (folder / "v1.bytes").string(), (folder / "v2.bytes").string()}).code, 0);
    EXPECT_EQ(Tool({"header", (folder / "v2.bytes").string()}).out, "version 2\ntag v2\nlocales 1\nen-US 32\n");
    EXPECT_EQ(Tool({"get", (folder / "v2.bytes").string(), "en-US", "k"}).out, "second\n");
}

TEST(NuvikLoc, KeptBadFilesFailEveryCommandAndUpgradeKeepsCultures) {
    // The inputs are read from the source tree, while the output goes to a temporary folder, so a
    // run leaves the kept files as they are.
    const fs::path kept = fs::path(STACKRISE_SOURCE_DIR) / "tests/localization/fuzz-regressions";
    const fs::path folder = LocTest::TempFolder("kept");
    const std::string negative = (kept / "negative-locales-count.bytes").string();
    const std::string out = (folder / "out.bytes").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"header", negative}, {"dump", negative}, {"upgrade", negative, out}}) {
        const Result result = Tool(args);
        EXPECT_EQ(result.code, 1) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_EQ(result.err, "nuvik-loc: " + negative + ": not a loc file (Invalid LocFileHeader. Locales count -1 is negative)\n")
            << args[0];
    }
    // This has to come before the successful upgrade below, which writes out into the same folder.
    // An empty folder means that the refused upgrade left neither an output nor a temporary file.
    EXPECT_TRUE(fs::is_empty(folder));

    // A version 1 code whose first 10 bytes name another culture is written as the culture that was read.
    const std::string renamed = (kept / "v1-code-cut-to-another-culture.bytes").string();
    ASSERT_EQ(Tool({"upgrade", renamed, out}).code, 0);
    EXPECT_EQ(Tool({"dump", renamed}).out, "[zh-HANS-XX]\nhi : Ni hao\n");
    EXPECT_EQ(Tool({"dump", out}).out, "[zh-HANS-XX]\nhi : Ni hao\n");
}

TEST(NuvikLoc, WritesOnlyOverNothingOrARegularFile) {
    const fs::path folder = LocTest::TempFolder("out-kinds");
    const std::string good = (folder / "good.bytes").string();
    // The example must already be in the form upgrade writes, because the loop below expects it
    // back byte for byte.
    const LocTest::Bytes example = LocTest::WorkedExample();
    LocTest::WriteText(good, std::string(example.begin(), example.end()));
    LocTest::WriteText(folder / "en-US.json", R"({"hi": "Hello"})");
    const std::string json = (folder / "en-US.json").string();

    // Absent and regular outputs are (re)written.
    for (const std::string name : {"absent.bytes", "regular.bytes"}) {
        const fs::path out = folder / "ok" / name;
        fs::create_directories(out.parent_path());
        // Only one of the two outputs exists beforehand. Comparing the whole file afterwards also
        // shows that nothing of the old contents is left at its end.
        if (name == "regular.bytes") LocTest::WriteText(out, "old contents");
        EXPECT_EQ(Tool({"upgrade", good, out.string()}).code, 0) << name;
        EXPECT_EQ(LocTest::ReadAll(out), example) << name;
    }

    struct Row {
        const char* name;
        const char* kind;  // as the error names it
        // Puts the obstacle at the output path. It returns void, which the ASSERT_EQ in the FIFO
        // row needs; when that assertion fails it leaves only the lambda, and the test goes on.
        std::function<void(const fs::path&)> make;
    };
    const fs::path target = folder / "target.txt";
    LocTest::WriteText(target, "target contents");
    const Row rows[] = {
        {"symlink to a file", "a symbolic link", [&](const fs::path& p) { fs::create_symlink(target, p); }},
        {"dangling symlink", "a symbolic link", [&](const fs::path& p) { fs::create_symlink(folder / "none", p); }},
        {"symlink to a device", "a symbolic link", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"directory", "a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"fifo", "a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Row& row : rows) {
        for (const bool transcode : {false, true}) {
            // Each kind and command gets its own folder, so the count of entries below sees only
            // what a single run left.
            const fs::path place = LocTest::TempFolder(std::string("out-kinds-") + row.name + (transcode ? "-t" : "-u"));
            const fs::path out = place / "out.bytes";
            row.make(out);
            // symlink_status looks at the link itself. Plain status would follow it and report a
            // regular file, or nothing found for the dangling link, and a link replaced by a file
            // could go unnoticed.
            const auto kind = fs::symlink_status(out).type();
            // Opening a FIFO for writing normally blocks until something reads from it, so a tool
            // that opened its output before looking at the kind would hang here.
            const Result result = transcode ? Tool({"transcode", json, out.string()}) : Tool({"upgrade", good, out.string()});
            EXPECT_EQ(result.code, 1) << row.name;
            EXPECT_EQ(result.err, "nuvik-loc: " + out.string() + ": cannot be replaced: it is " + row.kind +
                                      ", not a regular file\n")
                << row.name;
            EXPECT_EQ(fs::symlink_status(out).type(), kind) << row.name;
            // The one entry is the obstacle; a second would be a temporary file left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 1) << row.name;
        }
    }
    // The links point outside the folders counted above, so writing through one shows only here:
    // as changed target contents, or as a file "none" created behind the dangling link.
    const LocTest::Bytes left = LocTest::ReadAll(target);
    EXPECT_EQ(std::string(left.begin(), left.end()), "target contents");
    EXPECT_FALSE(fs::exists(folder / "none"));
}

TEST(NuvikLoc, DumpAndUpgradeShowAFileWhoseFirstLocaleIsTheUnknownCulture) {
    // A file made elsewhere may hold und-XX, the culture a file reports while no locale is current;
    // making it current first loads nothing, yet the tool must show and keep its texts.
    const fs::path folder = LocTest::TempFolder("unknown-culture");
    const LocTest::Bytes bytes = LocTest::File(2, {{"und-XX", LocTest::Block({{"NOTE", "kept"}})},
                                                  {"pt-BR", LocTest::Block({{"NOTE", "guardado"}})}});
    const std::string file = (folder / "loc.bytes").string();
    LocTest::WriteText(file, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Tool({"dump", file}).out, "[und-XX]\nNOTE : kept\n[pt-BR]\nNOTE : guardado\n");
    // und is read as und-XX and is accepted as a choice, although a name such as zz-ZZ is refused
    // as no culture at all.
    EXPECT_EQ(Tool({"dump", file, "--culture", "und"}).out, "[und-XX]\nNOTE : kept\n");
    EXPECT_EQ(Tool({"get", file, "und-XX", "NOTE"}).out, "kept\n");
    const std::string upgraded = (folder / "upgraded.bytes").string();
    // The input is version 2 already; upgrade still rewrites it, with both locales in their old
    // order.
    const Result upgrade = Tool({"upgrade", file, upgraded});
    EXPECT_EQ(upgrade.code, 0) << upgrade.err;
    EXPECT_EQ(Tool({"dump", upgraded}).out, "[und-XX]\nNOTE : kept\n[pt-BR]\nNOTE : guardado\n");
}

TEST(NuvikLoc, CheckReportsEveryFinding) {
    const fs::path folder = LocTest::TempFolder("check");
    LocTest::WriteText(folder / "en-US.json", R"({"A": "one", "B": "{0} left", "C": "c", "D": "{0} of {1}"})");
    // Three findings: A adds {0}, D keeps {1} but drops {0}, and C is absent. B uses the same {0}
    // as the reference and passes.
    LocTest::WriteText(folder / "de-DE.json", R"({"A": "eins {0}", "B": "noch {0}", "D": "{1} von"})");
    // An ordinary literal, since a raw string would not turn \xC3 into a byte. C3 opens a two-byte
    // UTF-8 sequence, which the ( after it cannot continue. E is not in the reference, but it is
    // reported for its lone brace and not for being extra.
    LocTest::WriteText(folder / "fr-FR.json", "{\"A\": \"un\", \"B\": \"{0} \xC3(\", \"C\": \"c\", \"D\": \"{0}/{1}\", \"E\": \"{\", \"A\": \"x\"}");
    LocTest::WriteText(folder / "it-IT.json", "{ broken");
    const Result result = Tool({"check", folder.string(), "--reference", "en-US"});
    EXPECT_EQ(result.code, 1);
    // The findings are the command's result, so they go to out even though the code is 1. The
    // source that cannot be parsed comes first, and within de-DE the missing key follows the
    // placeholder findings, although C stands before D in the reference.
    EXPECT_EQ(result.out,
              "it-IT.json: [json.exception.parse_error.101] parse error at line 1, column 3: syntax error while parsing "
              "object key - invalid literal; last read: '{ b'; expected string literal\n"
              "de-DE.json: A has {0} where en-US has none\n"
              "de-DE.json: D has no {0} where en-US has one\n"
              "de-DE.json: missing C\n"
              "fr-FR.json: A is repeated\n"
              "fr-FR.json: B is not valid UTF-8\n"
              "fr-FR.json: E has a malformed placeholder\n");

    const fs::path clean = Sources("clean");
    // The reference is typed as en_US here and appears as en-US in the summary.
    const Result passed = Tool({"check", clean.string(), "--reference", "en_US"});
    EXPECT_EQ(passed.code, 0);
    EXPECT_EQ(passed.out, "checked 2 sources in " + clean.string() + " against en-US (2 keys): no findings\n");
    EXPECT_EQ(Tool({"check", clean.string(), "--reference", "ja-JP"}).code, 1);
}

TEST(NuvikLoc, ResolveAsTheGameDoesAtStartUp) {
    const fs::path folder = LocTest::TempFolder("resolve");
    for (const char* culture : {"en-US", "en-GB", "fr-FR", "fr-CA"})
        LocTest::WriteText(folder / (std::string(culture) + ".json"), R"({"k": "v"})");
    const std::string a = (folder / "a.bytes").string(), b = (folder / "b.bytes").string();
    ASSERT_EQ(Tool({"transcode", (folder / "en-US.json").string(), a}).code, 0);
    // A second file brings the other cultures, in the order of the worked resolution.
    const fs::path rest = LocTest::TempFolder("resolve-rest");
    // Copying into an existing folder keeps the file name, which matters because the culture is
    // taken from it. transcode accepts one file or a whole folder, so two of the four sources need
    // a folder of their own.
    for (const char* culture : {"en-GB", "fr-FR"}) fs::copy(folder / (std::string(culture) + ".json"), rest);
    ASSERT_EQ(Tool({"transcode", rest.string(), b}).code, 0);
    const std::string c = (folder / "c.bytes").string();
    ASSERT_EQ(Tool({"transcode", (folder / "fr-CA.json").string(), c}).code, 0);
    // The files are passed as a (en-US), b (en-GB, fr-FR) and c (fr-CA). fr-CA is held and is
    // taken as it is; fr-BE and fr-CH get fr-FR from b and not fr-CA from c, just as en-IE gets
    // en-US from a and not en-GB from b. No file holds German or Japanese, and both end at en-US.
    const std::pair<const char*, const char*> rows[] = {{"fr-BE", "fr-FR"}, {"fr-CH", "fr-FR"}, {"fr-CA", "fr-CA"},
                                                        {"en-IE", "en-US"}, {"de-DE", "en-US"}, {"ja-JP", "en-US"}};
    for (const auto& [device, expected] : rows)
        EXPECT_EQ(Tool({"resolve", "--device", device, a, b, c}).out, std::string(expected) + "\n") << device;
}

TEST(NuvikLoc, ShippedToolAndTranslations) {
    const fs::path resource = fs::path(STACKRISE_BINARY_DIR) / "resources" / "localization.bytes";
    // Starts the built program, unlike Tool, which calls its entry point directly. Only the exit
    // status and the output are kept.
    auto run = [](const std::string& args) {
        const TestSupport::BinaryRun result = TestSupport::RunBinary("nuvik-loc", args);
        return std::make_pair(result.status, result.out);
    };
    EXPECT_EQ(run("--help").first, 0);
    EXPECT_EQ(run("").first, 2);
    EXPECT_EQ(run("header /nonexistent.bytes").first, 1);
    const fs::path content = fs::path(STACKRISE_SOURCE_DIR) / "content" / "localization";
    const auto check = run("check " + content.string() + " --reference en-US");
    EXPECT_EQ(check.first, 0) << check.second;
    // The number of keys after the bracket is left open. The 8 sources here and the 8 locales in
    // the header below have to change together when a culture is added.
    EXPECT_TRUE(check.second.starts_with("checked 8 sources in " + content.string() + " against en-US (")) << check.second;
    // The three lines take 10, 7 and 10 characters and "de-" takes 3, which makes 30. Cutting
    // there leaves out the numbers after the cultures, which may move with the texts.
    EXPECT_EQ(run("header " + resource.string()).second.substr(0, 30), "version 2\ntag v2\nlocales 8\nde-");
    // The shipped text is the source's, whatever its wording.
    const auto french = Nuvik::Localization::Transcoder::JsonSource::Read(
        Nuvik::Localization::Transcoder::JsonSource::ReadFileText((content / "fr-FR.json").string()));
    const auto remaining = std::find_if(french.begin(), french.end(),
                                        [](const auto& pair) { return pair.first == "REWARDS_REMAINING"; });
    ASSERT_NE(remaining, french.end());
    EXPECT_EQ(run("get " + resource.string() + " fr-FR REWARDS_REMAINING").second, remaining->second + "\n");
    // A device region falls back to another region of its language: fr-BE to fr-FR, and pt-PT to
    // pt-BR.
    EXPECT_EQ(run("resolve --device fr-BE " + resource.string()).second, "fr-FR\n");
    EXPECT_EQ(run("resolve --device pt-PT " + resource.string()).second, "pt-BR\n");
}
