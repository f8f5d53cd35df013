#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/TempFolder.h"

using Platform::StoredSettings;
using PlatformTests::TempFolder;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetEchoToStderr(false);
        StoredSettings::Open(_folder.Path());
    }
    void TearDown() override { StoredSettings::Close(); }
    void Reopen() {
        StoredSettings::Close();
        StoredSettings::Open(_folder.Path());
    }
    TempFolder _folder;
};

}  // namespace

TEST_F(StoredSettingsTest, ValuesReachDiskOnlyOnSave) {
    StoredSettings::SetInt("isFirstGame", 0);
    StoredSettings::SetString("PlayerData", "{\"name\":\"Anonymous\"}");
    EXPECT_EQ(StoredSettings::GetInt("isFirstGame", 1), 0);
    Reopen();
    EXPECT_FALSE(StoredSettings::HasKey("isFirstGame"));
    EXPECT_EQ(StoredSettings::GetInt("isFirstGame", 1), 1);

    StoredSettings::SetInt("isFirstGame", 0);
    StoredSettings::SetString("PlayerData", "{\"name\":\"Anonymous\"}");
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::SetInt("hasUsedUndo", 1);  // set after the save: lost with the process
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("isFirstGame", 1), 0);
    EXPECT_EQ(StoredSettings::GetString("PlayerData"), "{\"name\":\"Anonymous\"}");
    EXPECT_FALSE(StoredSettings::HasKey("hasUsedUndo"));
    EXPECT_EQ(StoredSettings::FilePath(), _folder / "settings.db");
}

TEST_F(StoredSettingsTest, KeysKeepTheirKindAndOddTextsRoundTrip) {
    const std::string tricky[] = {"x'); DROP TABLE settings; --", "quote \" and 'single'", "ünïcødé ✓",
                                  std::string("nul\0inside", 10), ""};
    for (const auto& text : tricky) StoredSettings::SetString(text, text);
    StoredSettings::SetInt("StartupMessageId", -2147483647 - 1);
    StoredSettings::SetInt("big", 2147483647);
    StoredSettings::SetString("number-like", "42");
    ASSERT_TRUE(StoredSettings::Save());
    Reopen();
    for (const auto& text : tricky) EXPECT_EQ(StoredSettings::GetString(text, "?"), text);
    EXPECT_EQ(StoredSettings::GetInt("StartupMessageId"), -2147483647 - 1);
    EXPECT_EQ(StoredSettings::GetInt("big"), 2147483647);
    // A key of the other kind reads as absent.
    EXPECT_EQ(StoredSettings::GetInt("number-like", 7), 7);
    EXPECT_EQ(StoredSettings::GetString("big", "none"), "none");
    EXPECT_TRUE(StoredSettings::HasKey("number-like"));
    // Setting the other kind replaces the value.
    StoredSettings::SetInt("number-like", 5);
    EXPECT_EQ(StoredSettings::GetInt("number-like"), 5);
    EXPECT_EQ(StoredSettings::GetString("number-like", "none"), "none");
}

TEST_F(StoredSettingsTest, DeletesReachDiskOnSave) {
    StoredSettings::SetInt("a", 1);
    StoredSettings::SetInt("b", 2);
    StoredSettings::SetInt("c", 3);
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::DeleteKey("a");
    StoredSettings::DeleteKey("not there");
    ASSERT_TRUE(StoredSettings::Save());
    Reopen();
    EXPECT_FALSE(StoredSettings::HasKey("a"));
    EXPECT_EQ(StoredSettings::GetInt("b"), 2);
    StoredSettings::DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("c"));
    Reopen();
    EXPECT_TRUE(StoredSettings::HasKey("c"));  // DeleteAll without a save changes nothing on disk
    StoredSettings::DeleteAll();
    ASSERT_TRUE(StoredSettings::Save());
    Reopen();
    EXPECT_FALSE(StoredSettings::HasKey("b"));
    EXPECT_FALSE(StoredSettings::HasKey("c"));
}

TEST_F(StoredSettingsTest, AnUnreadableDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    StoredSettings::Close();
    _folder.Write("settings.db", std::string(4096, 'x'));
    // A journal whose first byte is zero is not rolled back by SQLite, so it is still there to be moved.
    const std::string journal("\0rollback pages", 15);
    _folder.Write("settings.db-journal", journal);
    StoredSettings::Open(_folder.Path());
    EXPECT_FALSE(StoredSettings::HasKey("anything"));
    EXPECT_EQ(_folder.Read("settings.db.corrupt"), std::string(4096, 'x'));
    EXPECT_EQ(_folder.Read("settings.db.corrupt-journal"), journal);
    EXPECT_FALSE(std::filesystem::exists(_folder / "settings.db-journal"));
    const auto recent = Platform::Log::Recent();
    ASSERT_FALSE(recent.empty());
    EXPECT_NE(recent.back().message.find("moved to settings.db.corrupt, starting with empty settings"),
              std::string::npos)
        << recent.back().message;
    StoredSettings::SetInt("a", 1);
    ASSERT_TRUE(StoredSettings::Save());
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("a"), 1);
}

