#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/DataFolder.h"
#include "platform/core/EngineHarness.h"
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
    // The database file once `values` are saved (synchronously) and `sql` is run on it by another
    // connection.
    std::filesystem::path SavedFile(const std::vector<std::pair<std::string, int>>& values,
                                    const std::string& sql = "");
    TempFolder _folder;
};

// Runs SQL on a database file through a connection of its own, as another tool would.
void RunSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::filesystem::path StoredSettingsTest::SavedFile(const std::vector<std::pair<std::string, int>>& values,
                                                    const std::string& sql) {
    for (const auto& [key, value] : values) StoredSettings::SetInt(key, value);
    EXPECT_TRUE(StoredSettings::Save());
    const auto file = _folder / StoredSettings::FileName;
    if (!sql.empty()) RunSql(file, sql);
    return file;
}

// Every row of a table as "key = value" in SQL literal form (X'..' for bytes, NULL), ordered by key: what
// is stored, kind and bytes, whatever the kind.
std::vector<std::string> RowsOf(const std::filesystem::path& file, const std::string& table) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    const std::string sql = "SELECT quote(key) || ' = ' || quote(value) FROM " + table + " ORDER BY key";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

bool ErrorLoggedContaining(const std::string& text) {
    for (const auto& entry : Platform::Log::Recent())
        if (entry.level == Platform::LogLevel::Error && entry.message.find(text) != std::string::npos)
            return true;
    return false;
}

// The write lock of a database taken by a connection of its own (BEGIN IMMEDIATE), as another process
// would hold it: the store's writes wait behind it (within the store's busy timeout), readers do not.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    void Release() {
        if (_db == nullptr) return;
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

// Saves on quit, as the game controller does, in the background.
class SavesOnQuit : public Platform::Behaviour {
protected:
    void OnApplicationQuit() override {
        StoredSettings::SetInt("a", 3);
        StoredSettings::SaveInBackground();
    }
};

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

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
    EXPECT_EQ(_folder.Read("settings.db.corrupt-1"), std::string(4096, 'x'));
    // The journal keeps the name SQLite looks for beside the moved file.
    EXPECT_EQ(_folder.Read("settings.db.corrupt-1-journal"), journal);
    EXPECT_FALSE(std::filesystem::exists(_folder / "settings.db-journal"));
    const auto recent = Platform::Log::Recent();
    ASSERT_FALSE(recent.empty());
    EXPECT_NE(recent.back().message.find("moved to settings.db.corrupt-1, starting with empty settings"),
              std::string::npos)
        << recent.back().message;
    StoredSettings::SetInt("a", 1);
    ASSERT_TRUE(StoredSettings::Save());
    Reopen();
    EXPECT_EQ(StoredSettings::GetInt("a"), 1);
}

