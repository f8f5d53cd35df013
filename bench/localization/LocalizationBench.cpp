// Localization benchmarks: opening a 2 000-entry loc file from memory with LoadLocale, GetString of
// present and missing keys (file and facade), transcoding a folder of 8 JSON sources (in-process, at
// several sizes to show linear growth, and through the nuvik-loc process), and the same work done with
// GNU gettext: gettext() lookups, its first lookup (the catalog load) and msgfmt on equivalent catalogs.
// Every catalog is generated at start in a temporary folder.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localization/Localization.h"
#include "localization/data/LocFileUtils.h"
#include "localization/transcoder/Transcoders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Nuvik::Localization;

constexpr int Entries = 2000;    // keys per culture
constexpr int Cultures = 8;      // cultures per catalog
constexpr int FirstLoadIterations = 200;  // first lookups measured per run
constexpr int FirstLoadCopies = 2000;     // fresh gettext domains, enough for ten repetitions
const char* const CultureNames[Cultures] = {"de-DE", "en-GB", "en-US", "es-ES", "fr-FR", "fr_CA", "it-IT", "pt-BR"};

std::string Key(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "MENU_LABEL_%04d", i);
    return key;
}

std::string Text(int culture, int i) {
    return "Écran " + std::to_string(i) + " de la culture " + std::to_string(culture) + " : « prêt à jouer »";
}

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void WriteJson(const fs::path& path, int culture, int entries) {
    std::ofstream out(path);
    out << "{\n";
    for (int i = 0; i < entries; ++i)
        out << "  \"" << Key(i) << "\": \"" << JsonEscaped(Text(culture, i)) << "\"" << (i + 1 < entries ? ",\n" : "\n");
    out << "}\n";
}

void WritePo(const fs::path& path, int culture, int entries) {
    std::ofstream out(path);
    out << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int i = 0; i < entries; ++i)
        out << "msgid \"" << Key(i) << "\"\nmsgstr \"" << JsonEscaped(Text(culture, i)) << "\"\n\n";
}

int Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The generated catalogs, made once per run.
struct Catalogs {
    fs::path root;
    Data::SharedBytes locFile;  // 8 cultures x 2 000 entries
    bool gettextReady = false;

    Catalogs() {
        root = fs::temp_directory_path() / ("stackrise-loc-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (int size : {250, 500, 1000, 2000, 4000}) {
            const fs::path folder = root / ("json-" + std::to_string(size));
            fs::create_directories(folder);
            for (int c = 0; c < Cultures; ++c) WriteJson(folder / (std::string(CultureNames[c]) + ".json"), c, size);
        }
        locFile = std::make_shared<const Data::ByteBuffer>(
            Transcoder::JsonTranscoder().ParseDirectoryToLocFile(root / "json-2000")->ToBytes());

        fs::create_directories(root / "po");
        for (int c = 0; c < Cultures; ++c) WritePo(root / "po" / (std::to_string(c) + ".po"), c, Entries);
        // gettext: the fr-FR catalog under fr, looked up through LANGUAGE with a non-C locale.
        fs::create_directories(root / "mo" / "fr" / "LC_MESSAGES");
        const fs::path mo = root / "mo" / "fr" / "LC_MESSAGES" / "bench.mo";
        if (Spawn({"msgfmt", "-o", mo.string(), (root / "po" / "4.po").string()}) != 0) return;
        for (int i = 0; i < FirstLoadCopies; ++i)
            fs::copy_file(mo, root / "mo" / "fr" / "LC_MESSAGES" / ("first" + std::to_string(i) + ".mo"));
        std::setlocale(LC_ALL, "C.UTF-8");
        ::setenv("LANGUAGE", "fr", 1);
        bindtextdomain("bench", (root / "mo").c_str());
        bind_textdomain_codeset("bench", "UTF-8");
        gettextReady = std::string(dgettext("bench", Key(7).c_str())) == Text(4, 7);
    }
    ~Catalogs() { fs::remove_all(root); }
};

Catalogs& TheCatalogs() {
    static Catalogs catalogs;
    return catalogs;
}

const std::vector<std::string>& PresentKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < Entries; ++i) k.push_back(Key((i * 7919) % Entries));  // spread over the table
        return k;
    }();
    return keys;
}

const std::vector<std::string>& MissingKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < Entries; ++i) k.push_back("MISSING_LABEL_" + std::to_string(i));
        return k;
    }();
    return keys;
}

void BM_OpenAndLoadLocale(benchmark::State& state) {
    const Data::SharedBytes bytes = TheCatalogs().locFile;
    for (auto _ : state) {
        auto file = Data::LocFileUtils::ReadFrom(bytes);
        file->LoadLocale("fr-FR", true);
        benchmark::DoNotOptimize(file->GetString(PresentKeys()[0]));
    }
}
BENCHMARK(BM_OpenAndLoadLocale)->Unit(benchmark::kMicrosecond);

