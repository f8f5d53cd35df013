// Localization benchmarks, each beside the GNU gettext work that matches it, measured in the same run:
// - lookups: GetString of present and missing keys (file and facade) against dgettext;
// - loading: a 2 000-entry loc file (with its key index, as the game's) opened from memory and from its
//   path with one locale loaded (and once from a file without index), the facade's start-up from the
//   file, and the game's OnAppLoad, against gettext's first lookup (which opens and maps the catalog);
//   in this process, warm, and as the very first use in a fresh process;
// - transcoding: 8 JSON sources of 20k, 200k and 400k members in all, in-process and through the
//   nuvik-loc process, against msgfmt on the equivalent catalogs (per member).
// Every catalog is generated in a temporary folder, each size the first time a benchmark needs it.
//
// gettext keeps every catalog it loads and every translation it finds for the life of the process, and
// later lookups walk those lists: measured in one process, each anchor would depend on the ones run
// before it. Each gettext anchor therefore runs in a child forked from this process, which never calls
// gettext itself, so every anchor starts from the same clean state whatever the order or the filter.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localization/Localization.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "localization/data/LocFileUtils.h"
#include "localization/transcoder/Transcoders.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Nuvik::Localization;
using Clock = std::chrono::steady_clock;

constexpr int Entries = 2000;  // keys per culture of the loaded catalog
constexpr int Cultures = 8;    // cultures per catalog
const char* const CultureNames[Cultures] = {"de-DE", "en-GB", "en-US", "es-ES", "fr-FR", "fr_CA", "it-IT", "pt-BR"};
constexpr int French = 4;  // fr-FR, the culture loaded and looked up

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

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs `measure` in a forked child and returns the seconds it measured, or a negative value when the
// child failed. The child exits at once, so nothing it loads reaches this process.
double InChildProcess(const std::function<double()>& measure) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const double seconds = measure();
        const bool written = ::write(pipeFds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    double seconds = -1;
    if (pid < 0 || ::read(pipeFds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = -1;
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The folder of 8 JSON sources holding `members` members in all, and the equivalent .po files.
struct SourceFolders {
    fs::path json;
    fs::path po;
};

// The generated catalogs, made once per run.
class Catalogs {
public:
    Catalogs() : _root(fs::temp_directory_path() / ("stackrise-loc-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(_root);
        _loaded = Sources(Entries * Cultures);
        // With the key index, as the game's build writes its file; the plain file for the row without.
        const std::unique_ptr<Data::LocFile> built = Transcoder::JsonTranscoder().ParseDirectoryToLocFile(_loaded.json);
        _locFile = std::make_shared<const Data::ByteBuffer>(built->ToBytes(Data::SaveOptions{.withIndex = true}));
        const Data::ByteBuffer plain = built->ToBytes();
        // The game reads its built-in resource "localization" from <root>/localization.bytes.
        fs::create_directories(_root / "resources");
        _resource = _root / "resources" / "localization.bytes";
        _plainFile = _root / "plain.bytes";
        std::ofstream(_resource, std::ios::binary)
            .write(reinterpret_cast<const char*>(_locFile->data()), static_cast<std::streamsize>(_locFile->size()));
        std::ofstream(_plainFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));

        // gettext: the fr-FR catalog under fr, and copies of it under other domain names for the
        // look-ups that warm a child up before it measures.
        const fs::path messages = _root / "mo" / "fr" / "LC_MESSAGES";
        fs::create_directories(messages);
        if (Spawn({"msgfmt", "-o", (messages / "bench.mo").string(), (_loaded.po / "4.po").string()}) != 0) return;
        for (const char* copy : {"warm1", "warm2", "first"})
            fs::copy_file(messages / "bench.mo", messages / (std::string(copy) + ".mo"));
        // A non-C locale, so that LANGUAGE is taken into account; this sets no gettext state.
        std::setlocale(LC_ALL, "C.UTF-8");
        ::setenv("LANGUAGE", "fr", 1);
        _gettextReady = InChildProcess([this] {
            Bind("bench");
            return std::string(dgettext("bench", Key(7).c_str())) == Text(French, 7) ? 1.0 : 0.0;
        }) == 1.0;
    }
    ~Catalogs() { fs::remove_all(_root); }

    [[nodiscard]] const fs::path& Root() const { return _root; }
    [[nodiscard]] const Data::SharedBytes& LocFile() const { return _locFile; }
    [[nodiscard]] const fs::path& Resource() const { return _resource; }
    // The same file without the key index.
    [[nodiscard]] const fs::path& PlainFile() const { return _plainFile; }
    [[nodiscard]] bool GettextReady() const { return _gettextReady; }

    // Binds a domain to the generated catalogs (for a child process only).
    void Bind(const char* domain) const {
        bindtextdomain(domain, (_root / "mo").c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }

    // 8 JSON sources and 8 .po files of members / 8 members each, written the first time they are asked for.
    const SourceFolders& Sources(int members) {
        auto found = _sources.find(members);
        if (found != _sources.end()) return found->second;
        const std::string name = std::to_string(members);
        SourceFolders folders{_root / ("json-" + name), _root / ("po-" + name)};
        fs::create_directories(folders.json);
        fs::create_directories(folders.po);
        for (int c = 0; c < Cultures; ++c) {
            WriteJson(folders.json / (std::string(CultureNames[c]) + ".json"), c, members / Cultures);
            WritePo(folders.po / (std::to_string(c) + ".po"), c, members / Cultures);
        }
        return _sources.emplace(members, std::move(folders)).first->second;
    }

private:
    fs::path _root;
    SourceFolders _loaded;
    Data::SharedBytes _locFile;  // 8 cultures x 2 000 entries
    fs::path _resource;
    fs::path _plainFile;
    bool _gettextReady = false;
    std::map<int, SourceFolders> _sources;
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

// ---- Lookups

void LookupLoop(benchmark::State& state, const std::vector<std::string>& keys, auto lookup) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(keys[i]));
        if (++i == keys.size()) i = 0;
    }
}

std::unique_ptr<Data::LocFile> OpenedFrench() {
    auto file = Data::LocFileUtils::ReadFrom(TheCatalogs().LocFile());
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
    Localization::Load(TheCatalogs().LocFile(), "default");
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

// dgettext over `keys` in a fresh child: every present and every missing key looked up once first (the
// same warm state for both anchors), then `Rounds` passes timed; the time is per lookup.
void GettextLookups(benchmark::State& state, const std::vector<std::string>& keys) {
    Catalogs& catalogs = TheCatalogs();
    if (!catalogs.GettextReady()) return state.SkipWithError("gettext catalog not usable");
    constexpr int Rounds = 20;
    for (auto _ : state) {
        const double perLookup = InChildProcess([&] {
            catalogs.Bind("bench");
            for (const auto* list : {&PresentKeys(), &MissingKeys()})
                for (const std::string& key : *list) benchmark::DoNotOptimize(std::string(dgettext("bench", key.c_str())));
            const Clock::time_point start = Clock::now();
            for (int round = 0; round < Rounds; ++round)
                for (const std::string& key : keys) benchmark::DoNotOptimize(std::string(dgettext("bench", key.c_str())));
            return SecondsSince(start) / (Rounds * static_cast<double>(keys.size()));
        });
        if (perLookup < 0) return state.SkipWithError("the gettext child failed");
        state.SetIterationTime(perLookup);
    }
}

void BM_GettextPresent(benchmark::State& state) { GettextLookups(state, PresentKeys()); }
BENCHMARK(BM_GettextPresent)->UseManualTime()->Iterations(5);

void BM_GettextMissing(benchmark::State& state) { GettextLookups(state, MissingKeys()); }
BENCHMARK(BM_GettextMissing)->UseManualTime()->Iterations(5);

// ---- Loading one locale

// Opens the catalog with `open`, loads the fr-FR locale and looks one key up. Closing it again is left
// out of the time, as gettext never unloads a catalog (and a game keeps its file open).
void OpenLoadAndLookUp(benchmark::State& state, auto open) {
    for (auto _ : state) {
        auto file = open();
        file->LoadLocale("fr-FR", true);
        benchmark::DoNotOptimize(file->GetString(PresentKeys()[0]));
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}

// A fresh facade (manager) for the next start-up, made and the previous one released out of the time.
void FreshFacadeUntimed(benchmark::State& state) {
    state.PauseTiming();
    Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());
    state.ResumeTiming();
}

void BM_OpenAndLoadLocale(benchmark::State& state) {
    const Data::SharedBytes bytes = TheCatalogs().LocFile();
    OpenLoadAndLookUp(state, [&] { return Data::LocFileUtils::ReadFrom(bytes); });
}
BENCHMARK(BM_OpenAndLoadLocale)->Unit(benchmark::kMicrosecond);

// The same from the file's path: the file is mapped, and only its header, directory and fr-FR block read.
void BM_OpenFromPathAndLoadLocale(benchmark::State& state) {
    const std::string path = TheCatalogs().Resource().string();
    OpenLoadAndLookUp(state, [&] { return Data::LocFileUtils::ReadFrom(path); });
}
BENCHMARK(BM_OpenFromPathAndLoadLocale)->Unit(benchmark::kMicrosecond);

// The same file saved without its key index: loading walks and indexes all 2 000 entries.
void BM_OpenFromPathAndLoadLocaleWithoutIndex(benchmark::State& state) {
    const std::string path = TheCatalogs().PlainFile().string();
    OpenLoadAndLookUp(state, [&] { return Data::LocFileUtils::ReadFrom(path); });
}
BENCHMARK(BM_OpenFromPathAndLoadLocaleWithoutIndex)->Unit(benchmark::kMicrosecond);

// The facade's start-up from the file, on a device set to fr-FR: a fresh manager, the file registered
// under "default", the device culture resolved against its 8 cultures and set, one lookup.
void BM_StartupFromFile(benchmark::State& state) {
    const std::string path = TheCatalogs().Resource().string();
    Culture::Platform::DeviceLocale::SetProvider([] { return std::string("fr"); }, [] { return std::string("FR"); });
    for (auto _ : state) {
        FreshFacadeUntimed(state);
        Localization::Startup(path);
        benchmark::DoNotOptimize(Localization::GetString(PresentKeys()[0]));
    }
    Culture::Platform::DeviceLocale::SetProvider(nullptr, nullptr);
}
BENCHMARK(BM_StartupFromFile)->Unit(benchmark::kMicrosecond);

// The game's own start-up call: OnAppLoad finds the built-in resource file and the device locale (fr-FR)
// through the engine, then starts up as above.
void BM_OnAppLoad(benchmark::State& state) {
    Platform::Resources::SetRoot(TheCatalogs().Resource().parent_path());
    Platform::DeviceLocale::SetOverride("fr-FR");
    for (auto _ : state) {
        FreshFacadeUntimed(state);
        Localization::OnAppLoad();
        benchmark::DoNotOptimize(Localization::GetString(PresentKeys()[0]));
    }
    if (Localization::Culture() != CultureDefinition("fr-FR")) state.SkipWithError("OnAppLoad did not start in fr-FR");
    Platform::DeviceLocale::ClearOverride();
    Platform::Resources::SetRoot({});
}
BENCHMARK(BM_OnAppLoad)->Unit(benchmark::kMicrosecond);

// gettext's first lookup of a domain: bindtextdomain, then the dgettext that opens and maps the catalog.
// Each measurement is one child that first loads two other domains of the same catalog (the code, the
// allocator and gettext's own state warmed as in a running program), then times the first lookup.
void BM_GettextFirstLookup(benchmark::State& state) {
    Catalogs& catalogs = TheCatalogs();
    if (!catalogs.GettextReady()) return state.SkipWithError("gettext catalog not usable");
    for (auto _ : state) {
        const double seconds = InChildProcess([&] {
            for (const char* warm : {"warm1", "warm2"}) {
                catalogs.Bind(warm);
                benchmark::DoNotOptimize(std::string(dgettext(warm, PresentKeys()[1].c_str())));
            }
            const Clock::time_point start = Clock::now();
            catalogs.Bind("first");
            benchmark::DoNotOptimize(std::string(dgettext("first", PresentKeys()[0].c_str())));
            return SecondsSince(start);
        });
        if (seconds < 0) return state.SkipWithError("the gettext child failed");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_GettextFirstLookup)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// ---- The first use in a fresh process, as the game starts
// The program runs itself as a probe (`--probe KIND ARG`): a new process that times the very first use
// of either library, the loc file or gettext, and prints the nanoseconds and page faults. Nothing of the
// library under test has run in it before; the process itself (loader, libc, locale) is started as the
// game's is.

// Page faults this process has taken so far (minor: pages of the page cache or fresh memory mapped).
long PageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs one probe and returns the seconds it measured, or a negative value when it failed; `faults`
// receives the page faults taken in the timed part.
double RunProbe(const std::string& kind, const std::string& argument, long& faults) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = "/proc/self/exe", probe = "--probe", k = kind, arg = argument;
    char* argv[] = {self.data(), probe.data(), k.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[64];
    for (ssize_t n; spawned && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    long long nanoseconds = 0;
    if (std::sscanf(out.c_str(), "%lld %ld", &nanoseconds, &faults) != 2) return -1;
    return static_cast<double>(nanoseconds) * 1e-9;
}

// Each row also counts the page faults of the timed part (per probe): in a fresh process every first
// touch of a page of code, heap or mapped file is one, and each costs microseconds in a virtual machine.
void ProbeLoop(benchmark::State& state, const std::string& kind, const std::string& argument) {
    long totalFaults = 0;
    for (auto _ : state) {
        long faults = 0;
        const double seconds = RunProbe(kind, argument, faults);
        if (seconds < 0) return state.SkipWithError("the probe process failed");
        state.SetIterationTime(seconds);
        totalFaults += faults;
    }
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(totalFaults), benchmark::Counter::kAvgIterations);
}

// gettext's first lookup in a fresh process: bindtextdomain, then the dgettext that opens and maps the catalog.
void BM_FreshProcessGettextFirstLookup(benchmark::State& state) {
    if (!TheCatalogs().GettextReady()) return state.SkipWithError("gettext catalog not usable");
    ProbeLoop(state, "gettext", (TheCatalogs().Root() / "mo").string());
}
BENCHMARK(BM_FreshProcessGettextFirstLookup)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// The loc file opened from its path, fr-FR loaded, one lookup, in a fresh process.
void BM_FreshProcessOpenFromPathAndLoadLocale(benchmark::State& state) {
    ProbeLoop(state, "path", TheCatalogs().Resource().string());
}
BENCHMARK(BM_FreshProcessOpenFromPathAndLoadLocale)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// The same with the file saved without its key index.
void BM_FreshProcessOpenFromPathAndLoadLocaleWithoutIndex(benchmark::State& state) {
    ProbeLoop(state, "path", TheCatalogs().PlainFile().string());
}
BENCHMARK(BM_FreshProcessOpenFromPathAndLoadLocaleWithoutIndex)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// The game's OnAppLoad in a fresh process (device fr-FR), then one lookup.
void BM_FreshProcessOnAppLoad(benchmark::State& state) {
    ProbeLoop(state, "onappload", TheCatalogs().Resource().parent_path().string());
}
BENCHMARK(BM_FreshProcessOnAppLoad)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

// What a probe process does: the timed first use, its nanoseconds and page faults printed; exit status
// 1 when the text looked up is not the expected one.
int Probe(const std::string& kind, const std::string& argument) {
    const std::string key = Key(0), expected = Text(French, 0);
    std::string text;
    // Kept open past the timed part, as gettext never unloads a catalog and the game keeps its file open
    // (unmapping it is not part of a first lookup).
    std::unique_ptr<Data::LocFile> file;
    Clock::time_point start;
    // The same process start-up for every kind, as a program has run some of its own code (and set its
    // locale, which also starts the allocator) before it first looks a text up.
    std::setlocale(LC_ALL, "C.UTF-8");
    long faults = 0;
    if (kind == "gettext") {
        faults = PageFaults();
        start = Clock::now();
        bindtextdomain("bench", argument.c_str());
        bind_textdomain_codeset("bench", "UTF-8");
        text = dgettext("bench", key.c_str());
    } else if (kind == "path") {
        faults = PageFaults();
        start = Clock::now();
        file = Data::LocFileUtils::ReadFrom(argument);
        file->LoadLocale("fr-FR", true);
        text = file->GetString(key);
    } else if (kind == "onappload") {
        Platform::Resources::SetRoot(argument);
        Platform::DeviceLocale::SetOverride("fr-FR");
        faults = PageFaults();
        start = Clock::now();
        Localization::OnAppLoad();
        text = Localization::GetString(key);
    } else {
        return 2;
    }
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    faults = PageFaults() - faults;
    if (text != expected) return 1;
    std::printf("%lld %ld\n", static_cast<long long>(nanoseconds), faults);
    return 0;
}

// ---- Transcoding

// Members of the transcode benchmarks, in all 8 sources.
constexpr int TranscodeSizes[] = {20'000, 200'000, 400'000};

void PerMember(benchmark::State& state) {
    state.counters["per_member"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void TranscodeArgs(benchmark::internal::Benchmark* b) {
    for (const int members : TranscodeSizes) b->Arg(members);
}

// In-process: read the 8 JSON sources, build and serialise the loc file.
void BM_TranscodeFolder(benchmark::State& state) {
    const fs::path folder = TheCatalogs().Sources(static_cast<int>(state.range(0))).json;
    Transcoder::JsonTranscoder transcoder;
    for (auto _ : state) benchmark::DoNotOptimize(transcoder.ParseDirectoryToLocFile(folder)->ToBytes());
    PerMember(state);
}
BENCHMARK(BM_TranscodeFolder)->Apply(TranscodeArgs)->Unit(benchmark::kMillisecond);

// The same work as a build runs it: one nuvik-loc process over the folder.
void BM_NuvikLocTranscodeProcess(benchmark::State& state) {
    const fs::path folder = TheCatalogs().Sources(static_cast<int>(state.range(0))).json;
    const fs::path out = TheCatalogs().Root() / "out.bytes";
    for (auto _ : state)
        if (Spawn({NUVIK_LOC_TOOL, "transcode", folder.string(), out.string()}) != 0) state.SkipWithError("nuvik-loc failed");
    PerMember(state);
}
BENCHMARK(BM_NuvikLocTranscodeProcess)->Apply(TranscodeArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// msgfmt on the 8 equivalent catalogs, one process each (it compiles one catalog per run).
void BM_Msgfmt8Catalogs(benchmark::State& state) {
    const fs::path po = TheCatalogs().Sources(static_cast<int>(state.range(0))).po;
    for (auto _ : state)
        for (int c = 0; c < Cultures; ++c)
            if (Spawn({"msgfmt", "-o", (po / (std::to_string(c) + ".mo")).string(), (po / (std::to_string(c) + ".po")).string()}) != 0)
                state.SkipWithError("msgfmt failed");
    PerMember(state);
}
BENCHMARK(BM_Msgfmt8Catalogs)->Apply(TranscodeArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Platform::Log::SetEchoToStderr(false);
    if (argc == 4 && std::string(argv[1]) == "--probe") return Probe(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