// Another connection holding the exclusive lock past the busy timeout: the file is not corrupt, so it
// keeps its values and nothing may be saved over it until it has been read.
TEST_F(StoredSettingsTest, ALockedDatabaseIsLeftAloneAndNeverSavedOver) {
    StoredSettings::SetInt("highScore", 1234);
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Close();
    const auto file = _folder / "settings.db";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    StoredSettings::Open(_folder.Path());
    EXPECT_FALSE(StoredSettings::HasKey("highScore"));
    const std::string notRead = "SETTINGS: cannot read " + file.string() + ": database is locked";
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Error, notRead + " -> values kept in memory only"));
    StoredSettings::SetInt("highScore", 7);
    EXPECT_EQ(StoredSettings::GetInt("highScore"), 7);
    EXPECT_FALSE(StoredSettings::Save());

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Still refused once the lock is gone: the values in memory were never merged with the file's.
    EXPECT_FALSE(StoredSettings::Save());
    const std::string refused = "SETTINGS: save refused: " + file.string() +
                                " could not be read and would be overwritten -> values kept in memory only";
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error, refused));
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("highScore"), 1234);
    EXPECT_FALSE(std::filesystem::exists(_folder / "settings.db.corrupt"));
    StoredSettings::SetInt("highScore", 1300);
    EXPECT_TRUE(StoredSettings::Save());
}

TEST_F(StoredSettingsTest, OpensItselfInTheDataFolderOnFirstUse) {
    StoredSettings::Close();
    TempFolder data;
    Platform::DataFolder::SetRoot(data / "profile");
    StoredSettings::SetInt("isFirstMove", 0);
    EXPECT_TRUE(StoredSettings::IsOpen());
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_TRUE(std::filesystem::exists(data / "profile/settings.db"));
    StoredSettings::Close();
    Platform::DataFolder::SetRoot({});
}

TEST_F(StoredSettingsTest, AFolderThatCannotBeCreatedGivesAMemoryOnlyStore) {
    StoredSettings::Close();
    const auto blocker = _folder.Write("blocker", "a file where the folder should be");
    StoredSettings::Open(blocker / "data");
    StoredSettings::SetInt("a", 1);
    EXPECT_EQ(StoredSettings::GetInt("a"), 1);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Error, "SETTINGS: save failed: no database at " +
                                                               (blocker / "data/settings.db").string() +
                                                               " -> values kept in memory"));
}

// A child process saves generation after generation and is killed with SIGKILL at a random moment.
// Whatever the moment, the store must then hold exactly one complete generation.
TEST_F(StoredSettingsTest, AKillDuringASaveLeavesOneCompleteGeneration) {
    constexpr int Keys = 200;               // integer keys written per generation
    constexpr std::size_t TextSize = 8192;  // bytes of the string key, so that a save spans many pages
    constexpr int Attempts = 40;
    constexpr int WantedMidSaveKills = 3;
    auto textOf = [](int generation) {
        return std::string(TextSize, static_cast<char>('a' + generation % 26));
    };

    int midSaveKills = 0;
    int lastGeneration = 0;
    for (int attempt = 0; attempt < Attempts && midSaveKills < WantedMidSaveKills; ++attempt) {
        StoredSettings::Close();  // never fork with an open connection
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            StoredSettings::Open(_folder.Path());
            const int first = StoredSettings::GetInt("generation") + 1;
            for (int generation = first;; ++generation) {
                StoredSettings::SetInt("generation", generation);
                for (int k = 0; k < Keys; ++k) StoredSettings::SetInt("key" + std::to_string(k), generation);
                StoredSettings::SetString("text", textOf(generation));
                if (!StoredSettings::Save()) _exit(2);
                if (generation == first && write(ready[1], "s", 1) != 1) _exit(3);
            }
        }
        close(ready[1]);
        char byte = 0;
        const bool childSaved = read(ready[0], &byte, 1) == 1;  // one complete save happened
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(200 + (attempt * 7919) % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(childSaved) << "the saving child failed before its first save";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        // A journal left behind means the kill landed inside a transaction.
        if (std::filesystem::exists(_folder / "settings.db-journal")) ++midSaveKills;

        StoredSettings::Open(_folder.Path());
        const int generation = StoredSettings::GetInt("generation");
        ASSERT_GT(generation, lastGeneration);
        for (int k = 0; k < Keys; ++k) {
            ASSERT_EQ(StoredSettings::GetInt("key" + std::to_string(k), -1), generation) << "key" << k;
        }
        ASSERT_EQ(StoredSettings::GetString("text"), textOf(generation));
        lastGeneration = generation;
    }
    EXPECT_GT(midSaveKills, 0) << "no kill landed inside a save; the test proved nothing";
}
