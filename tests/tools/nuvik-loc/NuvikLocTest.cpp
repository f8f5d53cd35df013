// nuvik-loc: every command's output, its errors and exit codes, and the check of translations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "NuvikLoc.h"
#include "localization/LocTestBytes.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = NuvikLoc::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// A folder with an en-US and a fr-FR source.
fs::path Sources(const std::string& name) {
    const fs::path folder = LocTest::TempFolder(name);
    LocTest::WriteText(folder / "fr-FR.json", R"({"TITLE": "Salut", "LEFT": "Encore {0} lignes"})");
    LocTest::WriteText(folder / "en-US.json", R"({"TITLE": "Hi", "LEFT": "{0} lines to go"})");
    return folder;
}

}  // namespace

TEST(NuvikLoc, TranscodeThenInspect) {
    const fs::path folder = Sources("inspect");
    const std::string file = (folder / "out" / "loc.bytes").string();
    EXPECT_EQ(Tool({"transcode", folder.string(), file}).code, 0);
    EXPECT_EQ(Tool({"header", file}).out, "version 2\ntag v2\nlocales 2\nen-US 50\nfr-FR 118\n");
    EXPECT_EQ(Tool({"dump", file}).out,
              "[en-US]\nTITLE : Hi\nLEFT : {0} lines to go\n[fr-FR]\nTITLE : Salut\nLEFT : Encore {0} lignes\n");
    EXPECT_EQ(Tool({"dump", file, "--culture", "fr_FR"}).out, "[fr-FR]\nTITLE : Salut\nLEFT : Encore {0} lignes\n");
    EXPECT_EQ(Tool({"get", file, "fr-FR", "TITLE"}).out, "Salut\n");
    EXPECT_EQ(Tool({"get", file, "fr-FR", "NOPE"}).out, "NOPE\n");

    // One file: one locale, culture from the name.
    const std::string single = (folder / "single.bytes").string();
    EXPECT_EQ(Tool({"transcode", (folder / "fr-FR.json").string(), single}).code, 0);
    EXPECT_EQ(Tool({"header", single}).out, "version 2\ntag v2\nlocales 1\nfr-FR 32\n");
}

TEST(NuvikLoc, ErrorsPrintTheLibraryMessageAndWriteNothing) {
    const fs::path folder = Sources("errors");
    LocTest::WriteText(folder / "en_US.json", R"({"TITLE": "Hi again"})");
    const std::string out = (folder / "out.bytes").string();
    const Result duplicate = Tool({"transcode", folder.string(), out});
    EXPECT_EQ(duplicate.code, 1);
    EXPECT_EQ(duplicate.err, "An item with the same key has already been added. Key: en-US\n");
    EXPECT_FALSE(fs::exists(out));

    const Result extension = Tool({"transcode", (folder / "x.txt").string(), out});
    EXPECT_EQ(extension.code, 1);
    EXPECT_NE(extension.err.find("Could not find file"), std::string::npos);
    LocTest::WriteText(folder / "x.txt", "{}");
    EXPECT_EQ(Tool({"transcode", (folder / "x.txt").string(), out}).err, "txt is not a supported file extention\n");

    LocTest::WriteText(folder / "zero.bytes", std::string("\0\0", 2));
    EXPECT_EQ(Tool({"header", (folder / "zero.bytes").string()}).err,
              "Loc file version 0  is not supported. Please re-import.\n");
    EXPECT_EQ(Tool({"dump", (folder / "zero.bytes").string(), "--culture"}).code, 2);
    EXPECT_FALSE(fs::exists(out));
}

TEST(NuvikLoc, BadArgumentsExitTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"header"}, {"get", "a", "b"}, {"culture"}, {"check", "folder"}, {"resolve", "a"},
             {"transcode", "a", "b", "--force"}}) {
        EXPECT_EQ(Tool(args).code, 2) << (args.empty() ? "" : args[0]);
    }
    const Result help = Tool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("nuvik-loc <command>"), std::string::npos);
}

TEST(NuvikLoc, CultureNames) {
    EXPECT_EQ(Tool({"culture", "en_US", "ZH-HANS-CN", "zh-HANT-TW", "fr", "nowhere"}).out,
              "en-US\nzh-XX\nzh-HANT-TW\nfr-XX\nund-XX\n");
}