// Damages that SQLite opens and reads without an error (rows come back with NULL keys or values) and one
// that shows only while the rows are stepped. Each must leave the damaged file whole beside a fresh
// store, and no connection or file handle behind.
TEST_F(StoredSettingsTest, ADamagedDatabaseIsKeptWholeAsideEvenWhenSQLiteReadsIt) {
    StoredSettings::Close();
    const std::string profile =
        R"({"name":"Anonymous","isNewPlayer":false,"skinId":2,"statsData":{"highScore":98765,)"
        R"("lastScores":[1200,1350,980,1410,1500,1120,1650,1700,1390,1800],"totalGames":314}})";
    // Cells fill a table page from its end, so the profile, inserted last, lies lowest in page 2
    // (bytes 4096 to 8191): a cut above it keeps it.
    const std::string fixture =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "INSERT INTO settings VALUES ('isFirstGame', 0), ('hasUsedUndo', 1), ('StartupMessageId', 3), "
        "('lastReplay', '" +
        std::string(900, 'r') + "'), ('PlayerData', '" + profile + "');";
    struct Damage {
        const char* name;
        std::function<void(std::string& bytes)> apply;
        bool keepsProfile;  // the profile's bytes are still in the damaged file
    };
    const Damage damages[] = {
        {"cut to 6000 bytes", [](std::string& bytes) { bytes.resize(6000); }, false},
        {"cut just past the profile",
         [&](std::string& bytes) { bytes.resize(bytes.find(profile) + profile.size()); }, true},
        // Seen only when the first row is stepped, after the table was prepared.
        {"a bit flipped: the table page claims to be an interior page",
         [](std::string& bytes) { bytes[4096] ^= 0x08; }, true},
        {"a bit flipped: the integer 0 of isFirstGame reads as NULL",
         [](std::string& bytes) {
             // The record: header size 3, key type 35 (11-byte text), value type 8 (integer 0).
             const auto record = bytes.find(std::string("\x03\x23\x08") + "isFirstGame");
             ASSERT_NE(record, std::string::npos);
             bytes[record + 2] ^= 0x08;
         },
         true},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        const auto file = folder / "settings.db";
        RunSql(file, fixture);
        std::string bytes = folder.Read("settings.db");
        damage.apply(bytes);
        folder.Write("settings.db", bytes);
        ASSERT_EQ(bytes.find(profile) != std::string::npos, damage.keepsProfile);

        const int descriptors = OpenDescriptors();
        StoredSettings::Open(folder.Path());
        EXPECT_FALSE(StoredSettings::HasKey("PlayerData"));
        EXPECT_FALSE(StoredSettings::HasKey("hasUsedUndo"));
        EXPECT_TRUE(ErrorLoggedContaining("-> moved to settings.db.corrupt-1, starting with empty settings"));
        StoredSettings::SetInt("isFirstGame", 0);
        EXPECT_TRUE(StoredSettings::Save());
        StoredSettings::Close();
        EXPECT_EQ(OpenDescriptors(), descriptors);

        const std::string rescue = folder.Read("settings.db.corrupt-1");
        EXPECT_TRUE(rescue == bytes) << "the rescue holds " << rescue.size()
                                     << " bytes, not the damaged file";
        if (damage.keepsProfile) {
            EXPECT_NE(rescue.find(profile), std::string::npos);
        }
        EXPECT_EQ(RowsOf(file, "settings"), std::vector<std::string>{"'isFirstGame' = 0"});
        Platform::Log::ClearRecent();
    }
}

// A second damaged file must not replace the first rescue, which may hold the player's real profile.
TEST_F(StoredSettingsTest, EachDamagedDatabaseGetsItsOwnRescueAndOnlyTheOldestBeyondTheBoundGo) {
    StoredSettings::Close();
    _folder.Write("settings.db.corrupt", "moved aside by an older version");
    const int damaged = StoredSettings::KeptRescues + 2;
    auto contentOf = [](int n) { return std::string(4096, static_cast<char>('a' + n)); };
    for (int n = 1; n <= damaged; ++n) {
        _folder.Write("settings.db", contentOf(n));
        StoredSettings::Open(_folder.Path());
        StoredSettings::SetInt("generation", n);
        ASSERT_TRUE(StoredSettings::Save());
        StoredSettings::Close();
    }
    for (int n = 1; n <= damaged; ++n) {
        const std::string name = "settings.db.corrupt-" + std::to_string(n);
        if (n <= damaged - StoredSettings::KeptRescues) {
            EXPECT_FALSE(std::filesystem::exists(_folder / name)) << name;
        } else {
            EXPECT_EQ(_folder.Read(name), contentOf(n)) << name;
        }
    }
    EXPECT_EQ(_folder.Read("settings.db.corrupt"), "moved aside by an older version");
}

