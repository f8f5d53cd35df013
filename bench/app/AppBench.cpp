// The game's start-up and its profile save, each beside an anchor measured in the same run:
// - the game binary started headless on a fresh data folder until its first frame is done and it has
//   exited, beside a plain SDL program doing what the platform starts with (SdlFirstFrame.cpp) and
//   beside `stackrise --help` (starting the process alone);
// - DataCenter::SavePlayerData of a seasoned profile waited for until written (the JSON text, the
//   hand-over to the store's writer thread and its transaction in the settings database), beside the
//   same text written by plain SQLite in one transaction with the same journal settings, and beside a
//   file write with fsync;
// - what the same save costs the game's main thread, which does not wait for the write.
// The program ends with each figure as a ratio of its anchor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnchorRatios.h"
#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/core/StoredSettings.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with the object.
struct TempFolder {
    TempFolder() {
        std::random_device entropy;
        path = fs::temp_directory_path() / ("stackrise-app-bench-" + std::to_string(entropy()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Runs a program of the build's bin folder with arguments, output thrown away; false when it fails.
bool RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    const pid_t pid = TestSupport::StartBinary(program, arguments);
    return pid > 0 && TestSupport::WaitForBinary(pid) == 0;
}

void BM_GameStartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();  // a first start: no profile yet
        state.ResumeTiming();
        if (!RunToEnd("stackrise", {"--headless", "--frames", "1", "--data-dir", folder->path.string()}))
            state.SkipWithError("stackrise --headless --frames 1 failed");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PlainSdlStartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        if (!RunToEnd("sdl_first_frame_anchor", {})) state.SkipWithError("sdl_first_frame_anchor failed");
}
BENCHMARK(BM_PlainSdlStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_GameHelpProcess(benchmark::State& state) {
    for (auto _ : state)
        if (!RunToEnd("stackrise", {"--help"})) state.SkipWithError("stackrise --help failed");
}
BENCHMARK(BM_GameHelpProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A profile of a player some weeks in: unlocks, full score history, statistics.
Stackrise::PlayerData SeasonedProfile() {
    Stackrise::PlayerData profile;
    profile.isNewPlayer = false;
    profile.skinId = 2;
    profile.unlockedSkins = 3;
    profile.unlockedReplays = 4;
    profile.currentRewardProgress = 17;
    profile.statsData.highScore = 48210;
    profile.statsData.lastScores = {3100, 28700, 4321, 1200, 9050, 17720, 250, 33300, 12010, 8800};
    profile.statsData.highestCombo = 9;
    profile.statsData.totalMinutes = 1295;
    profile.statsData.totalGames = 412;
    profile.statsData.totalLines = 16500;
    profile.statsData.totalUndos = 770;
    return profile;
}

// Saves a seasoned profile once per iteration through `save`, each time with a changed text as in the
// game, in the store of a fresh folder.
template <class Save>
void SaveProfileEachIteration(benchmark::State& state, Save save) {
    Platform::Log::SetEchoToStderr(false);
    TempFolder folder;
    Platform::StoredSettings::Open(folder.path);
    auto profile = std::make_shared<Stackrise::PlayerData>(SeasonedProfile());
    Stackrise::DataCenter::SetPlayerData(profile);
    for (auto _ : state) {
        ++profile->statsData.totalMinutes;
        save();
    }
    Stackrise::DataCenter::ResetData();
    Platform::StoredSettings::Close();
}

void BM_ProfileSave(benchmark::State& state) {
    SaveProfileEachIteration(state, [&state] {
        Stackrise::DataCenter::SavePlayerData();
        if (!Platform::StoredSettings::WaitForSaves()) state.SkipWithError("the save failed");
    });
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The main thread's share of a save: the profile's text and the store's snapshot, timed up to the
// return of SavePlayerData; the write it hands over is waited for outside the timing.
void BM_ProfileSaveOnTheMainThread(benchmark::State& state) {
    SaveProfileEachIteration(state, [&state] {
        const auto started = std::chrono::steady_clock::now();
        Stackrise::DataCenter::SavePlayerData();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!Platform::StoredSettings::WaitForSaves()) state.SkipWithError("the save failed");
    });
}
BENCHMARK(BM_ProfileSaveOnTheMainThread)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlainSqliteUpsert(benchmark::State& state) {
    TempFolder folder;
    sqlite3* db = nullptr;
    if (sqlite3_open((folder.path / "settings.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open a database");
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES ('PlayerData', ?1)", -1,
                       &upsert, nullptr);
    Stackrise::PlayerData profile = SeasonedProfile();
    for (auto _ : state) {
        ++profile.statsData.totalMinutes;
        const std::string text = profile.ToJson();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainSqliteUpsert)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FileWriteWithFsync(benchmark::State& state) {
    TempFolder folder;
    const fs::path file = folder.path / "profile.json";
    Stackrise::PlayerData profile = SeasonedProfile();
    for (auto _ : state) {
        ++profile.statsData.totalMinutes;
        const std::string text = profile.ToJson();
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written) state.SkipWithError("cannot write the file");
    }
}
BENCHMARK(BM_FileWriteWithFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return StackriseBench::RunWithAnchors(
        argc, argv,
        {{"BM_GameStartUpToFirstFrame/min_time:2.000/real_time",
          "BM_PlainSdlStartUpToFirstFrame/min_time:2.000/real_time"},
         {"BM_GameStartUpToFirstFrame/min_time:2.000/real_time", "BM_GameHelpProcess/real_time"},
         {"BM_ProfileSave/real_time", "BM_PlainSqliteUpsert/real_time"},
         {"BM_ProfileSave/real_time", "BM_FileWriteWithFsync/real_time"},
         {"BM_ProfileSaveOnTheMainThread/manual_time", "BM_ProfileSave/real_time"}});
}