TEST(NuvikLoc, UpgradeWritesAConsistentVersionTwoFile) {
    // Version 1 with en-US twice: the later entry is kept and the output counts one locale.
    const LocTest::Bytes v1 = LocTest::File(1, {{"en-US", LocTest::Block({{"k", "first"}})},
                                               {"en_US", LocTest::Block({{"k", "second"}})}});
    const fs::path folder = LocTest::TempFolder("upgrade");
    LocTest::WriteText(folder / "v1.bytes", std::string(v1.begin(), v1.end()));

    EXPECT_EQ(Tool({"header", (folder / "v1.bytes").string()}).out, "version 1\ntag v1\nlocales 2\nen-US 99\n");
    EXPECT_EQ(Tool({"upgrade", (folder / "v1.bytes").string(), (folder / "v2.bytes").string()}).code, 0);
    EXPECT_EQ(Tool({"header", (folder / "v2.bytes").string()}).out, "version 2\ntag v2\nlocales 1\nen-US 32\n");
    EXPECT_EQ(Tool({"get", (folder / "v2.bytes").string(), "en-US", "k"}).out, "second\n");
}

TEST(NuvikLoc, KeptBadFilesFailEveryCommandAndUpgradeKeepsCultures) {
    const fs::path kept = fs::path(STACKRISE_SOURCE_DIR) / "tests/localization/fuzz-regressions";
    const fs::path folder = LocTest::TempFolder("kept");
    const std::string negative = (kept / "negative-locales-count.bytes").string();
    const std::string out = (folder / "out.bytes").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"header", negative}, {"dump", negative}, {"upgrade", negative, out}}) {
        const Result result = Tool(args);
        EXPECT_EQ(result.code, 1) << args[0];
        EXPECT_EQ(result.out, "") << args[0];
        EXPECT_EQ(result.err, "Invalid LocFileHeader. Locales count -1 is negative\n") << args[0];
    }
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
    const LocTest::Bytes example = LocTest::WorkedExample();
    LocTest::WriteText(good, std::string(example.begin(), example.end()));
    LocTest::WriteText(folder / "en-US.json", R"({"hi": "Hello"})");
    const std::string json = (folder / "en-US.json").string();

    // Absent and regular outputs are (re)written.
    for (const std::string name : {"absent.bytes", "regular.bytes"}) {
        const fs::path out = folder / "ok" / name;
        fs::create_directories(out.parent_path());
        if (name == "regular.bytes") LocTest::WriteText(out, "old contents");
        EXPECT_EQ(Tool({"upgrade", good, out.string()}).code, 0) << name;
        EXPECT_EQ(LocTest::ReadAll(out), example) << name;
    }

    struct Row {
        const char* name;
        const char* kind;  // as the error names it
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
            const fs::path place = LocTest::TempFolder(std::string("out-kinds-") + row.name + (transcode ? "-t" : "-u"));
            const fs::path out = place / "out.bytes";
            row.make(out);
            const auto kind = fs::symlink_status(out).type();
            const Result result = transcode ? Tool({"transcode", json, out.string()}) : Tool({"upgrade", good, out.string()});
            EXPECT_EQ(result.code, 1) << row.name;
            EXPECT_EQ(result.err, "Could not write '" + out.string() + "': it is " + row.kind +
                                      ", not a regular file.\n")
                << row.name;
            EXPECT_EQ(fs::symlink_status(out).type(), kind) << row.name;
            EXPECT_EQ(std::distance(fs::directory_iterator(place), fs::directory_iterator()), 1) << row.name;
        }
    }
    const LocTest::Bytes left = LocTest::ReadAll(target);
    EXPECT_EQ(std::string(left.begin(), left.end()), "target contents");
    EXPECT_FALSE(fs::exists(folder / "none"));
}