// Rows written by another tool or version that the store cannot hold in memory. A save touches only the
// keys the store read or was given: the others stay byte for byte, and a row whose key the game writes
// anew is first copied to settings_replaced.
TEST_F(StoredSettingsTest, RowsTheStoreCannotReadSurviveASave) {
    StoredSettings::Close();
    const auto file = _folder / "settings.db";
    std::filesystem::remove(file);
    RunSql(file,
           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
           "INSERT INTO settings VALUES ('PlayerData', CAST('{\"name\":\"Ada\"}' AS BLOB)),"
           "('totalScore', 4294967296), ('lastReplay', NULL), (X'626C6F62', 'key stored as bytes'),"
           "('isFirstGame', 1), ('hasUsedUndo', 1);");
    const std::vector<std::string> unreadable = {"'lastReplay' = NULL", "'totalScore' = 4294967296",
                                                 "X'626C6F62' = 'key stored as bytes'"};

    StoredSettings::Open(_folder.Path());
    EXPECT_EQ(StoredSettings::GetInt("isFirstGame"), 1);
    EXPECT_FALSE(StoredSettings::HasKey("PlayerData"));
    EXPECT_FALSE(StoredSettings::HasKey("totalScore"));
    EXPECT_FALSE(StoredSettings::HasKey("blob"));
    StoredSettings::SetInt("isFirstMove", 0);
    StoredSettings::DeleteKey("hasUsedUndo");
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Close();
    EXPECT_EQ(RowsOf(file, "settings"),
              (std::vector<std::string>{"'PlayerData' = X'7B226E616D65223A22416461227D'", "'isFirstGame' = 1",
                                        "'isFirstMove' = 0", unreadable[0], unreadable[1], unreadable[2]}));

    StoredSettings::Open(_folder.Path());
    StoredSettings::DeleteAll();
    StoredSettings::SetString("PlayerData", "{}");
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Close();
    EXPECT_EQ(RowsOf(file, "settings"),
              (std::vector<std::string>{"'PlayerData' = '{}'", unreadable[0], unreadable[1], unreadable[2]}));
    EXPECT_EQ(RowsOf(file, "settings_replaced"),
              std::vector<std::string>{"'PlayerData' = X'7B226E616D65223A22416461227D'"});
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

// A second connection logs every value the store writes to "counter", in order, in the table writes.
TEST_F(StoredSettingsTest, TheNewestSnapshotWinsWhenBackgroundSavesQueueUp) {
    const auto file = SavedFile({{"counter", 0}},
                                "CREATE TABLE writes (key INTEGER PRIMARY KEY, value);"
                                "CREATE TRIGGER counted AFTER UPDATE ON settings WHEN new.key = 'counter' "
                                "BEGIN INSERT INTO writes (value) VALUES (new.value); END;");
    constexpr int Saves = 10;
    {
        WriteLock lock(file);  // the first write waits here while the other saves queue up
        for (int value = 1; value <= Saves; ++value) {
            StoredSettings::SetInt("counter", value);
            StoredSettings::SaveInBackground();
        }
    }
    EXPECT_TRUE(StoredSettings::WaitForSaves());

    // At most the write that was under way and the newest one: each queued save replaced the one waiting.
    const auto writes = RowsOf(file, "writes");
    ASSERT_GE(writes.size(), 1u);
    ASSERT_LE(writes.size(), 2u);
    EXPECT_EQ(writes.back(), std::to_string(writes.size()) + " = " + std::to_string(Saves));
    if (writes.size() == 2) {
        EXPECT_NE(writes.front(), "1 = " + std::to_string(Saves)) << "written twice";
    }
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'counter' = " + std::to_string(Saves)}));
}

// Nothing wakes the writer for a background save: it must still find the save by itself, soon, and
// the file then holds it without anyone waiting for it.
TEST_F(StoredSettingsTest, ABackgroundSaveReachesTheFileWithoutAWait) {
    const auto file = SavedFile({{"a", 1}});
    StoredSettings::SetInt("a", 2);
    StoredSettings::SaveInBackground();
    // Read as another process would, waiting out the writer's lock: the file is busy while it writes.
    const auto storedA = [&file] {
        sqlite3* db = nullptr;
        int value = -1;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_busy_timeout(db, 1000) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'a'", -1, &select, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            value = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
        sqlite3_close(db);
        return value;
    };
    // The last value read (a read that met the lock for too long tells nothing and is not counted).
    int seen = -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen != 2 && std::chrono::steady_clock::now() < giveUp) {
        if (const int value = storedA(); value != -1) seen = value;
        if (seen != 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen, 2) << "the writer never took the save up";
}

// Each call that must not race the writer returns only once the background saves held behind another
// connection's lock have reached the file: the one under way and the newer one waiting behind it.
TEST_F(StoredSettingsTest, OpenCloseAndQuitWaitForTheBackgroundWrite) {
    const TempFolder other;
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"Close", [] { StoredSettings::Close(); }},
        {"Open", [&other] { StoredSettings::Open(other.Path()); }},
        {"Application::Quit", [] { Platform::Application::Quit(); }},
    };
    const auto file = _folder / StoredSettings::FileName;
    for (const auto& [name, call] : calls) {
        Platform::EngineHarness engine;
        engine.CreateNode("controller").AddComponent<SavesOnQuit>();
        Reopen();
        (void)SavedFile({{"a", 1}});

        WriteLock lock(file);
        StoredSettings::SetInt("a", 2);
        StoredSettings::SaveInBackground();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for the writer to take it up
        StoredSettings::SetInt("a", 3);                              // the quit handler saves it again itself
        StoredSettings::SaveInBackground();
        std::thread release([&lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            lock.Release();
        });
        call();
        EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'a' = 3"})) << name << " did not wait";
        release.join();
    }
}