void LookupLoop(benchmark::State& state, const std::vector<std::string>& keys, auto lookup) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(keys[i]));
        if (++i == keys.size()) i = 0;
    }
}

std::unique_ptr<Data::LocFile> OpenedFrench() {
    auto file = Data::LocFileUtils::ReadFrom(TheCatalogs().locFile);
    file->LoadLocale("fr-FR", true);
    return file;
}

void BM_LocFileGetStringPresent(benchmark::State& state) {
    auto file = OpenedFrench();
    LookupLoop(state, PresentKeys(), [&](const std::string& k) { return file->GetString(k); });
}
BENCHMARK(BM_LocFileGetStringPresent);

void BM_LocFileGetStringMissing(benchmark::State& state) {
    auto file = OpenedFrench();
    LookupLoop(state, MissingKeys(), [&](const std::string& k) { return file->GetString(k); });
}
BENCHMARK(BM_LocFileGetStringMissing);

void FacadeWithFrench() {
    Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
    Localization::SetCulture(CultureDefinition("fr-FR"));
    Localization::Load(TheCatalogs().locFile, "default");
}

void BM_FacadeGetStringPresent(benchmark::State& state) {
    FacadeWithFrench();
    LookupLoop(state, PresentKeys(), [](const std::string& k) { return Localization::GetString(k); });
}
BENCHMARK(BM_FacadeGetStringPresent);

void BM_FacadeGetStringMissing(benchmark::State& state) {
    FacadeWithFrench();
    LookupLoop(state, MissingKeys(), [](const std::string& k) { return Localization::GetString(k); });
}
BENCHMARK(BM_FacadeGetStringMissing);

void BM_GettextPresent(benchmark::State& state) {
    if (!TheCatalogs().gettextReady) return state.SkipWithError("gettext catalog not usable");
    LookupLoop(state, PresentKeys(), [](const std::string& k) { return std::string(dgettext("bench", k.c_str())); });
}
BENCHMARK(BM_GettextPresent);

void BM_GettextMissing(benchmark::State& state) {
    if (!TheCatalogs().gettextReady) return state.SkipWithError("gettext catalog not usable");
    LookupLoop(state, MissingKeys(), [](const std::string& k) { return std::string(dgettext("bench", k.c_str())); });
}
BENCHMARK(BM_GettextMissing);

// Each iteration binds a fresh domain, so its first lookup loads the catalog.
void BM_GettextFirstLookup(benchmark::State& state) {
    if (!TheCatalogs().gettextReady) return state.SkipWithError("gettext catalog not usable");
    static int i = 0;  // across repetitions too: a domain is loaded once per process
    const std::string dir = (TheCatalogs().root / "mo").string();
    for (auto _ : state) {
        if (i == FirstLoadCopies) return state.SkipWithError("out of fresh gettext domains");
        const std::string domain = "first" + std::to_string(i++);
        bindtextdomain(domain.c_str(), dir.c_str());
        benchmark::DoNotOptimize(std::string(dgettext(domain.c_str(), PresentKeys()[0].c_str())));
    }
}
BENCHMARK(BM_GettextFirstLookup)->Iterations(FirstLoadIterations)->Unit(benchmark::kMicrosecond);

// In-process: read 8 JSON sources of state.range(0) members, build and serialise the loc file.
void BM_TranscodeFolder(benchmark::State& state) {
    const fs::path folder = TheCatalogs().root / ("json-" + std::to_string(state.range(0)));
    Transcoder::JsonTranscoder transcoder;
    for (auto _ : state) benchmark::DoNotOptimize(transcoder.ParseDirectoryToLocFile(folder)->ToBytes());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TranscodeFolder)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same work as a build runs it: one nuvik-loc process over the folder of 8 x 2 000 members.
void BM_NuvikLocTranscodeProcess(benchmark::State& state) {
    const fs::path folder = TheCatalogs().root / "json-2000";
    const fs::path out = TheCatalogs().root / "out.bytes";
    for (auto _ : state)
        if (Spawn({NUVIK_LOC_TOOL, "transcode", folder.string(), out.string()}) != 0) state.SkipWithError("nuvik-loc failed");
}
BENCHMARK(BM_NuvikLocTranscodeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// msgfmt on the 8 equivalent catalogs, one process each (it compiles one catalog per run).
void BM_Msgfmt8Catalogs(benchmark::State& state) {
    const fs::path po = TheCatalogs().root / "po";
    for (auto _ : state)
        for (int c = 0; c < Cultures; ++c)
            if (Spawn({"msgfmt", "-o", (po / (std::to_string(c) + ".mo")).string(), (po / (std::to_string(c) + ".po")).string()}) != 0)
                state.SkipWithError("msgfmt failed");
}
BENCHMARK(BM_Msgfmt8Catalogs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