TEST(NuvikLoc, DumpAndUpgradeShowAFileWhoseFirstLocaleIsTheUnknownCulture) {
    // A source whose name is no culture is stored as und-XX, the culture a file reports while no locale is
    // current; making it current first loads nothing, yet the tool must show and keep its texts.
    const fs::path folder = LocTest::TempFolder("unknown-culture");
    fs::create_directories(folder / "src");
    LocTest::WriteText(folder / "src" / "notes.json", R"({"NOTE": "kept"})");
    LocTest::WriteText(folder / "src" / "pt-BR.json", R"({"NOTE": "guardado"})");
    const std::string file = (folder / "loc.bytes").string();
    ASSERT_EQ(Tool({"transcode", (folder / "src").string(), file}).code, 0);
    EXPECT_EQ(Tool({"dump", file}).out, "[und-XX]\nNOTE : kept\n[pt-BR]\nNOTE : guardado\n");
    const std::string upgraded = (folder / "upgraded.bytes").string();
    const Result upgrade = Tool({"upgrade", file, upgraded});
    EXPECT_EQ(upgrade.code, 0) << upgrade.err;
    EXPECT_EQ(Tool({"dump", upgraded}).out, "[und-XX]\nNOTE : kept\n[pt-BR]\nNOTE : guardado\n");
}

TEST(NuvikLoc, CheckReportsEveryFinding) {
    const fs::path folder = LocTest::TempFolder("check");
    LocTest::WriteText(folder / "en-US.json", R"({"A": "one", "B": "{0} left", "C": "c", "D": "{0} of {1}"})");
    LocTest::WriteText(folder / "de-DE.json", R"({"A": "eins {0}", "B": "noch {0}", "D": "{1} von"})");
    LocTest::WriteText(folder / "fr-FR.json", "{\"A\": \"un\", \"B\": \"{0} \xC3(\", \"C\": \"c\", \"D\": \"{0}/{1}\", \"E\": \"{\", \"A\": \"x\"}");
    LocTest::WriteText(folder / "it-IT.json", "{ broken");
    const Result result = Tool({"check", folder.string(), "--reference", "en-US"});
    EXPECT_EQ(result.code, 1);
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
    EXPECT_EQ(Tool({"check", clean.string(), "--reference", "en-US"}).out, "");
    EXPECT_EQ(Tool({"check", clean.string(), "--reference", "en-US"}).code, 0);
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
    for (const char* culture : {"en-GB", "fr-FR"}) fs::copy(folder / (std::string(culture) + ".json"), rest);
    ASSERT_EQ(Tool({"transcode", rest.string(), b}).code, 0);
    const std::string c = (folder / "c.bytes").string();
    ASSERT_EQ(Tool({"transcode", (folder / "fr-CA.json").string(), c}).code, 0);
    const std::pair<const char*, const char*> rows[] = {{"fr-BE", "fr-FR"}, {"fr-CH", "fr-FR"}, {"fr-CA", "fr-CA"},
                                                        {"en-IE", "en-US"}, {"de-DE", "en-US"}, {"ja-JP", "en-US"}};
    for (const auto& [device, expected] : rows)
        EXPECT_EQ(Tool({"resolve", "--device", device, a, b, c}).out, std::string(expected) + "\n") << device;
}

TEST(NuvikLoc, ShippedToolAndTranslations) {
    const fs::path tool = fs::path(STACKRISE_BINARY_DIR) / "bin" / "nuvik-loc";
    const fs::path resource = fs::path(STACKRISE_BINARY_DIR) / "resources" / "localization.bytes";
    auto run = [&](const std::string& args) {
        std::string output;
        FILE* pipe = ::popen((tool.string() + " " + args + " 2>/dev/null").c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return std::make_pair(WEXITSTATUS(status), output);
    };
    EXPECT_EQ(run("--help").first, 0);
    EXPECT_EQ(run("").first, 2);
    EXPECT_EQ(run("header /nonexistent.bytes").first, 1);
    const fs::path content = fs::path(STACKRISE_SOURCE_DIR) / "content" / "localization";
    EXPECT_EQ(run("check " + content.string() + " --reference en-US"), std::make_pair(0, std::string()));
    EXPECT_EQ(run("header " + resource.string()).second.substr(0, 30), "version 2\ntag v2\nlocales 8\nde-");
    EXPECT_EQ(run("get " + resource.string() + " fr-FR REWARDS_REMAINING").second, "Encore {0} lignes\n");
    EXPECT_EQ(run("resolve --device fr-BE " + resource.string()).second, "fr-FR\n");
    EXPECT_EQ(run("resolve --device pt-PT " + resource.string()).second, "pt-BR\n");
}