TEST_F(StoredSettingsTest, AFailedBackgroundWriteLeavesItsValuesForTheNextSave) {
    const auto file =
        SavedFile({{"kept", 1}, {"gone", 1}},
                  "CREATE TABLE refuse (x); INSERT INTO refuse VALUES (1);"
                  "CREATE TRIGGER refusing BEFORE UPDATE ON settings WHEN EXISTS (SELECT 1 FROM "
                  "refuse) BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");

    StoredSettings::SetInt("kept", 2);
    StoredSettings::DeleteKey("gone");
    StoredSettings::SetString("new", "x");
    Platform::Log::ClearRecent();
    StoredSettings::SaveInBackground();
    EXPECT_FALSE(StoredSettings::WaitForSaves());
    EXPECT_TRUE(ErrorLoggedContaining("SETTINGS: save failed: refused by the test -> values kept in memory"));
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'gone' = 1", "'kept' = 1"})) << "not all";

    RunSql(file, "DELETE FROM refuse");
    StoredSettings::SaveInBackground();  // nothing changed since the failure: the values are still unsaved
    EXPECT_TRUE(StoredSettings::WaitForSaves());
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'kept' = 2", "'new' = 'x'"}));
}

// What changes while a write runs is not taken as saved by it: a value set again, and a key removed,
// written back by a later save and then removed again.
TEST_F(StoredSettingsTest, ChangesMadeWhileAWriteRunsAreLeftForTheNextSave) {
    const auto file = SavedFile({{"a", 1}, {"k", 1}});
    {
        WriteLock lock(file);
        StoredSettings::SetInt("a", 2);
        StoredSettings::DeleteKey("k");
        StoredSettings::SaveInBackground();
        StoredSettings::SetInt("k", 5);
        StoredSettings::SaveInBackground();
        StoredSettings::DeleteKey("k");
        StoredSettings::SetInt("a", 3);
        EXPECT_EQ(StoredSettings::GetInt("a"), 3);
        EXPECT_FALSE(StoredSettings::HasKey("k"));
    }
    EXPECT_TRUE(StoredSettings::WaitForSaves());
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'a' = 2", "'k' = 5"})) << "the last save";
    ASSERT_TRUE(StoredSettings::Save());
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'a' = 3"}));
}

// The main thread changes, removes, reads and saves in the background while writes run; the file ends
// with exactly what memory holds.
TEST_F(StoredSettingsTest, NoChangeIsLostWhileBackgroundWritesRun) {
    std::mt19937 random(2026);
    std::map<std::string, int> expected;
    for (int step = 0; step < 4000; ++step) {
        const std::string key = "k" + std::to_string(random() % 8);
        switch (random() % 8) {
            case 0:
                StoredSettings::DeleteKey(key);
                expected.erase(key);
                break;
            case 1:
                StoredSettings::SaveInBackground();
                break;
            case 2:
                if (step % 500 == 0) {
                    StoredSettings::DeleteAll();
                    expected.clear();
                }
                break;
            default:
                StoredSettings::SetInt(key, step);
                expected[key] = step;
        }
        ASSERT_EQ(StoredSettings::GetInt(key, -1), expected.contains(key) ? expected[key] : -1) << step;
    }
    StoredSettings::SaveInBackground();
    EXPECT_TRUE(StoredSettings::WaitForSaves());
    Reopen();
    for (int k = 0; k < 8; ++k) {
        const std::string key = "k" + std::to_string(k);
        EXPECT_EQ(StoredSettings::GetInt(key, -1), expected.contains(key) ? expected[key] : -1) << key;
    }
}

// A process that ends (exit, static destruction) with a background write held behind another
// connection's lock still ends with the values on disk: the store finishes its writes and joins its writer.
TEST_F(StoredSettingsTest, AProcessEndingFinishesItsBackgroundWrite) {
    const auto file = SavedFile({{"a", 1}});
    StoredSettings::Close();  // never fork with an open connection
    int locked[2];
    ASSERT_EQ(pipe(locked), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        if (read(locked[0], &byte, 1) != 1) _exit(2);  // the lock is taken
        StoredSettings::Open(_folder.Path());
        StoredSettings::SetInt("a", 2);
        StoredSettings::SaveInBackground();
        std::exit(0);
    }
    WriteLock lock(file);
    ASSERT_EQ(write(locked[1], "l", 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lock.Release();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(locked[0]);
    close(locked[1]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    EXPECT_EQ(RowsOf(file, "settings"), (std::vector<std::string>{"'a' = 2"}));
    StoredSettings::Open(_folder.Path());
}
