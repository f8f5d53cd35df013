// The persistent key-value store of the player ("player prefs"): 32-bit integers and strings by key,
// held in memory and written to the SQLite database settings.db in the data folder only by Save().
// Each save replaces the stored set in one transaction, so a crash or a kill during a save leaves the
// previous set intact. Depends on SQLite, DataFolder and the engine log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Process-wide settings store; opened on first use in DataFolder::Root() unless Open names a folder.
// Thread-safe, though the game uses it from the main thread.
class StoredSettings {
public:
    // Loads the store of `folder` (created if missing), dropping any unsaved values of the previous one.
    // A corrupt database is moved aside to settings.db.corrupt (its journal, if any, to
    // settings.db.corrupt-journal) and the store starts empty (logged). A database that cannot be read for
    // another reason (locked by another process, I/O error) is left as it is: the store starts empty in
    // memory and refuses to save over it until it is opened again. A folder that cannot be written also
    // leaves a memory-only store whose saves fail.
    static void Open(const std::filesystem::path& folder);
    // Closes the database and forgets the values in memory, without saving.
    static void Close();
    [[nodiscard]] static bool IsOpen();
    // The database file in use (empty when closed).
    [[nodiscard]] static std::filesystem::path FilePath();

    [[nodiscard]] static bool HasKey(std::string_view key);
    // The value of an integer key; `defaultValue` when absent or when the key holds a string.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    // The value of a string key; `defaultValue` when absent or when the key holds an integer.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every key in memory to disk, all or nothing. False (and logged) when the write failed;
    // the values then stay in memory for the next save.
    static bool Save();

    static constexpr const char* FileName = "settings.db";
};

}  // namespace Platform
